#include "effects/FloatingText.h"

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"

void FloatingText::on_start() {
    txt = object().get<host::Text>();
    old_AplhaValue = alphaValue;
    old_Position = transform().position();
}

void FloatingText::on_frame() {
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

void FloatingText::on_disable() {
    // Before its first start nothing was captured; restoring then would throw
    // the designer's values away.
    if (!started()) return;
    alphaValue = old_AplhaValue;
    transform().set_position(old_Position);
}

namespace {

// clang-format off
const host::Reflect<FloatingText> reflect_animate_text =
    host::Reflect<FloatingText>("AnimateText")
        .field("txt", &FloatingText::txt)
        .field("moveSpeed", &FloatingText::moveSpeed)
        .field("alphaValue", &FloatingText::alphaValue)
        .field("old_AplhaValue", &FloatingText::old_AplhaValue)
        .field("old_Position", &FloatingText::old_Position)
        .check([](const FloatingText& a, host::CheckReport& report) {
            if (!a.object().get<host::Text>()) {
                report.push_back("AnimateText needs a Text on its own object (\"" +
                                 a.object().name() + "\")");
            }
        });
// clang-format on

}  // namespace
