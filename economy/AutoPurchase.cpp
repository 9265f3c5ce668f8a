/*
 * Runs one purchase attempt as a routine started from on_start. The balance comes straight from
 * the saved prefs, while the item button supplies the price and the lock state; mark_bought then
 * writes the unlock beside the charge so that one flush covers both. An exit before the charge
 * leaves the prefs, the item and the panels as they were.
 */
#include "economy/AutoPurchase.h"

#include "economy/ItemButton.h"
#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/reflect.h"
#include "host/core/text.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

void AutoPurchase::on_start() { start_routine(delay()); }

host::Routine AutoPurchase::delay() {
    // ItemButton rebuilds unlocked from the saved keys in its own on_start; tested before that, an
    // item already owned could still read as locked and be charged again.
    co_await host::wait(0.2);
    ItemButton* item = item_.get();
    if (!item) co_return;
    host::Prefs& prefs = host::prefs();
    const float balance = prefs.get_float(prefs_keys::TotalCoins);
    // A balance equal to the price is enough: 500 coins against a price of 500 buys the item and
    // leaves 0.
    if (balance < item->price || item->unlocked) co_return;
    // The charge and the unlock are one save: a crash between two saves would leave the rifle
    // unlocked and never paid for.
    prefs.set_float(prefs_keys::TotalCoins, balance - item->price);
    item->mark_bought();
    prefs.save_and_sync();
    if (host::Text* text = currency_text.get()) text->text = host::text(balance - item->price);
    scene_ops::show(item_list, false);
    scene_ops::show(Auto_Unlock_dialogue, true);
}

namespace {

// clang-format off
const host::Reflect<AutoPurchase> reflect_auto_unlock =
    host::Reflect<AutoPurchase>("Auto_Unlock")
        .field("item_", &AutoPurchase::item_).required()
        .field("AllItems", &AutoPurchase::item_list).required()
        .field("Auto_Unlock_dialogue", &AutoPurchase::Auto_Unlock_dialogue).required()
        .field("currency_text", &AutoPurchase::currency_text).required()
        .check([](const AutoPurchase& a, host::CheckReport& report) {
            if (a.enabled()) {
                report.push_back("Auto_Unlock on \"" + a.object().name() +
                                 "\" must start disabled: the selection screen enables it on the "
                                 "levels that force its item");
            }
        });
// clang-format on

}  // namespace
