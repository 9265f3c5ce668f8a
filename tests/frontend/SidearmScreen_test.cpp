// The alternative selection list and its lock dialogues.
#include "frontend/SidearmScreen.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace {

// Opens a list of three entries with the first one shown, then steps, locks and plays through the
// list's own button handlers. The active entry is the current choice, so the tests read it back
// from the scene objects. The world is paused before the scene opens, and the list must restore
// normal speed or its delayed scene change would never come due.
struct Entries : support::Screen {
    Entries() {
        world.set_time_scale(0);
        open("Levels", [this](host::Scene& s) {
            list = &s.create_object("List").add<SidearmScreen>();
            for (const char* name : {"Comp", "Carotourus", "Raptor"}) {
                host::GameObject& entry = s.create_object(name);
                // The list is still empty when the first entry is made, so that entry alone starts
                // active.
                entry.set_active(list->entries.empty());
                list->entries.emplace_back(entry);
            }
            list->Loading_image = loading = &hidden(s, "Loading");
            list->first_lock_dialogue = first = &hidden(s, "Dialogue 1");
            list->second_lock_dialogue = second = &hidden(s, "Dialogue 2");
            list->LockDialogues_Btn = lock_button = &s.create_object("Lock button");
        });
        world.step();
    }
    // Returns the active names in list order. An empty result means that no entry is shown, as
    // happens after a play press.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& entry : list->entries) {
            if (entry->active_self()) out.push_back(entry->name());
        }
        return out;
    }
    SidearmScreen* list = nullptr;
    host::GameObject *loading = nullptr, *first = nullptr, *second = nullptr,
                     *lock_button = nullptr;
};

using Names = std::vector<std::string>;

TEST(SidearmScreen, RunsAtNormalSpeed) {
    Entries e;
    EXPECT_FLOAT_EQ(e.world.time().time_scale, 1);
}

TEST(SidearmScreen, SteppingForwardWrapsAndHidesTheDialogues) {
    Entries e;
    host::LogCapture log;
    // Opened by hand so that the step has something to close.
    e.first->set_active(true);
    e.list->Next_SwitchCar();
    EXPECT_EQ(e.shown(), Names{"Carotourus"});
    EXPECT_FALSE(e.first->active_self());
    EXPECT_FALSE(e.lock_button->active_self());
    e.list->Next_SwitchCar();
    // The third step goes from index 2 back to index 0. The log names the entry arrived at, not
    // the one left.
    e.list->Next_SwitchCar();
    EXPECT_EQ(e.shown(), Names{"Comp"});
    EXPECT_EQ(log.lines(), (Names{"naaaaaaCarotourus", "naaaaaaRaptor", "naaaaaaComp"}));
}

TEST(SidearmScreen, SteppingBackAtTheFirstEntryLeavesAnOpenDialogueOpen) {
    Entries e;
    e.list->Cancel_Btn();  // shows both lock dialogues
    EXPECT_TRUE(e.first->active_self());
    EXPECT_TRUE(e.second->active_self());
    // At index 0 stepping back does not wrap and returns before it touches the dialogues, so both
    // stay open.
    e.list->Previous_SwitchCar();
    EXPECT_TRUE(e.first->active_self());
    EXPECT_TRUE(e.second->active_self());
    EXPECT_EQ(e.shown(), Names{"Comp"});

    e.list->Next_SwitchCar();
    e.list->Next_SwitchCar();
    e.list->Cancel_Btn();
    // Created after the forward steps so that their log lines are not captured. The 1 at the end
    // of the logged text is the new index, 2 - 1.
    host::LogCapture log;
    e.list->Previous_SwitchCar();
    EXPECT_EQ(e.shown(), Names{"Carotourus"});
    EXPECT_FALSE(e.first->active_self());
    EXPECT_FALSE(e.second->active_self());
    EXPECT_EQ(log.lines(), Names{"jhghjk1"});
}

TEST(SidearmScreen, TheLockDialoguesShowForEntriesOneAndTwoWhileUnmarked) {
    struct Case {
        int steps;
        const char* comp_mark;
        const char* carotourus_mark;
        bool first, second;
    };
    // The entry at index 1 looks at Comp_Lock and accepts exactly "Comp_Azad"; the entry at index
    // 2 looks at Carotourus_Lock and accepts exactly "carotourus_azad", in lower case. The key is
    // therefore named after the entry before the shown one, and the two marks differ in case.
    // Index 0 has no lock.
    const Case cases[] = {
        {0, "", "", false, false},
        {1, "", "", true, false},
        {2, "", "", false, true},
        {1, "Comp_Azad", "", false, false},
        {1, "comp_azad", "", true, false},
        {2, "", "carotourus_azad", false, false},
        {2, "Comp_Azad", "Carotourus_Azad", false, true},
    };
    for (const Case& c : cases) {
        Entries e;
        // Written after the start, so the marks must be read when the lock button is pressed.
        e.prefs.set_string("Comp_Lock", c.comp_mark);
        e.prefs.set_string("Carotourus_Lock", c.carotourus_mark);
        for (int i = 0; i < c.steps; ++i) e.list->Next_SwitchCar();
        e.list->LockDialogue_Btn();
        EXPECT_EQ(e.first->active_self(), c.first) << c.steps << c.comp_mark;
        EXPECT_EQ(e.second->active_self(), c.second) << c.steps << c.carotourus_mark;
    }
}

TEST(SidearmScreen, PlaySavesTheShownEntryAndLoadsTheLevelGridHalfASecondLater) {
    Entries e;
    e.list->Next_SwitchCar();
    e.list->Play_Btn_Selection();
    EXPECT_EQ(e.prefs.durable.get_string("SelectedCArs"), "Carotourus");
    // The entry is hidden at the press, so its name has to be saved before that or there is no
    // shown entry left to save.
    EXPECT_EQ(e.shown(), Names{});
    EXPECT_TRUE(e.loading->active_self());
    // 31 frames are 0.484 s; the 32nd reaches 0.5 s and loads the grid.
    e.world.step_frames(31);
    EXPECT_EQ(e.scene(), "Levels");
    e.world.step();
    EXPECT_EQ(e.scene(), "LevelSelection2");
}

// Neither mode button has the half-second delay of the play button: one step after the press the
// new scene is there.
TEST(SidearmScreen, TheModeButtonsLoadTheirScenes) {
    Entries free_mode;
    free_mode.list->Goes_Free_Mode();
    EXPECT_TRUE(free_mode.loading->active_self());
    free_mode.world.step();
    EXPECT_EQ(free_mode.scene(), "FreeMode");

    Entries career;
    career.list->Goes_Career_Mode();
    career.world.step();
    EXPECT_EQ(career.scene(), "SceneChooseScreen");
}

}  // namespace
