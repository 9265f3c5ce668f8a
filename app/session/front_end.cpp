/*
 * Keeps one process-wide opener, which a registration object fills in and open_front_end calls;
 * with none registered, the caller gets null and a message.
 */
#include "app/session/front_end.h"

namespace app {
namespace {

FrontEndOpener& registered() {
    // Built on first use, so a registration made during static initialization finds it ready
    // whatever the link order.
    static FrontEndOpener opener;
    return opener;
}

}  // namespace

FrontEndRegistration::FrontEndRegistration(FrontEndOpener opener) {
    registered() = std::move(opener);
}

std::unique_ptr<FrontEnd> open_front_end(std::string& error) {
    if (!registered()) {
        error = "this build has no window front end";
        return nullptr;
    }
    return registered()(error);
}

}  // namespace app
