#pragma once
// A caption that waits a moment, takes a level-specific text on levels 1 and
// 2, and types itself letter by letter on the text of its own object.

#include <string>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"

class TypedCaption : public host::Component {
public:
    host::Ref<host::Text> text;  // source text; receives the caption on levels 1 and 2
    std::string words_;          // the text being typed

    static constexpr double kCaptionDelay = 2;      // seconds of scaled game time before typing
    static constexpr double kCharacterPace = 0.04;  // seconds of scaled game time per character

    // Types the current text of `text`; the first character shows at once.
    void type_();

protected:
    void on_start() override;

private:
    // Waits kCaptionDelay, puts the caption of "Level" 1 or 2 into `text`, then type_.
    host::Routine delay();
    // Shows `words` on this object's text one 16-bit text unit at a time, kCharacterPace apart.
    host::Routine WriteText(std::string words);
};
