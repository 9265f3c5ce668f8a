// The game played by hand, as a person at the window would: the pointer presses what is drawn
// where it is drawn (the screens' layout), keys and the mouse go through the controls, a pad
// made with SDL's virtual joystick comes and goes. Each frame: events, the controls feed, the
// world steps.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/replay/recorder.h"
#include "app/replay/replayer.h"
#include "frontend/LevelGrid.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_player.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "objectives/HuntTally.h"
#include "play/PlayController.h"
#include "window/controls/controls.h"
#include "window/controls/pointer_press.h"
#include "window/controls/screen/hit_test.h"
#include "window/controls/sdl_events.h"
#include "window/screens/layout.h"

namespace {

using namespace frontend;

constexpr float kWidth = 1280, kHeight = 720;

class PlayByHand : public testing::Test {
protected:
    PlayByHand() {
        world.set_prefs(&store);
        host::SceneFiles(host::SceneFiles::default_folder()).install(world);
    }

    void frame() {
        controls.before_frame(world);
        world.step();
    }
    void run_for(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
    }
    // Runs until `done` or `seconds` of frames have passed.
    bool run_until(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // Where the screens draw `button`; the test fails when they do not draw it.
    host::Vec2 drawn_at(const host::Button& button) {
        const window::Layout layout(kWidth, kHeight);
        for (const auto& root : world.scene().roots()) {
            if (!root->active_self()) continue;
            for (const window::PlacedWidget& w : layout.place(*root)) {
                if (w.object == &button.object()) return w.rect.centre();
            }
        }
        ADD_FAILURE() << button.object().path() << " is not drawn";
        return {-100, -100};
    }
    // A click where the button is drawn: what is under the pointer is pressed and let go.
    void click(const host::Button* button) {
        ASSERT_NE(button, nullptr);
        const host::Vec2 at = drawn_at(*button);
        const Target under = hit_test(world, kWidth, kHeight, at);
        ASSERT_EQ(under.control, button) << button->object().path() << " is covered";
        PointerPress pointer;
        pointer.down(under, at);
        pointer.up(hit_test(world, kWidth, kHeight, at));
        frame();
    }
    host::Button* button_calling(std::string_view op) {
        for (host::Button* b : world.scene().find_all<host::Button>()) {
            for (const auto* list : {&b->on_press, &b->on_release, &b->on_click}) {
                for (const host::Binding& binding : *list) {
                    if (binding.op && binding.op->name == op && b->accepts_input()) return b;
                }
            }
        }
        return nullptr;
    }

    host::MemoryPrefs store;
    host::World world;
    Controls controls;
};

TEST_F(PlayByHand, FromBootIntoLevelOneAndAGazelleShot) {
    ASSERT_TRUE(world.load_scene_now("Boot"));
    ASSERT_TRUE(run_until([&] { return world.scene().name() == "Home"; }, 5));
    frame();
    click(button_calling("PlayButton_OnClickListener"));
    ASSERT_TRUE(run_until([&] { return world.scene().name() == "LevelSelection2"; }, 2));
    frame();
    const auto* grid = world.scene().find_first<LevelGrid>();
    ASSERT_NE(grid, nullptr);
    click(grid->Buttons[0]->get<host::Button>());
    ASSERT_TRUE(run_until([&] { return world.scene().name() == "CarChooseScene"; }, 2));
    frame();
    // The M19, next after the knife, bought with the starting coins.
    click(button_calling("SelectNext"));
    run_for(0.2);
    if (host::Button* unlock = button_calling("Unlock_Button")) click(unlock);
    run_for(0.2);
    click(button_calling("PlayBtn"));
    ASSERT_TRUE(run_until([&] { return world.scene().name() == "GamePlay"; }, 2));
    frame();
    EXPECT_EQ(store.get_string("SelectedCArs"), "M19");
    EXPECT_FALSE(controls.pointer_captured()) << "the briefing frees the pointer";
    click(button_calling("Toturial_Ok_Butten"));
    ASSERT_TRUE(run_until([&] { return button_calling("ObjectiveDialogueOk_Button_Click"); }, 10))
        << "the briefing's OK never became usable";
    click(button_calling("ObjectiveDialogueOk_Button_Click"));
    frame();
    ASSERT_TRUE(controls.pointer_captured()) << "play captures the pointer";

    // Look away and back with the mouse: the gazelle of level 1 is straight ahead. The kit turns
    // by what the game's input holds at its own update, which comes before the input's: a frame
    // later.
    const auto* player = world.scene().find_first<host::fps::Player>();
    ASSERT_NE(player, nullptr);
    const host::Vec3 ahead = player->transform().forward();
    controls.handle(MouseMotion{20, 0});
    frame();
    frame();
    EXPECT_LT(glm::dot(player->transform().forward(), ahead), 0.9995f) << "the mouse turns";
    controls.handle(MouseMotion{-20, 0});
    frame();
    frame();
    EXPECT_GT(glm::dot(player->transform().forward(), ahead), 0.99999f) << "and turns back";

    const auto* tally = world.scene().find_first<HuntTally>();
    ASSERT_NE(tally, nullptr);
    // The M19 takes half a gazelle a shot: two clicks of the left button.
    for (int shot = 0; shot < 2; ++shot) {
        controls.handle(MouseButtonEvent{MouseButton::left, true});
        frame();
        controls.handle(MouseButtonEvent{MouseButton::left, false});
        run_for(0.6);
    }
    EXPECT_EQ(tally->total(game::Species::deer), 1) << "the tally counts the gazelle";

    // Esc pauses: the countdown holds, the pointer is free; Esc again resumes.
    const host::Text* countdown = world.scene().find("Countdown")->get<host::Text>();
    controls.handle(KeyEvent{Key::escape, true});
    controls.handle(KeyEvent{Key::escape, false});
    run_for(0.1);
    EXPECT_EQ(world.time().time_scale, 0.f);
    EXPECT_FALSE(controls.pointer_captured());
    const std::string held = countdown->text;
    run_for(2);
    EXPECT_EQ(countdown->text, held) << "the countdown holds while paused";
    controls.handle(KeyEvent{Key::escape, true});
    controls.handle(KeyEvent{Key::escape, false});
    run_for(2.1);
    EXPECT_NE(countdown->text, held) << "and runs on after";
}

TEST_F(PlayByHand, AVirtualPadComesMovesThePlayerAndGoes) {
    store.set_int("Level", 1);
    store.set_int("unlocking_no_pref", 1);
    store.set_int("tutorial_first", 1);
    store.set_string("SelectedCArs", "M19");
    ASSERT_TRUE(world.load_scene_now("GamePlay"));
    ASSERT_TRUE(run_until([&] { return button_calling("ObjectiveDialogueOk_Button_Click"); }, 10));
    click(button_calling("ObjectiveDialogueOk_Button_Click"));

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // A full pad, and one with only a stick and a button: each works with what it has.
    for (const auto& [axes, buttons] :
         {std::pair{int{SDL_CONTROLLER_AXIS_MAX}, int{SDL_CONTROLLER_BUTTON_MAX}},
          std::pair{2, 1}}) {
        Pads pads;
        ASSERT_TRUE(pads.start());
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr);
        auto pump = [&] {
            SDL_JoystickUpdate();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                pads.on_event(e);
                if (auto c = control_event(e)) controls.handle(*c);
            }
        };
        pump();
        EXPECT_EQ(pads.open(), 1u) << "plugged in while playing, " << axes << " axes";

        const auto* player = world.scene().find_first<host::fps::Player>();
        ASSERT_NE(player, nullptr);
        const host::Vec3 from = player->transform().position();
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
        for (int i = 0; i < 60; ++i) {
            pump();
            frame();
        }
        const host::Vec3 moved = player->transform().position();
        EXPECT_GT(glm::length(moved - from), 1.f) << "the left stick walks, " << axes << " axes";
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
        pump();
        frame();

        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(index);
        pump();
        EXPECT_EQ(pads.open(), 0u) << "unplugged while playing";
        EXPECT_TRUE(controls.pads().empty());
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

namespace {

// A driver that only passes the frames on: the test feeds between them by hand.
struct ByHand final : app::FrameDriver {
    void before_frame(host::World&) override {}
    bool after_frame(host::World&) override { return true; }
};

TEST(PlayByHandRecorded, APersonsClicksReplayToTheSameEnd) {
    host::MemoryPrefs store;
    ByHand hand;
    app::replay::Record start;
    start.store = store.values();
    app::replay::Recorder recorder(hand, start);
    std::unique_ptr<host::World> world = app::fresh_world(host::SceneFiles::default_folder(), 1);
    world->set_prefs(&store);
    ASSERT_TRUE(world->load_scene_now("Boot"));
    Controls controls;
    auto frame = [&] {
        recorder.before_frame(*world);
        controls.before_frame(*world);
        world->step();
        recorder.after_frame(*world);
    };
    auto click_op = [&](std::string_view op) {
        for (host::Button* b : world->scene().find_all<host::Button>()) {
            for (const host::Binding& binding : b->on_click) {
                if (!binding.op || binding.op->name != op || !b->accepts_input()) continue;
                PointerPress pointer;
                pointer.down(Target{b}, {0, 0});
                pointer.up(Target{b});
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < 200 && world->scene().name() != "Home"; ++i) frame();
    frame();
    ASSERT_TRUE(click_op("PlayButton_OnClickListener"));
    for (int i = 0; i < 60; ++i) frame();
    controls.handle(KeyEvent{Key::f1, true});  // the front end's own: not the game's input
    frame();
    ASSERT_EQ(world->scene().name(), "LevelSelection2");
    const app::replay::Record record = recorder.finish(store.values());
    world.reset();
    ASSERT_GT(record.frames.size(), 200u);

    host::MemoryPrefs replayed(record.store);
    app::replay::Replayer replayer(record);
    world = app::fresh_world(host::SceneFiles::default_folder(), 1);
    world->set_prefs(&replayed);
    ASSERT_TRUE(world->load_scene_now("Boot"));
    do {
        replayer.before_frame(*world);
        world->step(replayer.next_frame());
    } while (replayer.after_frame(*world));
    EXPECT_EQ(replayer.failure(), "");
    EXPECT_EQ(world->scene().name(), "LevelSelection2");
    EXPECT_EQ(
        app::replay::compare_outcomes(
            record.end, replayer.witness().outcome(replayer.frames_played(), replayed.values())),
        "");
}

}  // namespace
