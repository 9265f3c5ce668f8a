// The hunt tally: choosing the level, the quest panel, the kill tally with
// its objective-type event, the minimap markers and the sounds by name.
#include "objectives/HuntTally.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "play/play_scene.h"

namespace {

using game::Species;
using Positions = ObjectiveRecord::Positions;
// A using-declaration cannot bring a class's static member into a namespace, so a pointer to it
// gives the tests the short name.
constexpr auto position_of = &ObjectiveRecord::position_of;
using test_play::ask;
using test_play::PlayScene;
using test_play::PlayWorld;

// Turns zero-based indices into level numbers: levels[6] switched on gives 7. It returns the whole
// list, so a comparison fails when no level is on and also when a second one is.
std::vector<int> active_levels(const PlayScene& s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.levels.size(); ++i) {
        if (s.levels[i]->active_self()) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
}

// Levels 1 and 20 are the two ends of the twenty entries and 7 lies between, so an index off by
// one shows up at either end.
TEST(HuntTally, ActivatesOnlyTheLevelObjectOfTheSavedLevel) {
    for (int level : {1, 7, 20}) {
        PlayWorld play;
        play.load(level);
        EXPECT_EQ(active_levels(play.scene), std::vector<int>{level});
        // Compares addresses, not contents: the tally must hold the very record of the loaded
        // level, not an equal one.
        EXPECT_EQ(play.scene.tally->current_record.get(), &play.scene.record(level));
    }
}

// The level is out of range in three ways: 0 lies below the first entry, 21 is one past the
// twenty, and 20 is one past a list cut to 19. Each must leave every level object off, choose no
// record and log the number asked for.
TEST(HuntTally, ALevelWithoutALevelObjectChoosesNoRecordAndSaysWhy) {
    struct Case {
        int level;
        std::size_t entries;
        const char* line;
    };
    for (const Case& c : {Case{0, 20, "no level object for \"Level\" 0 (AllLevels has 20"},
                          Case{21, 20, "no level object for \"Level\" 21"},
                          Case{20, 19, "no level object for \"Level\" 20 (AllLevels has 19"}}) {
        PlayWorld play;
        host::LogCapture log;
        // The list is cut in the setup callback because the tally must see the shorter list when
        // it chooses; the line expected for the third case reports 19 entries.
        play.load(c.level, [&](PlayScene& s) { s.tally->level_objects.resize(c.entries); });
        EXPECT_TRUE(active_levels(play.scene).empty()) << c.level;
        EXPECT_FALSE(play.scene.tally->current_record) << c.level;
        EXPECT_TRUE(log.contains(c.line)) << c.level;
        // Without a record kills still count by the construction target -1.
        play.kill("Gazelle");
        play.kill("LionSV");
        // Deer stop at their target, and a count of 0 is already past -1, so the kill adds
        // nothing. Lions have no such limit, so one kill gives 1.
        EXPECT_EQ(play.scene.tally->total(Species::deer), 0);
        EXPECT_EQ(play.scene.tally->total(Species::lion), 1);
        // The last of the five dashes before the final 1 is the minus sign of the target -1; a
        // target of 4 gives only four dashes there.
        EXPECT_TRUE(log.contains("totalst----1-----Targetst-----1"));
    }
}

// Each kill raises one event, even when the count no longer moves. For a zebra target of 3, four
// kills carry 1, 2, 3, 3: the fourth is reported but not added. A lion target of 2 does not hold
// the count back, so three kills carry 1, 2, 3.
TEST(HuntTally, DeerGiraffeAndZebraStopAtTheTargetTheOthersCountEveryKill) {
    struct Case {
        const char* kill;
        Species species;
        int target;  // 0 here: not a target of the record
        int kills;
        std::vector<int> counters;  // carried by the event, kill by kill
    };
    // With target 0 the species is not asked for at all, which separates the two groups most
    // sharply: gazelle and zebra kills stay at 0 while lion and jaguar kills still count. The name
    // killed need not be the species' name; a Jaguar counts as tiger.
    const Case cases[] = {
        {"Gazelle", Species::deer, 2, 3, {1, 2, 2}},   {"Giraffe", Species::giraffe, 1, 2, {1, 1}},
        {"Zebra", Species::zebra, 3, 4, {1, 2, 3, 3}}, {"LionSV", Species::lion, 2, 3, {1, 2, 3}},
        {"Gazelle", Species::deer, 0, 2, {0, 0}},      {"Zebra", Species::zebra, 0, 1, {0}},
        {"LionSV", Species::lion, 0, 2, {1, 2}},       {"Jaguar", Species::tiger, 0, 1, {1}},
        {"crocodile", Species::croco, 1, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        // A new world for each row, so counts and recorded events start empty and no row depends
        // on the one before.
        PlayWorld play;
        play.load(3, [&](PlayScene& s) {
            ObjectiveRecord& r = s.record(3);
            // Another open target keeps the level from completing.
            ask(r, Species::buffalo, 5);
            if (c.target > 0) ask(r, c.species, c.target);
        });
        for (int i = 0; i < c.kills; ++i) play.kill(c.kill);
        // The event pairs the species' label with its counter. Comparing whole lists also checks
        // the order and that no kill raised a second event or one for another species.
        std::vector<std::pair<std::string, int>> expected;
        for (int counter : c.counters) {
            expected.emplace_back(std::string(info(c.species).event_label), counter);
        }
        EXPECT_EQ(play.objective_events, expected) << c.kill << " target " << c.target;
        EXPECT_EQ(play.scene.tally->total(c.species), c.counters.back()) << c.kill;
    }
}

// The wording of the line depends on the species, while the numbers are the new count and the
// record's target, or -1 where the record does not ask for that species.
TEST(HuntTally, EachTallyLogsItsCountAndTheCurrentTarget) {
    PlayWorld play;
    host::LogCapture log;
    play.load(3, [](PlayScene& s) {
        auto& r = s.record(3);
        ask(r, Species::deer, 2);
        ask(r, Species::lion, 4);
    });
    play.kill("Gazelle");
    play.kill("LionSV");
    play.kill("Killer_whale");
    play.kill("Lioness");  // not recognised: no count, no event, no line
    EXPECT_TRUE(log.contains("totalwoods----1-----TargetWood----2"));
    EXPECT_TRUE(log.contains("totalst----1-----Targetst----4"));
    // Deer use other words and the lion line ends in its target 4, so this one can only be the
    // whale's, which the record does not ask for.
    EXPECT_TRUE(log.contains("totalst----1-----Targetst-----1"));
    // Four kills but three events: the unrecognised name adds none.
    EXPECT_EQ(play.objective_events.size(), 3u);
    EXPECT_EQ(play.scene.tally->total(Species::lioness), 0);
}

// The panel is filled from the record while the level loads, so everything is arranged in the
// setup callback and no kill is needed. Icons are only switched on for targets; none is switched
// off.
TEST(HuntTally, TheQuestPanelShowsTheRecordsTargetsMessageAndCounts) {
    PlayWorld play;
    play.load(4, [](PlayScene& s) {
        auto& r = s.record(4);
        ask(r, Species::deer, 2);
        ask(r, Species::croco, 1);
        r.panel_slots = {position_of(game::Species::deer), position_of(game::Species::croco),
                         Positions::none, Positions::none, Positions::none};
        r.message = "Hunt 2 deer and a crocodile";
        // Set before the panel is filled, so the crocodile's total must read 1 although nothing
        // was killed: the count is shown as found, not reset.
        s.tally->kill_counts[index_of(Species::croco)] = 1;  // a scene value
        s.icon(Species::zebra).set_active(true);             // not a target: left as it is
    });
    PlayScene& s = play.scene;
    EXPECT_TRUE(s.icon(Species::deer).active_self());
    EXPECT_TRUE(s.icon(Species::croco).active_self());
    EXPECT_TRUE(s.icon(Species::zebra).active_self());
    EXPECT_FALSE(s.icon(Species::lion).active_self());
    EXPECT_EQ(s.target_text(Species::deer).text, "2");
    EXPECT_EQ(s.total_text(Species::deer).text, "0");
    EXPECT_EQ(s.target_text(Species::croco).text, "1");
    EXPECT_EQ(s.total_text(Species::croco).text, "1");
    EXPECT_EQ(s.target_text(Species::lion).text, "");
    EXPECT_EQ(s.objective_text->text, "Hunt 2 deer and a crocodile");
}

// The number of leading filled slots picks the size and position: with two filled, the third slot
// is the first empty one and the height is 130. The width stays 115 while the background grows and
// moves down.
TEST(HuntTally, ThePanelBackgroundFollowsTheFirstEmptySlot) {
    struct Case {
        int filled;
        host::Vec2 size, position;
    };
    const Case cases[] = {
        {1, {115, 100}, {-51.9f, -47.8f}}, {2, {115, 130}, {-51.9f, -63}},
        {3, {115, 170}, {-51.9f, -81}},    {4, {115, 215}, {-51.9f, -104}},
        {5, {115, 260}, {-51.9f, -130}},  // all five: the scene's own layout stays
    };
    const Positions species[] = {position_of(game::Species::deer), position_of(game::Species::lion),
                                 position_of(game::Species::zebra),
                                 position_of(game::Species::hipo),
                                 position_of(game::Species::shark)};
    for (const Case& c : cases) {
        PlayWorld play;
        play.load(8, [&](PlayScene& s) {
            // Slots from c.filled on are not touched, so the rows rely on a record's slots
            // starting out empty.
            for (int k = 0; k < c.filled; ++k) s.record(8).panel_slots[k] = species[k];
        });
        EXPECT_EQ(play.scene.quest_bg->size, c.size) << c.filled;
        EXPECT_EQ(play.scene.quest_bg->anchored_position, c.position) << c.filled;
    }
}

// The walk goes two levels deep under the current level's object, with a different rule at each
// depth, so the scene has a marker on either side of every rule.
TEST(HuntTally, MinimapMarkersOfTheLevelsAnimalsAndTheirChildrenAreSwitchedOn) {
    PlayWorld play;
    struct Animals {
        host::MinimapMarker *gazelle, *rock, *zebra, *calf, *other_level;
    } a{};
    play.load(2, [&](PlayScene& s) {
        // The marker starts disabled, so one found enabled afterwards was switched on by the call
        // under test. The returned pointer stays usable because the scene owns the component.
        auto marker = [&](host::GameObject& parent, const char* name, const char* tag) {
            host::GameObject& o = parent.scene().create_object(name, &parent);
            o.set_tag(tag);
            auto& m = o.add<host::MinimapMarker>();
            m.set_enabled(false);
            return &m;
        };
        a.gazelle = marker(*s.levels[1], "Gazelle", "Flesh");
        a.rock = marker(*s.levels[1], "Rock", "Untagged");
        // Herd has neither tag nor marker, yet its children must still be visited.
        host::GameObject& herd = s.tally_object->scene().create_object("Herd", s.levels[1]);
        a.zebra = marker(herd, "Zebra", "Untagged");
        a.calf = marker(a.zebra->object(), "Calf", "Flesh");
        // A tagged child without a marker: the walk has to pass over it and still reach the
        // others.
        s.tally_object->scene().create_object("LionSV", s.levels[1]).set_tag("Flesh");
        // levels is zero-based, so levels[2] belongs to level 3 while level 2 is loaded. The name
        // and tag match the gazelle above, so only the parent can keep this marker off.
        a.other_level = marker(*s.levels[2], "Gazelle", "Flesh");
    });
    play.scene.tally->Enable_MiniMaps_All_Animals();
    EXPECT_TRUE(a.gazelle->enabled());
    EXPECT_FALSE(a.rock->enabled());  // a direct child needs the tag "Flesh"
    EXPECT_TRUE(a.zebra->enabled());  // a grandchild, whatever its tag
    EXPECT_FALSE(a.calf->enabled());  // deeper ones are not visited
    EXPECT_FALSE(a.other_level->enabled());
}

// Both conditions are needed: each of the last two rows removes just one of them, and the marker
// must stay off.
TEST(HuntTally, TheObjectivesOkShowsTheMarkersWhileTheTallyIsOnAndNamedByTheController) {
    struct Case {
        const char* what;
        bool named, tally_on;
        bool shown;
    };
    const Case cases[] = {
        {"named and on", true, true, true},
        {"not named by the controller", false, true, false},
        {"switched off before the OK", true, false, false},
    };
    for (const Case& c : cases) {
        PlayWorld play;
        host::MinimapMarker* gazelle = nullptr;
        play.load(2, [&](PlayScene& s) {
            host::GameObject& o = s.levels[1]->scene().create_object("Gazelle", s.levels[1]);
            o.set_tag("Flesh");
            gazelle = &o.add<host::MinimapMarker>();
            gazelle->set_enabled(false);
            if (!c.named) s.controller->All_Levels = nullptr;
        });
        // Switched off only after loading, so the tally has already chosen its level and the OK
        // click alone meets it disabled.
        if (!c.tally_on) play.scene.tally->set_enabled(false);
        play.scene.controller->ObjectiveDialogueOk_Button_Click();
        EXPECT_EQ(gazelle->enabled(), c.shown) << c.what;
    }
}

// The match is exact, including case and spaces: "Deer" has sounds but "deer" has none, "lioness"
// has one but "Lioness" has none, and "Zebra " fails on its trailing space. A name may have a
// death sound and no hit sound.
TEST(HuntTally, DeathAndHitSoundsAreChosenByTheWholeName) {
    struct Case {
        const char* name;
        const char* death;  // "" = none
        const char* hit;
    };
    const Case cases[] = {
        {"Deer", "deer_Sound", "Gethit1"},
        {"Gazelle", "deer_Sound", "Gethit1"},
        {"STAG", "Stag_Sound", "Gethit1"},
        {"Giraffe", "Giraffe_Sound", "Gethit1"},
        {"Zebra", "Zebra_Sound", "Gethit2"},
        {"Buffalo", "Buffalo_Sound", ""},
        {"cheetah", "coughr_Sound", ""},
        {"Gorilla", "Bear_Sound", ""},
        {"Lion", "tiger1_Sound", ""},
        {"Tiger", "tiger2_Sound", ""},
        {"lioness", "leoLioness_Sound", ""},
        {"Hyena", "leoLioness_Sound", ""},
        {"Hippo", "EleHipo_Sound", ""},
        {"Elephant", "EleHipo_Sound", ""},
        {"PA_Shark", "SharkSound1", ""},
        {"Killer_whale", "SharkSound2", ""},
        {"croco", "CrocoSound", ""},
        {"comp", "dinoSound", ""},
        {"car", "carSound", ""},
        {"Comp", "", ""},
        {"crocodile", "", ""},
        {"deer", "", ""},
        {"Lioness", "", ""},
        {"Zebra ", "", ""},
    };
    PlayWorld play;
    play.load(1, [](PlayScene& s) {
        HuntTally& t = *s.tally;
        const std::pair<host::SoundClip*, const char*> clips[] = {
            {t.clip("deer_Sound"), "deer_Sound"},
            {t.clip("Bear_Sound"), "Bear_Sound"},
            {t.clip("Stag_Sound"), "Stag_Sound"},
            {t.clip("Zebra_Sound"), "Zebra_Sound"},
            {t.clip("Elephant_Sound"), "Elephant_Sound"},
            {t.clip("Buffalo_Sound"), "Buffalo_Sound"},
            {t.clip("leoLioness_Sound"), "leoLioness_Sound"},
            {t.clip("Hipo_Sound"), "Hipo_Sound"},
            {t.clip("coughr_Sound"), "coughr_Sound"},
            {t.clip("tiger1_Sound"), "tiger1_Sound"},
            {t.clip("tiger2_Sound"), "tiger2_Sound"},
            {t.clip("Giraffe_Sound"), "Giraffe_Sound"},
            {t.clip("EleHipo_Sound"), "EleHipo_Sound"},
            {t.clip("SharkSound1"), "SharkSound1"},
            {t.clip("SharkSound2"), "SharkSound2"},
            {t.clip("CrocoSound"), "CrocoSound"},
            {t.clip("dinoSound"), "dinoSound"},
            {t.clip("carSound"), "carSound"},
            {t.clip("Gethit1"), "Gethit1"},
            {t.clip("Gethit2"), "Gethit2"},
        };
        // Each clip is named after the key that finds it, so the journal tells which one was
        // played. Elephant_Sound and Hipo_Sound are filled too although no row expects them: using
        // one in place of EleHipo_Sound would show.
        for (auto& [clip, name] : clips) *clip = host::SoundClip(name);
    });
    HuntTally& tally = *play.scene.tally;
    for (const Case& c : cases) {
        // Cleared before each call, so the journal holds only what that call played.
        host::sound_journal().clear();
        tally.Play_DeathSound(c.name);
        // An empty expectation becomes an empty list, so these rows check that nothing at all was
        // played, not merely that a sound is absent.
        const auto death = std::string(c.death).empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.death};
        EXPECT_EQ(host::sound_journal().played, death) << "death " << c.name;
        host::sound_journal().clear();
        tally.Play_Get_HitSound(c.name);
        const auto hit = std::string(c.hit).empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{c.hit};
        EXPECT_EQ(host::sound_journal().played, hit) << "hit " << c.name;
    }
    host::LogCapture log;
    tally.Play_DeathSound("Lion");
    tally.Play_DeathSound("Tiger");
    // The capture starts after the table has run, and the whole list is compared, so these two
    // calls must log one line each. "Lion" is logged as LionSV, not by the name passed in.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"LionSV----", "tiger----"}));
}

// The speed passed in is positive both ways; the reverse fade negates it and starts the clip at
// time 1, its end.
TEST(HuntTally, TheFadePlaysForwardsFromItsStartAndBackwardsFromItsEnd) {
    PlayWorld play;
    play.load(1);
    HuntTally& tally = *play.scene.tally;
    host::ClipPlayer& fade = *play.scene.tally_fade;

    tally.FadeAnimReverse(2);
    EXPECT_TRUE(fade.object().active_self());
    EXPECT_TRUE(fade.is_playing());
    EXPECT_FLOAT_EQ(fade.clip("fadeAnimation")->speed, -2);
    EXPECT_FLOAT_EQ(fade.clip("fadeAnimation")->time, 1);
    play.run(0.25);
    // A quarter of a second at speed -2 takes 0.5 off the starting time of 1; the next quarter
    // reaches 0, where playing stops.
    EXPECT_FLOAT_EQ(fade.clip("fadeAnimation")->time, 0.5f);
    play.run(0.25);
    EXPECT_FALSE(fade.is_playing());

    tally.FadeAnim(1.5f);
    EXPECT_FLOAT_EQ(fade.clip("fadeAnimation")->speed, 1.5f);
    EXPECT_FLOAT_EQ(fade.clip("fadeAnimation")->time, 0);
    play.run(0.25);
    // Forwards from 0, a quarter of a second at speed 1.5 gives 0.375, so neither the earlier
    // speed nor its direction carries over.
    EXPECT_FLOAT_EQ(fade.clip("fadeAnimation")->time, 0.375f);
}

}  // namespace
