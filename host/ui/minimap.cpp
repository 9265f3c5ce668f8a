/*
 * Switches the followed object by looking a key up in two parallel lists, and registers those
 * lists with a check on their lengths and on repeated keys.
 */
#include "host/ui/minimap.h"

#include <algorithm>
#include <set>

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"

namespace host {

void Minimap::follow(const std::string& key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    const auto index = static_cast<std::size_t>(it - keys.begin());
    // The second test covers a key with no partner in targets: with 3 keys and 2 targets, the
    // third key gives index 2 and is refused instead of read past the end.
    if (it == keys.end() || index >= targets.size()) {
        log("minimap: no target for the key \"", key, "\"; still following \"", followed_key_,
            "\"");
        return;
    }
    followed_key_ = key;
    followed_ = targets[index];
    ++follow_count_;
}

static const auto reflect_minimap =
    Reflect<Minimap>("Minimap")
        .field("keys", &Minimap::keys)
        .field("targets", &Minimap::targets)
        .op("follow", &Minimap::follow)
        .check([](const Minimap& m, CheckReport& report) {
            if (m.keys.size() != m.targets.size()) {
                report.push_back("keys has " + std::to_string(m.keys.size()) +
                                 " entries and targets " + std::to_string(m.targets.size()) +
                                 "; give each key its target");
            }
            std::set<std::string> seen;
            for (const auto& key : m.keys) {
                // insert() gives false for a key already seen. follow() stops at the first match,
                // so a repeated key's later target could not be reached.
                if (!seen.insert(key).second) {
                    report.push_back("the key \"" + key + "\" appears twice in keys");
                }
            }
        });

}  // namespace host
