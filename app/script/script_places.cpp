/*
 * Checks where objects are: one against a given point, or the distance between two. Both checks
 * first test the number of words, then resolve their paths to objects through object_at, and
 * compare transform positions. expect_position does its own comparison and message, while
 * expect_distance hands its single number to compare_number.
 */
#include "app/script/script_places.h"

#include <cmath>
#include <sstream>

#include "app/script/script_compare.h"
#include "app/script/script_path.h"
#include "host/core/object.h"

namespace app {
namespace {

constexpr double kNear = 0.001;  // ~= without `within`, as for numbers

// The stream prints six significant digits by default, so two positions that differ by less can
// look the same in a message.
std::string shown(host::Vec3 v) {
    std::ostringstream out;
    out << v.x << " " << v.y << " " << v.z;
    return out.str();
}

// The path may also end in a component or in a field that refers to an object; a plain value is
// refused by need_object.
bool object_at(const Word& path, const host::Scene& scene, host::GameObject*& object,
               std::string& error) {
    Found found;
    return resolve_path(path, scene, found, error) && need_object(found, object, error);
}

bool read_point(const std::vector<Word>& w, std::size_t from, host::Vec3& out, std::string& error) {
    for (int i = 0; i < 3; ++i) {
        if (!read_float(w[from + static_cast<std::size_t>(i)].text, out[i])) {
            return error = "a position is three numbers X Y Z, not " +
                           ("\"" + w[from + static_cast<std::size_t>(i)].text + "\""),
                   false;
        }
    }
    return true;
}

}  // namespace

bool expect_position(const std::vector<Word>& w, const host::Scene& scene, std::string& error) {
    // Seven words end with Z; nine add `within` and its tolerance at w[7] and w[8].
    if (w.size() != 7 && w.size() != 9) {
        return error = "expected `expect position PATH OP X Y Z` or `... ~= X Y Z within T`", false;
    }
    host::GameObject* object = nullptr;
    if (!object_at(w[2], scene, object, error)) return false;
    const Word& op = w[3];
    if (!op.is("==") && !op.is("!=") && !op.is("~=")) {
        return error = "a position compares with ==, != or ~=, not \"" + op.text + "\"", false;
    }
    host::Vec3 want{0};
    if (!read_point(w, 4, want, error)) return false;
    double within = kNear;
    if (w.size() == 9) {
        if (!op.is("~=") || !w[7].is("within")) {
            return error = "only ~= takes a tolerance: `~= X Y Z within T`", false;
        }
        // Zero is allowed and makes ~= demand a distance of exactly 0.
        if (!read_number(w[8].text, within) || within < 0) {
            return error = "a tolerance is a number >= 0, not \"" + w[8].text + "\"", false;
        }
    }
    const host::Vec3 at = object->transform().position();
    // The tolerance applies to the straight-line distance, not to each axis. An object off by 0.03
    // in X and 0.04 in Y is 0.05 away, so `within 0.05` would be borderline and `within 0.1`
    // holds.
    const double off = host::distance(at, want);
    bool holds = false;
    // The operator was checked above, so just one of these three lines applies.
    if (op.is("==")) holds = at == want;
    if (op.is("!=")) holds = at != want;
    if (op.is("~=")) holds = off <= within;
    if (holds) return true;
    std::ostringstream out;
    out << "expected position of " << shown_object(*object) << " " << op.text << " " << shown(want);
    if (op.is("~=")) out << " within " << within;
    out << ", got " << shown(at) << " (" << off << " away)";
    error = out.str();
    return false;
}

bool expect_distance(const std::vector<Word>& w, const host::Scene& scene, std::string& error) {
    if (w.size() != 6) return error = "expected `expect distance PATH PATH OP N`", false;
    host::GameObject* a = nullptr;
    host::GameObject* b = nullptr;
    // The second path is resolved only if the first succeeded, so error tells of the first one
    // that failed.
    if (!object_at(w[2], scene, a, error) || !object_at(w[3], scene, b, error)) return false;
    const double d = host::distance(a->transform().position(), b->transform().position());
    return compare_number("distance from " + shown_object(*a) + " to " + shown_object(*b), d, w[4],
                          w[5], error);
}

}  // namespace app
