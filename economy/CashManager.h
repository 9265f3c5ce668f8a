#pragma once
// A debug read-out of two keys named after its object; they carry no game meaning.

#include "host/component.h"
#include "host/object.h"
#include "host/ref.h"

class CashManager : public host::Component {
public:
    host::Ref<host::GameObject> Unlocking_Image;  // read by nothing

protected:
    void on_start() override;
};
