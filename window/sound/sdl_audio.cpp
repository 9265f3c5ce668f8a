/*
 * Feeds SDL's default output device from a Mixer: SDL's thread calls pull() for each buffer, which
 * runs mix(). The device keeps a bare pointer to the mixer, so the mixer must stay alive until
 * close().
 */
#include "window/sound/sdl_audio.h"

#include <SDL.h>

#include "window/sound/mixer.h"
#include "window/sound/synth.h"

namespace frontend {
namespace {

void pull(void* mixer, Uint8* stream, int bytes) {
    // Bytes to frames: two 4-byte floats a frame, so 8192 bytes are 1024 frames.
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream),
                                    bytes / static_cast<int>(sizeof(float) * kChannels));
}

}  // namespace

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open(Mixer& mixer, std::string& why) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no sound: ") + SDL_GetError() + "; playing silently";
        return false;
    }
    // Set before the device is tried, so that close() on the failure path also gives back the
    // subsystem.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // The last 0 allows no change of format: SDL converts for the hardware, and pull() can count
    // on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        why = std::string("no sound device: ") + SDL_GetError() + "; playing silently";
        close();
        return false;
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

}  // namespace frontend
