#include "effects/FadeAnimScript.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "frontend/prefs_keys.h"
#include "host/log.h"
#include "host/object.h"
#include "host/prefs.h"
#include "host/reflect.h"
#include "host/world.h"

namespace {

// The captions by "Level"; other levels keep the designed text.
struct Caption {
    int level;
    const char* text;
};
constexpr Caption kCaptions[] = {{1, "This Is Your Target..."}, {2, "Zebra in safari jungle..."}};

// The text as it reads after each 16-bit text unit. A character outside the
// basic plane takes two units; the text shown after the first of them is the
// text before it, so the pace still counts units.
std::vector<std::string> typed_steps(std::string_view words) {
    std::vector<std::string> steps;
    std::size_t i = 0;
    while (i < words.size()) {
        const auto lead = static_cast<unsigned char>(words[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        length = std::min(length, words.size() - i);
        if (length == 4) steps.emplace_back(words.substr(0, i));
        i += length;
        steps.emplace_back(words.substr(0, i));
    }
    return steps;
}

}  // namespace

void FadeAnimScript::on_start() { start_routine(delay()); }

host::Routine FadeAnimScript::delay() {
    co_await host::wait(kCaptionDelay);
    // The level is read after the wait, so the value saved by then decides the caption.
    const int level = host::prefs().get_int(prefs_keys::Level);
    for (const Caption& caption : kCaptions) {
        if (caption.level == level && text) text->text = caption.text;
    }
    type_();
}

void FadeAnimScript::type_() {
    words_ = text ? text->text : std::string();
    // WriteText takes its string by value, so the routine keeps its own copy and a later change of
    // words_ or the source doesn't disturb it.
    start_routine(WriteText(words_));
}

host::Routine FadeAnimScript::WriteText(std::string words) {
    host::Text* display = object().get<host::Text>();
    if (!display) {
        host::log("FadeAnimScript on \"", object().name(),
                  "\" has no Text on its object to type on");
        co_return;
    }
    const host::Ref<host::Text> shown(display);
    for (const std::string& step : typed_steps(words)) {
        if (!shown) co_return;
        shown->text = step;
        co_await host::wait(kCharacterPace);
    }
}

namespace {

// clang-format off
const host::Reflect<FadeAnimScript> reflect_fade_anim =
    host::Reflect<FadeAnimScript>("FadeAnimScript")
        .field("text", &FadeAnimScript::text).required()
        .field("words_", &FadeAnimScript::words_)
        .check([](const FadeAnimScript& f, host::CheckReport& report) {
            if (!f.object().get<host::Text>()) {
                report.push_back("FadeAnimScript needs a Text on its own object (\"" +
                                 f.object().name() + "\") to type on");
            }
        })
        .op("type_", &FadeAnimScript::type_);
// clang-format on

}  // namespace
