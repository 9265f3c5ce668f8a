// The objective typewriter: pace, the OK button, the typing sound, 16-bit
// text units, and an empty objective.
#include "effects/DialogueTyper.h"

#include <gtest/gtest.h>

#include "effects/text_units.h"
#include "host/audio/audio.h"
#include "host/core/world.h"
#include "play/PlayController.h"

namespace {

// Drives the typewriter through a real scene on a 10 ms clock and checks what the player would see
// at chosen times. The scene starts with the dialogue hidden; show fills in the text, activates
// the dialogue and records the time of the first character, and run_until counts from that moment.
// The typer reads its text from the widget it types on and reaches the OK button through the
// controller, so both links must be set before the dialogue is shown. The last test needs no scene
// and covers the text conversion alone.
class Typing : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.01f;

    Typing() : world(host::WorldConfig{kFrame, 0.02f, 1}) {
        world.register_scene("S", [](host::Scene&, std::string&) { return true; });
        world.load_scene_now("S");
        host::Scene& scene = world.scene();
        controller = &scene.create_object("LevelManager").add<PlayController>();
        ok = &scene.create_object("Ok").add<host::Button>();
        // Starts out disabled, so a later true can come only from the typer finishing.
        ok->interactable = false;
        controller->ObjectiveDialogue_Ok_Btn = ok;
        dialogue = &scene.create_object("Dialogue");
        // Hidden before the typer and the sound are added, so neither starts until show activates
        // the dialogue.
        dialogue->set_active(false);
        host::GameObject& shown = scene.create_object("Text", dialogue);
        display = &shown.add<host::Text>();
        typer = &shown.add<DialogueTyper>();
        typer->source_text = display;
        typer->play_controller = controller;
        sound = &shown.add<host::SoundSource>();
        sound->clip = host::SoundClip("typing");
        // A looping clip does not run out by itself, so a silent source later means that the typer
        // stopped it.
        sound->loop = true;
        sound->play_on_start = true;
    }
    // Shows the dialogue with this text; the typer starts in the next frame.
    void show(const std::string& objective) {
        // The text must be in place before the dialogue is activated, because the typer takes it
        // over in its first frame and then cuts the widget back to one character.
        display->text = objective;
        dialogue->set_active(true);
        world.step();
        start = world.time().time;
    }
    // The margin of 1e-6 absorbs the rounding of summed 0.01f steps. Without it a sum just short
    // of the target would cost one more frame, enough to spoil the checks one frame before a
    // change.
    void run_until(double since_start) {
        while (world.time().time < start + since_start - 1e-6) world.step();
    }

    host::World world;
    PlayController* controller = nullptr;
    host::Button* ok = nullptr;
    host::GameObject* dialogue = nullptr;
    host::Text* display = nullptr;
    DialogueTyper* typer = nullptr;
    host::SoundSource* sound = nullptr;
    double start = 0;
};

// Character n appears 0.04 * (n - 1) s after the start: the 49th at 1.92 s, the 50th at 1.96 s.
// The button waits one more interval after the last character, 50 * 0.04 = 2 s.
TEST_F(Typing, FiftyCharactersEnableTheOkButtonAtTwoSeconds) {
    const std::string objective(50, 'x');
    show(objective);
    EXPECT_EQ(display->text, "x");
    EXPECT_EQ(typer->words_, objective);
    run_until(1.95);
    EXPECT_EQ(display->text.size(), 49u);
    run_until(1.96);
    EXPECT_EQ(display->text, objective);
    run_until(1.99);
    EXPECT_FALSE(ok->interactable);
    EXPECT_TRUE(sound->is_playing());
    run_until(2.0);
    EXPECT_TRUE(ok->interactable);
    EXPECT_FALSE(sound->is_playing());
    EXPECT_EQ(sound->history().back(), "stop");
}

TEST_F(Typing, APauseHoldsTheTyping) {
    show("Hunt");
    world.set_time_scale(0);
    world.step_frames(500);
    EXPECT_EQ(display->text, "H");
    world.set_time_scale(1);
    // Four units take 4 * 0.04 = 0.16 s, which is 16 frames. The 500 paused frames count for
    // nothing.
    world.step_frames(16);
    EXPECT_EQ(display->text, "Hunt");
    EXPECT_TRUE(ok->interactable);
}

TEST_F(Typing, HidingTheDialogueStopsTypingForGood) {
    show("Hunt three lions");
    // At 0.10 s the characters due at 0, 0.04 and 0.08 s are shown. Showing the dialogue again
    // does not resume the run, so the text stays at "Hun" and the button stays disabled.
    world.step_frames(10);
    dialogue->set_active(false);
    dialogue->set_active(true);
    world.step_frames(100);
    EXPECT_EQ(display->text, "Hun");
    EXPECT_FALSE(ok->interactable);
}

TEST_F(Typing, ATextWidgetRemovedWhileTypingIsLeftAloneAndTheOkButtonStillOpens) {
    show("Hunt");
    world.destroy(*display);
    world.step();
    // A widget made after the removal is not the one being typed on.
    host::Text& other = world.scene().create_object("Other").add<host::Text>();
    // Four units end at 0.16 s with or without a widget, so the typer keeps its pace after the
    // removal and still finishes.
    run_until(0.16);
    EXPECT_EQ(other.text, "");
    EXPECT_TRUE(ok->interactable);
    EXPECT_FALSE(sound->is_playing());
}

TEST_F(Typing, AnEmptyObjectiveEnablesTheOkButtonOneFrameLater) {
    show("");
    EXPECT_FALSE(ok->interactable)
        << "the typing sound started with the dialogue must be playing first";
    // With no units there is no 0.04 s interval to wait for, and a single 0.01 s frame is enough.
    world.step();
    EXPECT_TRUE(ok->interactable);
    EXPECT_FALSE(sound->is_playing());
}

// The units fall due at 0, 0.04, 0.08 and 0.12 s and the button at 0.16 s. Counting bytes would
// give seven intervals, counting characters three.
TEST_F(Typing, TypingCountsSixteenBitUnits) {
    // "é" is one unit (two bytes), the elk emoji two units (four bytes).
    const std::string objective =
        "\xC3\xA9"
        "a\xF0\x9F\xA6\x8C";
    show(objective);
    EXPECT_EQ(display->text, "\xC3\xA9");
    run_until(0.04);
    EXPECT_EQ(display->text,
              "\xC3\xA9"
              "a");
    run_until(0.08);  // half of the emoji: not shown yet
    EXPECT_EQ(display->text,
              "\xC3\xA9"
              "a");
    run_until(0.12);
    EXPECT_EQ(display->text, objective);
    EXPECT_FALSE(ok->interactable);
    run_until(0.16);
    EXPECT_TRUE(ok->interactable);
}

TEST(TextUnits, ConvertBetweenUtf8AndSixteenBitUnits) {
    struct Case {
        std::string utf8;
        std::size_t units;
        std::string back;
    };
    // Malformed input becomes one replacement character per bad byte, so the two overlong bytes
    // give two units and the three surrogate bytes give three. The result converts back to valid
    // text but not to the original bytes.
    const Case cases[] = {
        {"Deer", 4, "Deer"},
        {"\xC3\xA9", 1, "\xC3\xA9"},
        {"\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
        {"\xF0\x9F\xA6\x8C", 2, "\xF0\x9F\xA6\x8C"},
        {"a\xFFz", 3, "a\xEF\xBF\xBDz"},                              // a stray byte
        {"\xC3", 1, "\xEF\xBF\xBD"},                                  // cut short
        {"\xC0\x80", 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const Case& c : cases) {
        const std::u16string units = text_units::to_utf16(c.utf8);
        EXPECT_EQ(units.size(), c.units) << c.utf8;
        EXPECT_EQ(text_units::to_utf8(units), c.back) << c.utf8;
    }
    // A first half at the end is left out, not replaced, unlike a malformed byte in the other
    // direction.
    EXPECT_EQ(text_units::to_utf8(u"a\xD83E"), "a");  // half a pair waits for its second unit
}

}  // namespace
