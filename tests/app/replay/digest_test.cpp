// What a replay compares of the saved values: every game key, and none of the front end's own.

#include "app/replay/digest.h"

#include <gtest/gtest.h>

#include "host/store/prefs.h"

namespace {

TEST(StoreDigest, TheGamesKeysCountAndTheFrontEndsOwnDoNot) {
    const host::PrefValues game = {{"Level", 3}, {"TotalCoins", 1500.f}, {"SelectedCArs", "M4"}};
    host::PrefValues with_window = game;
    with_window["frontend/bindings_shown"] = 1;
    with_window["frontend/mouse_sensitivity"] = 2.5f;
    EXPECT_EQ(app::replay::store_digest(with_window), app::replay::store_digest(game))
        << "the window writes its keys outside the record";
    for (const auto& changed :
         {host::PrefValues{{"Level", 4}, {"TotalCoins", 1500.f}, {"SelectedCArs", "M4"}},
          host::PrefValues{{"Level", 3}, {"TotalCoins", 1500.f}},
          host::PrefValues{{"Level", 3}, {"TotalCoins", 1500}, {"SelectedCArs", "M4"}}}) {
        EXPECT_NE(app::replay::store_digest(changed), app::replay::store_digest(game));
    }
}

}  // namespace
