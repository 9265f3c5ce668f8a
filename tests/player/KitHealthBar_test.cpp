// The play scene's health bar: mirroring the kit's hit points downward, the
// character's bites, the pick-up button and the kit's death.
#include "player/KitHealthBar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/core/log.h"
#include "host/kits/fps_pickup.h"
#include "support/play_controller_probe.h"
#include "support/play_world.h"

namespace {

// Builds a small play scene in which the kit player and KitHealthBar point at each other, then
// drives hit points from both sides. Bites enter through Normal_Health_Dec and are written back to
// the kit, while kit damage enters through apply_damage and comes out on the slider. The two paths
// end differently: bites reach the controller's character_death, the kit's own death its
// level_failed. Each test calls build first, because the pointers are null until then.
class FpsPlayerHealth : public test_support::PlayWorld {
protected:
    void build(float hit_points, bool with_controller = true) {
        auto& manager = make("LevelManager");
        // The controller goes on the same object as the health bar, where the bar looks for it at
        // start.
        if (with_controller) controller = &manager.add<test_support::PlayControllerProbe>();
        health = &manager.add<KitHealthBar>();
        auto& player_object = make("FPS Player");
        kit = &player_object.add<host::fps::Player>();
        kit->hit_points = hit_points;
        // The maximum stays at 100 or more, so with 80 hit points a bar maximum of 80 can come
        // from the current hit points alone.
        kit->maximum_hit_points = std::max(100.f, hit_points);
        kit->health = health;
        bar = &make("Bar").add<host::Slider>();
        button = &make("PickUp");
        button->set_active(false);
        auto& red = make("RedBg");
        flash = &red.add<host::ClipPlayer>();
        flash->clip_names = {"flash"};
        flash->default_clip = "flash";
        // The flash object starts switched off, so a bite has to activate it before the clip can
        // be seen.
        red.set_active(false);
        health->Hslider = bar;
        health->PickUpBtn_ = button;
        health->fps_ = kit;
        health->Red_bg = flash;
        // The first step runs the start code that sizes the bar and finds the controller, so the
        // links above must be in place by now.
        world.step();
    }
    // Counts plays in the clip player's history, so repeated flashes add up even when no frame
    // runs between them.
    int flashes() const {
        return static_cast<int>(std::count(flash->history().begin(), flash->history().end(),
                                           std::string("play flash")));
    }

    test_support::PlayControllerProbe* controller = nullptr;
    KitHealthBar* health = nullptr;
    host::fps::Player* kit = nullptr;
    host::Slider* bar = nullptr;
    host::GameObject* button = nullptr;
    host::ClipPlayer* flash = nullptr;
};

TEST_F(FpsPlayerHealth, StartSetsTheBarFromTheKitsHitPointsAndFindsTheController) {
    build(80);
    EXPECT_FLOAT_EQ(bar->max(), 80);
    EXPECT_FLOAT_EQ(bar->value(), 80);
    EXPECT_FLOAT_EQ(health->HitVal(), 80);
    EXPECT_EQ(health->Controller(), controller);
}

TEST_F(FpsPlayerHealth, CharacterBitesReachCharacterDeathOnTheTenthCall) {
    struct Case {
        float hit_points;
        float final_value;  // hit_val and the kit's hit points after the tenth bite
    };
    // A bite takes 10. From 100 the tenth lands on 0; from 95 nine bites leave 5 and the tenth
    // goes to -5, so the stored value is not clamped although the slider stops at its minimum.
    for (const Case& c : {Case{100, 0}, Case{95, -5}}) {
        SCOPED_TRACE(c.hit_points);
        // Building again in the same world adds a fresh set of objects and repoints the fields, so
        // the counters and the flash history start from zero for the second case.
        build(c.hit_points);
        for (int bite = 1; bite <= 9; ++bite) health->Normal_Health_Dec();
        EXPECT_EQ(controller->character_death, 0);
        health->Normal_Health_Dec();
        EXPECT_EQ(controller->character_death, 1);
        EXPECT_FLOAT_EQ(health->HitVal(), c.final_value);
        EXPECT_FLOAT_EQ(kit->hit_points, c.final_value);
        EXPECT_FLOAT_EQ(bar->value(), bar->min());
        EXPECT_FALSE(kit->dead()) << "the kit's own death handling is not involved";
        EXPECT_EQ(flashes(), 10) << "the fatal bite flashes too";
        EXPECT_TRUE(flash->object().active_self());

        // An eleventh bite is ignored entirely: no second death call, no change of value and no
        // flash.
        health->Normal_Health_Dec();
        EXPECT_EQ(controller->character_death, 1);
        EXPECT_FLOAT_EQ(health->HitVal(), c.final_value);
        EXPECT_EQ(flashes(), 10);
        EXPECT_EQ(controller->level_failed, 0);
    }
}

TEST_F(FpsPlayerHealth, ABarAtExactlyHalfIgnoresABite) {
    build(100);
    // This is half a point on a bar that runs to 100, not half of the bar. The hit points are
    // still 100, so the bite is refused on the slider's value, not on the stored one.
    bar->set_value(0.5f);
    health->Normal_Health_Dec();
    EXPECT_FLOAT_EQ(health->HitVal(), 100);
    EXPECT_FLOAT_EQ(kit->hit_points, 100);
    EXPECT_EQ(flashes(), 0);
}

TEST_F(FpsPlayerHealth, TheBarFollowsKitDamageDownwardAndIgnoresHealing) {
    build(100);
    struct Step {
        float damage, heal;  // applied in that order through the kit
        float shown;
    };
    // The bar takes a kit value only when it is lower than what it shows. After 60 damage it shows
    // 40; healing to 60 leaves it there, 5 damage brings the kit to 55 and still changes nothing,
    // and 25 more reaches 30, which it follows. No frame runs in between, so the update happens
    // inside the kit's call.
    for (const Step& s : {Step{60, 0, 40}, Step{0, 20, 40}, Step{5, 0, 40}, Step{25, 0, 30}}) {
        if (s.damage > 0) kit->apply_damage(s.damage, nullptr, true);
        if (s.heal > 0) kit->heal(s.heal);
        EXPECT_FLOAT_EQ(bar->value(), s.shown) << "kit at " << kit->hit_points;
    }
    EXPECT_FLOAT_EQ(kit->hit_points, 30);
}

TEST_F(FpsPlayerHealth, ThePickUpButtonFollowsTheCall) {
    build(100);
    health->PickUpBtn(true);
    EXPECT_TRUE(button->active_self());
    health->PickUpBtn(false);
    EXPECT_FALSE(button->active_self());
}

TEST_F(FpsPlayerHealth, TheKitsDeathEndsInOneLevelFailed) {
    build(100);
    // The hit leaves 0.5 hit points, which the kit already counts as dead.
    kit->apply_damage(99.5f, nullptr, true);
    EXPECT_EQ(controller->level_failed, 1);
    EXPECT_TRUE(kit->dead());
    host::send_message(kit->object(), "Die");
    kit->apply_damage(10, nullptr, true);
    EXPECT_EQ(controller->level_failed, 1) << "the kit's death handling runs once";
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST_F(FpsPlayerHealth, TheDieMessageRunsTheKitsDeathHandling) {
    build(100);
    EXPECT_EQ(host::send_message(kit->object(), "Die"), 1);
    EXPECT_EQ(controller->level_failed, 1);
    EXPECT_TRUE(kit->restarting());
}

TEST_F(FpsPlayerHealth, WithoutAControllerTheBitesStillCountAndDeathIsLogged) {
    build(10, false);
    EXPECT_EQ(health->Controller(), nullptr);
    host::LogCapture log;
    health->Normal_Health_Dec();
    EXPECT_FLOAT_EQ(health->HitVal(), 0);
    EXPECT_EQ(flashes(), 1);
    EXPECT_TRUE(log.contains("carries no GameController"));
    // With no controller to inform, this call has only to return normally.
    health->SendFailInfo();
}

TEST_F(FpsPlayerHealth, TheKitShowsThePickUpButtonWhileAPickUpIsUnderItsCrosshair) {
    build(100);
    auto& item = make("Ammo");
    item.add<host::fps::Pickup>().hit_points = 10;
    // The item lies straight ahead of the player at eye height, 1.5 away and within reach; at 5,
    // further down, it is out of reach and the button goes off again.
    item.transform().set_position({0, kit->eye_height, 1.5f});
    world.step();
    EXPECT_TRUE(kit->use_crosshair());
    EXPECT_TRUE(button->active_self());
    item.transform().set_position({0, kit->eye_height, 5});
    world.step();
    EXPECT_FALSE(kit->use_crosshair());
    EXPECT_FALSE(button->active_self());
}

}  // namespace
