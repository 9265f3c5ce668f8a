#pragma once
// The main menu "Home": its play button leads to the level grid.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

class HomeScreen : public host::Component {
public:
    host::Ref<host::GameObject> loading_;  // loading overlay, shown before the level grid loads

    // Shows loading_ and loads "LevelSelection2".
    void PlayButton_OnClickListener();
    // Bound in the menu but deliberately without effect.
    void MoreButton_OnClickListener() {}
    void SendFeedbackMail() {}

protected:
    // Time scale 1, so the menu runs at normal speed whatever scene came before.
    void on_create() override;
};
