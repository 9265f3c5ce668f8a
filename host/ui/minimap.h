#pragma once
// The minimap overlay's controller: which object the map is centred on,
// chosen by key from a designer table ("fps", "chrt", "jeep", ...). Drawing
// is the window front end's business; headless, the followed key and object
// are what there is to see.

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"

namespace host {

class GameObject;

class Minimap : public Component {
public:
    std::vector<std::string> keys;         // follow keys, each once
    std::vector<Ref<GameObject>> targets;  // the object each key follows, in the order of `keys`

    // Follows the key's object; an unknown key is logged and changes nothing.
    // Works whether or not the minimap's own object is active.
    void follow(const std::string& key);
    const std::string& followed_key() const { return followed_key_; }
    GameObject* followed() const { return followed_.get(); }
    int follow_count() const { return follow_count_; }

private:
    std::string followed_key_;
    Ref<GameObject> followed_;
    int follow_count_ = 0;
};

}  // namespace host
