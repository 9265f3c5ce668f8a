#include "effects/FloatingText.h"

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"

void FloatingText::on_start() {
    txt = object().get<host::Text>();
    start_alpha = alphaValue;
    start_position = transform().position();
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
    alphaValue = start_alpha;
    transform().set_position(start_position);
}

namespace {

// clang-format off
const host::Reflect<FloatingText> reflect_animate_text =
    host::Reflect<FloatingText>("AnimateText")
        .field("txt", &FloatingText::txt)
        .field("moveSpeed", &FloatingText::moveSpeed)
        .field("alphaValue", &FloatingText::alphaValue)
        .field("old_AplhaValue", &FloatingText::start_alpha)
        .field("old_Position", &FloatingText::start_position)
        .check([](const FloatingText& a, host::CheckReport& report) {
            if (!a.object().get<host::Text>()) {
                report.push_back("AnimateText needs a Text on its own object (\"" +
                                 a.object().name() + "\")");
            }
        });
// clang-format on

}  // namespace
