#include "host/core/process_reset.h"

#include <vector>

namespace host {
namespace {

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void register_process_reset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_process() {
    for (const auto& reset : resets()) reset();
}

}  // namespace host
