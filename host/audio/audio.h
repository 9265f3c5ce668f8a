#pragma once
// Sound. Nothing is heard headless: a source keeps what it was asked and how
// long its clip plays (its length in scaled game time), and every clip played
// anywhere is noted in the process's sound journal for scripts and tests.

#include <string>
#include <vector>

#include "host/core/assets.h"
#include "host/core/component.h"

namespace host {

class SoundSource : public Component {
public:
    SoundClip clip;    // the source's own clip
    float pitch = 1;   // not clamped; playback rate
    float volume = 1;  // 0..1
    bool loop = false;
    bool play_on_start = false;

    void play();
    void stop();
    void play_one_shot(const SoundClip& one_shot);
    bool is_playing() const;

    // "play deer", "one-shot Gethit1", "stop": what the source was asked, in order.
    // Every request, in order, while histories are kept (host/core/records.h).
    const std::vector<std::string>& history() const { return history_; }

protected:
    void on_start() override;
    void on_disable() override;

private:
    std::vector<std::string> history_;
    bool playing_ = false;
    double ends_at_ = 0;
};

// Where the sources' requests go to be heard, besides their histories: a front end with a
// sound device. Told at once, on the game thread, in the order the game asks.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void play(const SoundSource& source, const std::string& clip) = 0;
    virtual void one_shot(const SoundSource& source, const std::string& clip) = 0;
    // The source's own clip stops (stop(), or the source went away).
    virtual void stop(const SoundSource& source) = 0;
};
// One output for the process; null (the default) hears nothing.
void set_sound_output(SoundOutput* output);

// Every clip played since the last clear, by name, in order; kept only while
// histories are (see records.h): a long session must not grow it unread.
struct SoundJournal {
    std::vector<std::string> played;
    void clear() { played.clear(); }
};
SoundJournal& sound_journal();

}  // namespace host
