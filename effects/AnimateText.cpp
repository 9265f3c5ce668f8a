#include "effects/AnimateText.h"

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"

void AnimateText::on_start() {
    txt = object().get<host::Text>();
    old_AplhaValue = alphaValue;
    old_Position = transform().position();
}

void AnimateText::on_frame() {
    if (alphaValue <= 0) return;
    const float delta = host::time().delta;
    if (host::Text* text = txt.get()) {
        text->object().transform().translate({0, moveSpeed * delta, 0});
    }
    alphaValue -= delta;
    if (host::Text* text = txt.get()) text->color = {1, 1, 1, alphaValue};
    // Below, not at: a life that lands exactly on 0 stays shown, transparent and still.
    if (alphaValue < 0) object().set_active(false);
    host::log("fade");
}

void AnimateText::on_disable() {
    // Before its first start nothing was captured; restoring then would throw
    // the designer's values away.
    if (!started()) return;
    alphaValue = old_AplhaValue;
    transform().set_position(old_Position);
}

namespace {

// clang-format off
const host::Reflect<AnimateText> reflect_animate_text =
    host::Reflect<AnimateText>("AnimateText")
        .field("txt", &AnimateText::txt)
        .field("moveSpeed", &AnimateText::moveSpeed)
        .field("alphaValue", &AnimateText::alphaValue)
        .field("old_AplhaValue", &AnimateText::old_AplhaValue)
        .field("old_Position", &AnimateText::old_Position)
        .check([](const AnimateText& a, host::CheckReport& report) {
            if (!a.object().get<host::Text>()) {
                report.push_back("AnimateText needs a Text on its own object (\"" +
                                 a.object().name() + "\")");
            }
        });
// clang-format on

}  // namespace
