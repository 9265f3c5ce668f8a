/*
 * Waits, picks a caption by the saved level, then types it out. on_start starts delay(), which
 * puts the caption into `text` and calls type_(); that copies the words into words_ and passes
 * them to WriteText. Source and display may be the same text, so typing works from a copy that its
 * own writes cannot change.
 */
#include "effects/TypedCaption.h"

#include <string>

#include "effects/text_units.h"
#include "game/prefs_keys.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

namespace {

// The captions by "Level"; other levels keep the designed text.
struct Caption {
    int level;
    const char* text;
};
constexpr Caption kCaptions[] = {{1, "This Is Your Target..."}, {2, "Zebra in safari jungle..."}};

}  // namespace

void TypedCaption::on_start() { start_routine(delay()); }

host::Routine TypedCaption::delay() {
    co_await host::wait(kCaptionDelay);
    const int level = host::prefs().get_int(prefs_keys::Level);
    for (const Caption& caption : kCaptions) {
        if (caption.level == level && text) text->text = caption.text;
    }
    type_();
}

void TypedCaption::type_() {
    // Without a source text the words are empty, WriteText's loop never runs and the display keeps
    // what it had.
    words_ = text ? text->text : std::string();
    start_routine(WriteText(words_));
}

host::Routine TypedCaption::WriteText(std::string words) {
    host::Text* display = object().get<host::Text>();
    if (!display) {
        host::log("FadeAnimScript on \"", object().name(),
                  "\" has no Text on its object to type on");
        co_return;
    }
    // The text can go away during the waits below, so this reference is tested before each write.
    const host::Ref<host::Text> shown(display);
    std::u16string buffer;
    for (char16_t unit : text_units::to_utf16(words)) {
        buffer.push_back(unit);
        if (!shown) co_return;
        // The whole prefix is converted again for each unit, so a surrogate pair shows up complete
        // with its second unit.
        shown->text = text_units::to_utf8(buffer);
        co_await host::wait(kCharacterPace);
    }
}

namespace {

// clang-format off
const host::Reflect<TypedCaption> reflect_fade_anim =
    host::Reflect<TypedCaption>("FadeAnimScript")
        .field("text", &TypedCaption::text).required()
        .field("words_", &TypedCaption::words_)
        .check([](const TypedCaption& f, host::CheckReport& report) {
            if (!f.object().get<host::Text>()) {
                report.push_back("FadeAnimScript needs a Text on its own object (\"" +
                                 f.object().name() + "\") to type on");
            }
        })
        .op("type_", &TypedCaption::type_);
// clang-format on

}  // namespace
