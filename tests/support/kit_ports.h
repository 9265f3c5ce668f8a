#pragma once
// Replaces the kits' ports for one test and puts the game's back afterwards,
// so a kit can be tested on its own.

#include "host/kits/fps_ports.h"
#include "host/kits/vehicle_ports.h"

namespace test_support {

class ScopedFpsPorts {
public:
    ScopedFpsPorts() : saved_(host::fps::ports()) { host::fps::ports() = {}; }
    ~ScopedFpsPorts() { host::fps::ports() = saved_; }
    ScopedFpsPorts(const ScopedFpsPorts&) = delete;
    ScopedFpsPorts& operator=(const ScopedFpsPorts&) = delete;
    host::fps::Ports& operator*() const { return host::fps::ports(); }
    host::fps::Ports* operator->() const { return &host::fps::ports(); }

private:
    host::fps::Ports saved_;
};

class ScopedVehiclePorts {
public:
    ScopedVehiclePorts() : saved_(host::vehicle::ports()) { host::vehicle::ports() = {}; }
    ~ScopedVehiclePorts() { host::vehicle::ports() = saved_; }
    ScopedVehiclePorts(const ScopedVehiclePorts&) = delete;
    ScopedVehiclePorts& operator=(const ScopedVehiclePorts&) = delete;
    host::vehicle::Ports* operator->() const { return &host::vehicle::ports(); }

private:
    host::vehicle::Ports saved_;
};

}  // namespace test_support
