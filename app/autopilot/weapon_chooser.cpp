#include "app/autopilot/weapon_chooser.h"

#include <cctype>

#include "app/autopilot/ui_buttons.h"
#include "app/session/level_report.h"
#include "economy/ItemButton.h"
#include "frontend/WeaponScreen.h"
#include "game/prefs_keys.h"
#include "game/weapon_table.h"
#include "host/core/scene.h"
#include "host/core/text.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"

namespace app {
namespace {

// The screen's automatic purchase runs 0.2 s after it starts; this leaves it room.
constexpr double kSettle = 0.5;
constexpr int kMaxPurchases = 3;

// How much the bot likes each weapon of the screen (higher is better): the damage one shot
// deals at the start of play, for the weapons that shoot; the close-range ones rank below them
// all, as they leave the player within a predator's bite. A weapon the table does not know
// ranks below all.
constexpr int kCloseRangeDrop = 100000;
constexpr int kUnknownRank = -10 * kCloseRangeDrop;

int liking(std::string_view item) {
    const game::WeaponRow* row = game::weapon_of_item(item);
    if (!row) return kUnknownRank;
    const int damage = static_cast<int>(row->start_damage);
    return row->close_range ? damage - kCloseRangeDrop : damage;
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

const ItemButton* button_at(const WeaponScreen& screen, int index) {
    const auto i = static_cast<std::size_t>(index);
    return i < screen.Item_Buttons.size() ? screen.Item_Buttons[i].get() : nullptr;
}

const host::GameObject* item_at(const WeaponScreen& screen, int index) {
    const auto i = static_cast<std::size_t>(index);
    return i < screen.All_Items.size() ? screen.All_Items[i].get() : nullptr;
}

}  // namespace

bool WeaponChooser::names(std::string_view word, std::string_view item) {
    return same_letters(word, item) || same_letters(word, weapon_word(item));
}

WeaponChooser::Step WeaponChooser::stuck(std::string why) {
    failure_ = std::move(why);
    return Step::stuck;
}

int WeaponChooser::choose(const WeaponScreen& screen, float balance) {
    const int level = host::prefs().get_int(prefs_keys::Level);
    // The forced levels have put the sniper at the shown position, with no way to step away.
    if (WeaponScreen::forces_sniper(level)) return 0;
    const int count = static_cast<int>(screen.All_Items.size());
    if (!wanted_.empty()) {
        for (int i = 0; i < count; ++i) {
            const host::GameObject* item = item_at(screen, i);
            if (item && names(wanted_, item->name())) return i;
        }
        return -1;
    }
    // Among the weapons it has or can buy: the one it likes best; between equals the one it has
    // or the cheaper one, so no coins go on a weapon no better than one in hand.
    int best = -1;
    int best_rank = 0;
    float best_cost = 0;
    for (int i = 0; i < count; ++i) {
        const ItemButton* button = button_at(screen, i);
        const host::GameObject* item = item_at(screen, i);
        if (!button || !item) continue;
        const bool buyable = button->unlock == ItemButton::coins && button->price <= balance;
        if (!button->unlocked && !buyable) continue;
        const int rank = liking(item->name());
        const float cost = button->unlocked ? 0.f : button->price;
        if (best < 0 || rank > best_rank || (rank == best_rank && cost < best_cost)) {
            best = i;
            best_rank = rank;
            best_cost = cost;
        }
    }
    return best;
}

WeaponChooser::Step WeaponChooser::before_frame(host::Scene& scene, double seconds_on_screen) {
    ++frame_;
    if (seconds_on_screen < kSettle) return Step::working;
    WeaponScreen* screen = scene.find_first<WeaponScreen>();
    if (!screen) return stuck("the weapon screen has no CarSelectionScript");
    const float balance = host::prefs().get_float(prefs_keys::TotalCoins);
    const int count = static_cast<int>(screen->All_Items.size());
    // An item shows its lock state only once it has been shown, so the list is looked through
    // once, round to the first item again, before choosing. The forced levels show one item.
    const bool forced = WeaponScreen::forces_sniper(host::prefs().get_int(prefs_keys::Level));
    if (target_ < 0 && !forced && looked_ < count) {
        if (!click(scene, "SelectNext"))
            return stuck("the weapon screen's next button is not there");
        ++looked_;
        return Step::working;
    }
    if (target_ < 0) {
        target_ = choose(*screen, balance);
        if (target_ < 0) {
            return stuck(wanted_.empty()
                             ? "no weapon on the weapon screen is unlocked or affordable"
                             : "the weapon screen offers no weapon \"" + wanted_ + "\"");
        }
        chosen_name_ = item_at(*screen, target_)->name();
    }
    // One press a frame, as a finger would.
    if (screen->current_index() != target_) {
        if (++steps_ > count + 1)
            return stuck("the next button never reached \"" + chosen_name_ + "\"");
        if (!click(scene, "SelectNext"))
            return stuck("the weapon screen's next button is not there");
        return Step::working;
    }
    const ItemButton* button = button_at(*screen, target_);
    if (!button)
        return stuck("the weapon screen has no unlock button for \"" + chosen_name_ + "\"");
    if (button->unlocked) {
        if (!click(scene, "PlayBtn")) return stuck("the weapon screen's play button is not there");
        return Step::played;
    }
    // Locked: the play button opens the item's dialogue. A video item asks for a video, which
    // the game never has; a coins item's unlock button buys it.
    if (button->unlock == ItemButton::rewarded) {
        if (click(scene, "WatchRewardedVideo_Ad")) {
            ++purchases_;
            return Step::working;
        }
        if (purchases_ > 0) {
            return stuck("\"" + chosen_name_ +
                         "\" unlocks only by watching a video, and no video is available");
        }
    } else if (click(scene, "Unlock_Button")) {
        if (!button->unlocked && ++purchases_ >= kMaxPurchases) {
            return stuck("cannot afford \"" + chosen_name_ + "\" (price " +
                         host::text(button->price) + ", balance " + host::text(balance) + ")");
        }
        return Step::working;
    }
    if (!click(scene, "PlayBtn") && !click(scene, "Button_Click"))
        return stuck("nothing on the weapon screen unlocks \"" + chosen_name_ + "\"");
    return Step::working;
}

}  // namespace app
