/*
 * Holds the window's one AimView and one ReplayView, built on first use.
 */
#include "window/controls/aim_view.h"

namespace window {

AimView& aim_view() {
    static AimView view;
    return view;
}

ReplayView& replay_view() {
    static ReplayView view;
    return view;
}

}  // namespace window
