/*
 * Counts a level's time down and ends the level at zero. Start picks the minutes and resets the
 * stored outcome; each frame then borrows from seconds and minutes when the sub-second counter has
 * run out, redraws the text and tests for the end. The outcome is saved before the controller is
 * told, so it is stored even with no controller set.
 */
#include "play/LevelCountdown.h"

#include "game/play_hub.h"
#include "game/prefs_keys.h"
#include "host/core/reflect.h"
#include "host/core/text.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"

void LevelCountdown::on_start() {
    display_ = object().get<host::Text>();
    // The countdown runs on scaled time, so a scale left at 0 would freeze it.
    host::world().set_time_scale(1);
    host::Prefs& prefs = host::prefs();
    prefs.set_string(prefs_keys::LevelEnd, "");
    prefs.set_int(prefs_keys::timeUp, 0);
    prefs.save();
    const int level = prefs.get_int(prefs_keys::Level);
    // A level outside 1 to 20 keeps the designer's minutes.
    if (level >= 1 && level <= 3) {
        minutes = 5;
    } else if (level >= 4 && level <= 6) {
        minutes = 8;
    } else if (level >= 7 && level <= 20) {
        minutes = 10;
    }
}

void LevelCountdown::on_frame() {
    // The borrow comes before the subtraction: 5 minutes with the other counters at 0 shows 4 : 59
    // on the first frame.
    if (miliseconds <= 0) {
        if (seconds <= 0) {
            minutes -= 1;
            seconds = 59;
        } else {
            seconds -= 1;
        }
        miliseconds = 100;
    }
    miliseconds -= 100 * host::time().delta;
    if (display_) display_->text = host::text(minutes) + " : " + host::text(seconds);
    // Exact comparison works for whole numbers stepped by 1; minutes of 2.5 would pass from 0.5 to
    // -0.5 and never match.
    if (minutes == 0 && seconds == 0) {
        host::Prefs& prefs = host::prefs();
        prefs.set_string(prefs_keys::LevelEnd, prefs_values::GameOver);
        prefs.set_int(prefs_keys::timeUp, 1);
        prefs.save_and_sync();  // the level is lost: a turn of the progress
        if (game_contr) game_contr->TimesUp();
    }
}

namespace {

const host::Reflect<LevelCountdown> reflect_timer =
    host::Reflect<LevelCountdown>("Timer")
        .field("minutes", &LevelCountdown::minutes)
        .field("seconds", &LevelCountdown::seconds)
        .field("miliseconds", &LevelCountdown::miliseconds)
        .field("game_contr", &LevelCountdown::game_contr)
        .required()
        .check([](const LevelCountdown& timer, host::CheckReport& report) {
            if (!timer.object().get<host::Text>()) {
                report.push_back("needs a Text on its own object: the countdown is shown there");
            }
        });

}  // namespace
