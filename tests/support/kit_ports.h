#pragma once
// Replaces the kits' ports for one test and puts the game's back afterwards,
// so a kit can be tested on its own.

#include "host/kits/fps_ports.h"
#include "host/kits/vehicle_ports.h"

namespace test_support {

// The ports that `access` returns, emptied for the lifetime of this object.
template <class Ports, Ports& (*access)()>
class ScopedPorts {
public:
    ScopedPorts() : saved_(access()) { access() = {}; }
    ~ScopedPorts() { access() = saved_; }
    ScopedPorts(const ScopedPorts&) = delete;
    ScopedPorts& operator=(const ScopedPorts&) = delete;
    Ports& operator*() const { return access(); }
    Ports* operator->() const { return &access(); }

private:
    Ports saved_;
};

using ScopedFpsPorts = ScopedPorts<host::fps::Ports, &host::fps::ports>;
using ScopedVehiclePorts = ScopedPorts<host::vehicle::Ports, &host::vehicle::ports>;

}  // namespace test_support
