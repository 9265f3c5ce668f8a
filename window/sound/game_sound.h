#pragma once
// Everything that makes a run heard, in one piece: the mixer, the sound system that feeds it
// from the game, and the device it plays through. A person's controls own one; so does a
// window the bot plays in, which hears the game as the person would.

#include <memory>
#include <ostream>

#include "window/sound/mixer.h"
#include "window/sound/sdl_audio.h"
#include "window/sound/sound_system.h"

namespace frontend {

class GameSound {
public:
    GameSound() : sound_(std::make_unique<SoundSystem>(mixer_)) {}
    ~GameSound() {
        audio_.close();
        sound_.reset();
    }
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Opens the device at `volume` (0..1); without one, says so in one line to `say`.
    void open(float volume, std::ostream& say) {
        mixer_.set_master(volume);
        std::string why;
        if (!audio_.open(mixer_, why)) say << "hunt: " << why << '\n';
    }
    void set_volume(float volume) { mixer_.set_master(volume); }
    void after_frame(host::World& world) { sound_->after_frame(world); }
    void click() { sound_->click(); }
    SoundSystem& system() { return *sound_; }
    Mixer& mixer() { return mixer_; }

private:
    Mixer mixer_;
    std::unique_ptr<SoundSystem> sound_;
    SdlAudio audio_;
};

}  // namespace frontend
