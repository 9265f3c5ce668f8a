#include "effects/DialogueTyper.h"

#include "effects/text_units.h"
#include "game/play_hub.h"
#include "host/audio/audio.h"
#include "host/core/reflect.h"

void DialogueTyper::on_start() { type_(); }

void DialogueTyper::type_() {
    words_ = source_text ? source_text->text : std::string();
    start_routine(WriteText(words_));
}

host::Routine DialogueTyper::WriteText(std::string words) {
    // Held weakly across the waits: the widget may be removed while typing.
    const host::Ref<host::Text> display(object().get<host::Text>());
    const std::u16string units = text_units::to_utf16(words);
    // An empty objective would otherwise leave the OK button locked for good.
    // It opens a frame later, once a typing sound started with the dialogue
    // is playing and can be stopped.
    if (units.empty()) {
        co_await host::next_frame();
        finished();
        co_return;
    }
    std::u16string buffer;
    for (char16_t unit : units) {
        buffer.push_back(unit);
        if (display) display->text = text_units::to_utf8(buffer);
        co_await host::wait(kSecondsPerUnit);
        if (buffer.size() == text_units::to_utf16(words_).size()) finished();
    }
}

void DialogueTyper::finished() {
    if (play_controller) play_controller->EnableObjectiveOk_Btn(true);
    if (auto* sound = object().get<host::SoundSource>()) sound->stop();
}

namespace {

const host::Reflect<DialogueTyper> reflect_typer =
    host::Reflect<DialogueTyper>("Typer")
        .field("UIText", &DialogueTyper::source_text)
        .required()
        .field("words_", &DialogueTyper::words_)
        .field("gameController_", &DialogueTyper::play_controller)
        .required()
        .op("type_", &DialogueTyper::type_);

}  // namespace
