#pragma once
// Stand-ins for the kit pieces level play reaches by registry name (the
// first-person look and the vehicle kit's follow camera), registered under
// the names kit_links expects.

#include "host/component.h"

namespace fakes {

class Look : public host::Component {
public:
    float lower_limit = -80;  // degrees of pitch
    float upper_limit = 80;   // degrees of pitch
};

class FollowCamera : public host::Component {};

}  // namespace fakes
