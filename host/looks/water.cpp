/*
 * Registers the water surface's fields by name, with a check that reports sizes and ripples out of
 * range; it has no other behaviour here.
 */
#include "host/looks/water.h"

#include "host/core/reflect.h"

namespace host {
namespace {

const auto reflect_water = Reflect<Water>("Water")
                               .field("size", &Water::size)
                               .field("round", &Water::round)
                               .field("deep", &Water::deep)
                               .field("shallow", &Water::shallow)
                               .field("ripples", &Water::ripples)
                               .check([](const Water& w, CheckReport& report) {
                                   // Negating the wanted condition also catches NaN, which fails
                                   // every comparison. A side of exactly 0 is reported too.
                                   if (!(w.size.x > 0 && w.size.y > 0))
                                       report.push_back("size must be above 0 on both sides");
                                   if (!(w.ripples >= 0 && w.ripples <= 1))
                                       report.push_back("ripples must be 0 to 1");
                               });

}  // namespace
}  // namespace host
