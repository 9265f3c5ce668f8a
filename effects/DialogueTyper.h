#pragma once
// Types the objective dialogue's text letter by letter and, once the whole
// text is out, makes the dialogue's OK button usable and stops the typing
// sound. It types once, when its object first becomes active; hiding the
// object stops the typing for good.

#include <string>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"

class PlayHub;

class DialogueTyper : public host::Component {
public:
    static constexpr double kSecondsPerUnit = 0.04;  // scaled game time per 16-bit text unit

    host::Ref<host::Text> source_text;   // source: its text at start is what gets typed
    std::string words_;                  // the text being typed
    host::Ref<PlayHub> play_controller;  // told when the text is out

    // Reads the source and starts typing it.
    void type_();
    // Shows one more 16-bit unit of `words` on the own text every 0.04 s of
    // scaled game time, the first at once; after the wait that follows the
    // last unit the OK button is enabled and the typing sound stopped. An
    // empty text does both in the next routine pass.
    host::Routine WriteText(std::string words);

protected:
    void on_start() override;

private:
    void finished();
};
