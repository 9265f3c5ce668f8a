/*
 * Enters a rectangle of ground with the scene's navigation while it is enabled, and looks its kind
 * up by name on each index() call, so a changed name needs no refresh here.
 */
#include "host/navigation/nav_area.h"

#include <cmath>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/navigation/navigation.h"

namespace host {

int NavArea::index() const {
    const Navigation* nav = navigation_of(*this);
    return nav ? nav->area_from_name(area) : -1;
}

void NavArea::on_enable() {
    if (Navigation* nav = navigation_of(*this)) nav->add(*this);
}

void NavArea::on_disable() {
    if (Navigation* nav = navigation_of(*this)) nav->remove(*this);
}

static const auto reflect_nav_area =
    Reflect<NavArea>("NavArea")
        .field("area", &NavArea::area)
        .field("size", &NavArea::size)
        .check([](const NavArea& a, CheckReport& report) {
            // Written as a negated test so that NaN fails too; the product also catches sides that
            // are finite but overflow together, such as 1e20 by 1e20.
            if (!(a.size.x > 0 && a.size.y > 0 && std::isfinite(a.size.x * a.size.y))) {
                report.push_back(
                    "size must be above 0 along both axes: a rectangle without area is walked "
                    "by nobody");
            }
        });

}  // namespace host
