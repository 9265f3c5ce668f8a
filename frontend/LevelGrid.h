#pragma once
// The level grid "LevelSelection2": levels up to the highest unlocked one lose
// their lock overlay and can be chosen; choosing one saves it as "Level" and
// moves on to the weapon choice.

#include <vector>

#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"

class LevelGrid : public host::Component {
public:
    static constexpr int kLevels = 20;  // levels 1..kLevels, one button each

    host::SoundClip clickSound;                // played once when a level is chosen
    host::Ref<host::GameObject> loadingImage;  // loading overlay, shown once a level is chosen
    std::vector<host::Ref<host::GameObject>> Buttons;  // level buttons, element 0 = level 1; >= 20;
                                                       // each one's first child is its lock overlay
    int unlocking_no = 0;                              // highest unlocked level, as read at start

    // Bound to each level button with its own level number (1..20). Acts only
    // for an unlocked level: saves and flushes "Level", then loads the weapon
    // choice half a second later.
    void myBtnUpFunctions(int btn);
    // Loads "CarChooseScene".
    void Back_Butten();
    // Shows loadingImage and loads "MAinMenu".
    void BackButton_OnClickListener();

protected:
    // A fresh store gets level 1 unlocked; the overlays of the unlocked levels go.
    void on_start() override;

private:
    // Hides the lock overlays of the first `num` buttons (at most all of them).
    void unlockLevels(int num);
    // Waits 0.5 s of scaled game time, then loads "CarChooseScene".
    host::Routine delay();
    // No caller; kept with its log line.
    void levelSelect(int level);

    int levelNum = 1;  // see levelSelect
};
