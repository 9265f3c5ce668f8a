#pragma once
// The boot screen: runs the game at normal speed, keeps the screen awake and
// moves on to the main menu "Home" after a fixed wait.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

class BootScreen : public host::Component {
public:
    host::Ref<host::GameObject> AdmobBanner_;        // placeholder object, read by nothing
    host::Ref<host::GameObject> AdmobInterstitial_;  // placeholder object, read by nothing

    // Stores 1 in "cb_loading", flushes and loads "Home".
    void loadMenuLevel();

    static constexpr double kMenuDelay = 3;  // seconds of scaled game time before "Home"

protected:
    // Time scale 1; "cb_loading" 0, flushed.
    void on_create() override;
    // Arms loadMenuLevel for kMenuDelay seconds from now; the screen never sleeps.
    void on_start() override;
};
