/*
 * Registers the Part and Figure components, checks that a figure's parts have sensible sizes and
 * hang together, and flattens them into a list with parents before children. The same two check
 * functions serve the reflection check of a part and figure_problems, so both word a problem
 * alike. joints() builds its list on the first call and then hands out the cached one, so a part
 * added or re-hung later shows up after relayout(). Parts that cannot be placed are left out of
 * that list without an error.
 */
#include "host/looks/figure.h"

#include <sstream>

#include "host/core/object.h"

namespace host {
namespace {

// Gives borrowed pointers in component order, good while the object keeps those components. That
// order carries through: named() takes the first match, and siblings are laid out in it.
std::vector<const FigurePart*> parts_of(const GameObject& object) {
    std::vector<const FigurePart*> out;
    for (const auto& c : object.components()) {
        if (const auto* part = dynamic_cast<const FigurePart*>(c.get())) out.push_back(part);
    }
    return out;
}

const FigurePart* named(const std::vector<const FigurePart*>& parts, const std::string& name) {
    for (const FigurePart* p : parts) {
        if (p->name == name) return p;
    }
    return nullptr;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The part's own values: sizes in range.
void check_part(const FigurePart& part, CheckReport& report) {
    std::ostringstream out;
    // The negated comparison also reports a NaN length, which a plain test for 0 or less would let
    // through.
    if (!(part.length > 0) || part.length > FigurePart::kMaxLength) {
        out << "length of part " << quoted(part.name) << " is " << part.length
            << "; a part is longer than 0 and at most " << FigurePart::kMaxLength << " m";
        report.push_back(out.str());
        // Empties the shared stream, or the next message would begin with this one's text.
        out.str("");
    }
    if (!(part.girth.x > 0) || !(part.girth.y > 0) || part.girth.x > FigurePart::kMaxGirth ||
        part.girth.y > FigurePart::kMaxGirth) {
        out << "girth of part " << quoted(part.name) << " is " << part.girth.x << " by "
            << part.girth.y << "; width and height are more than 0 and at most "
            << FigurePart::kMaxGirth << " m";
        report.push_back(out.str());
        out.str("");
    }
    if (glm::length(part.at) > FigurePart::kMaxReach) {
        out << "at of part " << quoted(part.name) << " lies " << glm::length(part.at)
            << " m from its parent's joint; at most " << FigurePart::kMaxReach;
        report.push_back(out.str());
    }
}

// How the part hangs in its object's figure: a name, a parent that is there, no cycle.
void check_hanging(const FigurePart& part, CheckReport& report) {
    const std::vector<const FigurePart*> parts = parts_of(part.object());
    if (part.name.empty()) {
        report.push_back("name is empty; every part needs a name its children can hang from");
        return;
    }
    int same = 0;
    // The part counts itself, so a unique name gives 1. Each bearer of a repeated name reports it,
    // so two parts of one name give two lines.
    for (const FigurePart* p : parts) same += p->name == part.name;
    if (same > 1)
        report.push_back("name " + quoted(part.name) + " is used by " + std::to_string(same) +
                         " parts; give each its own");
    if (part.parent.empty()) return;
    const FigurePart* up = named(parts, part.parent);
    if (!up) {
        report.push_back("parent " + quoted(part.parent) + " of part " + quoted(part.name) +
                         " is no part of this object; name one of its parts or leave it empty");
        return;
    }
    // A cycle returns to this part within as many steps as there are parts.
    std::string path = quoted(part.name);
    // The bound also ends a walk that enters a cycle this part is not in. With a hanging from b,
    // and b and c from each other, the walk from a visits b, c, b and stops without a report; b
    // reports 'b' -> 'c' -> 'b', and c does likewise.
    for (std::size_t step = 0; up && step < parts.size(); ++step) {
        path += " -> " + quoted(up->name);
        if (up == &part) {
            report.push_back("parent of part " + quoted(part.name) + " makes a cycle (" + path +
                             "); one part of a figure hangs from the object itself");
            return;
        }
        up = up->parent.empty() ? nullptr : named(parts, up->parent);
    }
}

const auto reflect_part = Reflect<FigurePart>("Part")
                              .field("name", &FigurePart::name)
                              .field("parent", &FigurePart::parent)
                              .field("shape", &FigurePart::shape)
                              .field("at", &FigurePart::at)
                              .field("angles", &FigurePart::angles)
                              .field("length", &FigurePart::length)
                              .field("girth", &FigurePart::girth)
                              .field("color", &FigurePart::color)
                              .field("role", &FigurePart::role)
                              .field("coat", &FigurePart::coat)
                              .check([](const FigurePart& part, CheckReport& report) {
                                  check_part(part, report);
                                  check_hanging(part, report);
                              });

const auto reflect_figure =
    Reflect<Figure>("Figure")
        .field("species", &Figure::species)
        .field("icon", &Figure::icon)
        .field("gait", &Figure::gait)
        .field("pattern", &Figure::pattern)
        .field("pattern_color", &Figure::pattern_color)
        .field("pattern_count", &Figure::pattern_count)
        .field("pattern_size", &Figure::pattern_size)
        .field("belly", &Figure::belly)
        .field("grazes", &Figure::grazes)
        .check([](const Figure& f, CheckReport& report) {
            if (f.pattern_count < 0 || f.pattern_count > Figure::kMaxMarks) {
                report.push_back("pattern_count is " + std::to_string(f.pattern_count) +
                                 "; it must be 0 to " + std::to_string(Figure::kMaxMarks));
            }
            if (!(f.pattern_size >= 0) || f.pattern_size > 1) {
                report.push_back("pattern_size must be 0 to 1 (a share of the part's girth)");
            }
            if (f.pattern != Figure::plain && f.pattern_count == 0) {
                report.push_back(
                    "pattern_count is 0, so the pattern draws nothing; give 1 or more");
            }
            if (parts_of(f.object()).empty()) {
                report.push_back("the object has no Part; a figure is drawn from its parts");
            }
        });

}  // namespace

std::vector<std::string> figure_problems(const GameObject& object) {
    std::vector<std::string> out;
    for (const FigurePart* part : parts_of(object)) {
        check_part(*part, out);
        check_hanging(*part, out);
    }
    return out;
}

// Const for its callers, yet it fills mutable members. The returned reference is to the member
// list itself, which the first call after relayout() refills in place.
const std::vector<Figure::Joint>& Figure::joints() const {
    if (laid_out_) return joints_;
    laid_out_ = true;
    joints_.clear();
    const std::vector<const FigurePart*> parts = parts_of(object());
    // Repeatedly take the parts whose parent is placed; parts in a cycle or hanging from a
    // missing part never are and stay out (loading refuses such a figure anyway).
    std::vector<bool> placed(parts.size(), false);
    // Each pass places what it can, so component order does not matter. Foot, shin, thigh in that
    // order take three passes, one part each, and a fourth that finds nothing and ends the loop;
    // thigh, shin, foot are all placed in the first.
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (placed[i]) continue;
            int parent = -1;
            if (!parts[i]->parent.empty()) {
                // Only joints already placed are searched, so a parent's index is lower than its
                // child's. The posing code relies on this to work through the list once.
                for (std::size_t j = 0; j < joints_.size(); ++j) {
                    if (joints_[j].part->name == parts[i]->parent) parent = static_cast<int>(j);
                }
                if (parent < 0) continue;
            }
            Joint joint{parts[i], parent, 0};
            // A run of parts with one role counts up from its first: thigh 0, shin 1, foot 2. A
            // change of role starts again at 0, and parts with role none stay at 0 because they
            // form no chain.
            if (parent >= 0 && joints_[parent].part->role == parts[i]->role &&
                parts[i]->role != FigurePart::none) {
                joint.segment = joints_[parent].segment + 1;
            }
            joints_.push_back(joint);
            placed[i] = true;
            progress = true;
        }
    }
    return joints_;
}

}  // namespace host
