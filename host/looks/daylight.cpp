/*
 * Registers Daylight for reflection with its three fields and a check that reports each value out
 * of range, one line a field.
 */
#include "host/looks/daylight.h"

#include <string>

#include "host/core/reflect.h"

namespace host {
namespace {

const auto reflect_daylight =
    Reflect<Daylight>("Daylight")
        .field("hour", &Daylight::hour)
        .field("clouds", &Daylight::clouds)
        .field("haze", &Daylight::haze)
        .check([](const Daylight& d, CheckReport& report) {
            // Written as a negated range so that NaN, which fails both comparisons, is reported
            // too.
            if (!(d.hour >= 5 && d.hour <= 20)) {
                report.push_back("hour is " + std::to_string(d.hour) + "; it must be 5 to 20");
            }
            if (!(d.clouds >= 0 && d.clouds <= 1)) report.push_back("clouds must be 0 to 1");
            if (!(d.haze >= 0 && d.haze <= 1)) report.push_back("haze must be 0 to 1");
        });

}  // namespace
}  // namespace host
