#pragma once
// The mixer through SDL's audio device: 44.1 kHz stereo floats, pulled by SDL's thread. Without a
// device (a machine with no sound card, a container) opening says so in one sentence and the
// game plays silently; nothing else changes.

#include <string>

namespace frontend {

class Mixer;

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts the device; false with `why` when there is none (then nothing is heard).
    bool open(Mixer& mixer, std::string& why);
    void close();
    bool is_open() const { return device_ != 0; }

private:
    unsigned device_ = 0;
    bool subsystem_ = false;
};

}  // namespace frontend
