/*
 * Builds a coin wallet with its texts, panels, video bridge and item buttons in code, and loads it
 * as the car selection scene. Constructing the fixture may seed the store; start then builds the
 * scene through Screen::open and steps one frame, so that the components have started before a
 * test acts. The build fills the fixture's pointers, which are null until then. Tests drive the
 * wallet through them and read the outcome with locked and panels.
 */
#pragma once
// A selection screen's wallet with its dialogue panels, its video bridge and
// a few item buttons.

#include <string>
#include <vector>

#include "economy/CoinWallet.h"
#include "economy/ItemButton.h"
#include "economy/RewardedVideo.h"
#include "effects/FloatingText.h"
#include "support/screen_fixture.h"

namespace support {

// Describes one item button. The defaults give a visible button that unlocks for coins at price 0
// and pays none by video.
struct ItemSetup {
    std::string name;
    ItemButton::Item_to_Pick kind = ItemButton::coins;
    float cost = 0;
    bool free_coins = false;
    float free_amount = 0;
    bool shown = true;
};

struct Wallet : Screen {
    // `balance` < 0 leaves a fresh store for the wallet's first grant.
    explicit Wallet(float balance = -1) {
        // A balance of 0 counts as given. The first-time mark is written with it, so that the
        // store looks like one already granted its coins.
        if (balance >= 0) {
            prefs.set_float("TotalCoins", balance);
            prefs.set_int("First__Time_Cash", 1);
        }
    }
    void start(std::vector<ItemSetup> setups, float starting_balance = 0, bool with_frame = true,
               bool with_bridge = true) {
        // The world keeps this build under the scene's name, so the arguments are captured by copy
        // and outlive the call to start.
        open("CarChooseScene", [=, this](host::Scene& s) {
            // The build may run again on a reload; without this, items would still begin with the
            // previous scene's buttons.
            items.clear();
            host::GameObject& wallet_object = s.create_object("Wallet");
            wallet = &wallet_object.add<CoinWallet>();
            sound = &wallet_object.add<host::SoundSource>();
            sound->clip = "coin click";
            if (with_bridge) wallet_object.add<RewardedVideo>().wallet = wallet;
            wallet->starting_balance = starting_balance;
            wallet->balance_text = balance = &s.create_object("Balance").add<host::Text>();
            host::GameObject& donor_object = hidden(s, "Donor");
            donor_text = &donor_object.add<host::Text>();
            wallet->donor_text = donor = &donor_object.add<FloatingText>();
            // Without a frame the price and the ask, not-enough and success panels become root
            // objects, and the frame pointer stays null.
            host::GameObject* parent = nullptr;
            if (with_frame) {
                frame = &hidden(s, "Frame");
                wallet->UnlockDialogue = frame;
                parent = frame;
            }
            wallet->price_text = price = &s.create_object("Price", parent).add<host::Text>();
            wallet->ask_panel = ask = &s.create_object("Ask", parent);
            wallet->not_enough_panel = not_enough = &hidden(s, "NotEnough", parent);
            wallet->success_panel = success = &hidden(s, "Success", parent);
            // The two video panels stay outside the frame, so hiding the frame does not hide them.
            wallet->WatchVideoDialogue = watch = &hidden(s, "Watch");
            wallet->NoVideoDialogue = no_video = &hidden(s, "NoVideo");
            for (const ItemSetup& setup : setups) {
                host::GameObject& button = s.create_object(setup.name);
                button.set_active(setup.shown);
                ItemButton& item = button.add<ItemButton>();
                item.unlock = setup.kind;
                item.price = setup.cost;
                item.pays_coins_by_video = setup.free_coins;
                item.video_coins = setup.free_amount;
                item.wallet = wallet;
                // Must stay the first entry, because locked reads index 0.
                item.lock_images.emplace_back(s.create_object("Lock", &button));
                item.lock_images.emplace_back();  // an empty entry is skipped
                items.push_back(&item);
            }
        });
        world.step();
    }
    // The index follows the order of the setups. The lock's own flag is read, so a button that is
    // not shown still answers.
    bool locked(std::size_t index) const { return items[index]->lock_images[0]->active_self(); }
    // Which of frame, ask, not enough, success, watch video, no video are shown.
    std::string panels() const {
        // Gives one character a panel: 1 shown, 0 hidden, - never built. Only the panel's own flag
        // counts, not its parent's: as built with a frame, before the wallet acts, it reads
        // 010000, although the hidden frame covers the ask panel.
        std::string out;
        for (const host::GameObject* panel : {frame, ask, not_enough, success, watch, no_video}) {
            out += !panel ? '-' : panel->active_self() ? '1' : '0';
        }
        return out;
    }

    CoinWallet* wallet = nullptr;
    host::SoundSource* sound = nullptr;
    host::Text *balance = nullptr, *price = nullptr, *donor_text = nullptr;
    FloatingText* donor = nullptr;
    host::GameObject *frame = nullptr, *ask = nullptr, *not_enough = nullptr, *success = nullptr,
                     *watch = nullptr, *no_video = nullptr;
    std::vector<ItemButton*> items;
};

}  // namespace support
