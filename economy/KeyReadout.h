#pragma once
// A debug read-out of two keys named after its object; they carry no game meaning.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

class KeyReadout : public host::Component {
public:
    host::Ref<host::GameObject> Unlocking_Image;  // read by nothing

protected:
    void on_start() override;
};
