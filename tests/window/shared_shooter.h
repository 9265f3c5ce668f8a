#pragma once
// One hidden GL window for every window test of the process: ImGui has one context per window,
// and tests that open windows of their own beside a long-lived one would leave it without its
// context.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window/app/shooter.h"

namespace test_support {

inline window::Shooter& shared_shooter() {
    static std::unique_ptr<window::Shooter> shared = [] {
        std::string error;
        auto s = window::Shooter::open(error);
        if (!s) ADD_FAILURE() << "no GL context: " << error;
        return s;
    }();
    return *shared;
}

}  // namespace test_support
