#pragma once
// A cage's trigger volume: every animal body (an object tagged "Flesh")
// that enters it hurts the first-person player. Every entry counts; there
// is no cool-down.

#include "host/audio/audio.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/kits/fps_player.h"

class CageBites : public host::Component {
private:
    host::Ref<host::fps::Player> player_;  // the scene's kit player, found at start; may be empty

public:
    float Player_Health_Dec_Val = 0;  // hit points per entry, >= 0

private:
    host::Ref<host::SoundSource> _audio;  // the sound source on this object, found at start

public:
    void on_trigger_enter(host::Collider& other) override;

protected:
    void on_start() override;
};
