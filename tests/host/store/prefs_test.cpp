// The read rules every store keeps, checked on the in-memory store and on the file store alike.

#include "host/store/prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "game/prefs_keys.h"
#include "host/store/prefs_file.h"
#include "support/temp_dir.h"

namespace {

enum class StoreKind { memory, file };

class PrefsReadRules : public testing::TestWithParam<StoreKind> {
protected:
    // No store exists yet at this point, so this first reopen() only builds one; GoogleTest makes
    // a new fixture for each test, so values never carry over between tests.
    void SetUp() override { reopen(); }

    // A file store is saved, closed and opened again; the in-memory one is simply kept.
    void reopen() {
        // The in-memory store is created on the first call and left alone afterwards, which lets a
        // test call reopen() for both kinds and expect the same values.
        if (GetParam() == StoreKind::memory) {
            if (!prefs_) prefs_ = std::make_unique<host::MemoryPrefs>();
            return;
        }
        // Skipped on the call from SetUp, when there is nothing to save. A failed ASSERT returns
        // from reopen() only, not from the test body that called it.
        if (prefs_) {
            ASSERT_TRUE(prefs_->save());
        }
        // The old store is destroyed before its path is opened again, so two stores never hold the
        // file together and later reads come from the new one.
        prefs_.reset();
        auto opening = host::PrefsFile::open(dir_ / "progress.db");
        ASSERT_TRUE(opening.prefs) << opening.error;
        prefs_ = std::move(opening.prefs);
    }

    // Declared before prefs_ because members are destroyed in reverse order: the store goes first,
    // then the directory object its file lies in.
    test_support::TempDir dir_;
    std::unique_ptr<host::Prefs> prefs_;
};

TEST_P(PrefsReadRules, AnAbsentKeyReadsAsTheEmptyValueOfTheTypeAskedFor) {
    // The empty string is tried as a key as well, and must read like any other absent one.
    const std::string keys[] = {std::string(prefs_keys::Level), std::string(prefs_keys::TotalCoins),
                                std::string(prefs_keys::LevelEnd),
                                prefs_keys::Item_Cash("Pickup_Sniper"), ""};
    for (const auto& key : keys) {
        EXPECT_EQ(prefs_->get_int(key), 0) << key;
        EXPECT_EQ(prefs_->get_float(key), 0.0f) << key;
        EXPECT_EQ(prefs_->get_string(key), "") << key;
    }
}

TEST_P(PrefsReadRules, AKeyReadsOnlyWithTheTypeItWasLastWrittenWith) {
    // The three as_ fields are what the three getters must return after write; the two that don't
    // match the last written type expect that type's empty value.
    struct Case {
        const char* what;
        std::function<void(host::Prefs&)> write;
        int as_int;
        float as_float;
        std::string as_string;
    };
    // All cases write the same key with no clearing between them, so a case also has to replace
    // what the last one left: after the 7 of the first, writing 2.5f must make get_int return 0.
    const Case cases[] = {
        {"int", [](host::Prefs& p) { p.set_int("k", 7); }, 7, 0.0f, ""},
        {"float", [](host::Prefs& p) { p.set_float("k", 2.5f); }, 0, 2.5f, ""},
        {"string of digits", [](host::Prefs& p) { p.set_string("k", "12"); }, 0, 0.0f, "12"},
        {"float then int",
         [](host::Prefs& p) {
             p.set_float("k", 3.f);
             p.set_int("k", 4);
         },
         4, 0.0f, ""},
        {"int then string",
         [](host::Prefs& p) {
             p.set_int("k", 4);
             p.set_string("k", "GameOver");
         },
         0, 0.0f, "GameOver"},
    };
    for (const auto& c : cases) {
        c.write(*prefs_);
        EXPECT_EQ(prefs_->get_int("k"), c.as_int) << c.what;
        EXPECT_EQ(prefs_->get_float("k"), c.as_float) << c.what;
        EXPECT_EQ(prefs_->get_string("k"), c.as_string) << c.what;
        // The type has to survive saving along with the value, so the same three reads are
        // repeated.
        reopen();
        EXPECT_EQ(prefs_->get_int("k"), c.as_int) << c.what << ", reopened";
        EXPECT_EQ(prefs_->get_float("k"), c.as_float) << c.what << ", reopened";
        EXPECT_EQ(prefs_->get_string("k"), c.as_string) << c.what << ", reopened";
    }
}

TEST_P(PrefsReadRules, AWriteIsVisibleAtOnceWithoutASave) {
    prefs_->set_int(prefs_keys::unlocking_no_pref, 1);
    EXPECT_EQ(prefs_->get_int(prefs_keys::unlocking_no_pref), 1);
    prefs_->set_int(prefs_keys::unlocking_no_pref, 2);
    EXPECT_EQ(prefs_->get_int(prefs_keys::unlocking_no_pref), 2);
    prefs_->set_float(prefs_keys::TotalCoins, 500.f);
    // A read, an addition and a write with no save between: 500 + 1500 gives 2000, which a float
    // holds exactly, so a plain equality check will do.
    prefs_->set_float(prefs_keys::TotalCoins, prefs_->get_float(prefs_keys::TotalCoins) + 1500.f);
    EXPECT_EQ(prefs_->get_float(prefs_keys::TotalCoins), 2000.f);
    prefs_->set_string(prefs_keys::LevelEnd, "complete");
    prefs_->set_string(prefs_keys::LevelEnd, "");
    EXPECT_EQ(prefs_->get_string(prefs_keys::LevelEnd), "");
}

TEST_P(PrefsReadRules, KeysAndValuesComeBackExactlyAsWritten) {
    // The length is passed because the constructor taking only a C string would stop at the zero
    // byte and keep just "a".
    const std::string zero_inside("a\0b", 3);
    // The first two differ only in case and must stay separate keys; quotes and SQL text must be
    // taken as plain characters.
    const std::string keys[] = {
        "First__Time_Cash",          "first__time_cash", "Game Type", "it's \"quoted\"",
        "x'); DROP TABLE prefs; --", "Żubr_Item_Cash",   zero_inside, "",
    };
    // Numbering starts at 1 so that no expected value equals the 0 an absent key reads as.
    for (std::size_t i = 0; i < std::size(keys); ++i) prefs_->set_int(keys[i], int(i) + 1);

    const int ints[] = {INT_MIN, -1, 0, 1, INT_MAX};
    // Values that a trip through decimal text or a wider type could easily change: a fraction with
    // no exact binary form, negative zero, subnormals, the largest float, an infinity and a NaN.
    const float floats[] = {0.1f,
                            -0.0f,
                            1e-38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The last one is not valid UTF-8, so strings have to be kept as bytes.
    const std::string strings[] = {"", "Pickup_Sniper", "tab\tline\nend", zero_inside,
                                   "\xff\xfe not text"};
    for (std::size_t i = 0; i < std::size(ints); ++i)
        prefs_->set_int("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        prefs_->set_float("float" + std::to_string(i), floats[i]);
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        prefs_->set_string("string" + std::to_string(i), strings[i]);
    }
    reopen();

    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(prefs_->get_int(keys[i]), int(i) + 1) << keys[i];
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(prefs_->get_int("int" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float read = prefs_->get_float("float" + std::to_string(i));
        // A NaN is unequal even to itself, so it is enough that a NaN comes back, whatever its
        // bits.
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            // Bytes are compared because -0.0f == 0.0f holds, and a lost sign would pass an
            // ordinary equality check.
            EXPECT_EQ(std::memcmp(&read, &floats[i], sizeof read), 0)
                << floats[i] << " read " << read;
        }
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(prefs_->get_string("string" + std::to_string(i)), strings[i]);
    }
}

TEST_P(PrefsReadRules, SameNamedItemsShareOneSetOfUnlockKeys) {
    // The key is built from the name alone, so a second item called "M19" finds the 1 written
    // here, while another kind of key or "m19" in lower case still reads 0.
    prefs_->set_int(prefs_keys::Item_Cash("M19"), 1);
    EXPECT_EQ(prefs_->get_int(prefs_keys::Item_Cash("M19")), 1);
    EXPECT_EQ(prefs_->get_int(prefs_keys::Item_video("M19")), 0);
    EXPECT_EQ(prefs_->get_int(prefs_keys::Item_Cash("m19")), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsReadRules,
                         testing::Values(StoreKind::memory, StoreKind::file),
                         [](const testing::TestParamInfo<StoreKind>& info) {
                             // The returned word becomes the end of the test name, where
                             // GoogleTest allows only letters, digits and underscores and wants no
                             // duplicates.
                             return info.param == StoreKind::memory ? "Memory" : "File";
                         });

}  // namespace
