#pragma once
// The autopilot on the weapon screen "CarChooseScene". It looks through the list once with the
// screen's next button (an item shows whether it is locked only once shown), steps to its
// choice, buys with the wallet's unlock button, and plays with the play button, like a player:
// - on the levels that force the sniper the screen shows only the sniper: it waits for the
//   screen's automatic purchase, buys it by hand when that did not happen, and plays with it;
// - when asked for a weapon by name it plays with that one (buying it if it can);
// - otherwise it plays with the best weapon it has or can afford: the hardest-hitting one that
//   shoots from afar (close-range blades come last), and between equals the one it has or the
//   cheaper one.

#include <cstdint>
#include <string>

namespace host {
class Scene;
}
class WeaponScreen;

namespace app {

class WeaponChooser {
public:
    // `wanted`: an item name ("Pickup_AK47") or a person's word for it ("ak47"); empty: the best.
    explicit WeaponChooser(std::string wanted = {}) : wanted_(std::move(wanted)) {}

    enum class Step {
        working,  // still choosing
        played,   // the play button took the weapon; the level is loading
        stuck,    // it cannot go on; failure() says why
    };
    // One frame, before the world runs it.
    Step before_frame(host::Scene& scene, double seconds_on_screen);
    const std::string& failure() const { return failure_; }

    // Whether `word` names `item`: the name itself or weapon_word(item), letter case aside.
    static bool names(std::string_view word, std::string_view item);

private:
    int choose(const WeaponScreen& screen, float balance);
    Step stuck(std::string why);

    std::string wanted_;
    std::string failure_;
    std::string chosen_name_;
    int target_ = -1;          // position in the list to play with; -1 before choosing
    int looked_ = 0;           // next-button presses looking through the list
    int steps_ = 0;            // next-button presses toward the chosen item
    int purchases_ = 0;        // unlock attempts so far
    std::uint64_t frame_ = 0;  // frames on this screen
};

}  // namespace app
