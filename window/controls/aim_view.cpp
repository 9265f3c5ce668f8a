#include "window/controls/aim_view.h"

namespace window {

AimView& aim_view() {
    static AimView view;
    return view;
}

}  // namespace window
