#pragma once
// An animal's (or a person's) look as a small skeleton of smooth parts. The object carries one
// Figure (how the whole moves and what coat it wears) and one FigurePart per piece of body; a
// part hangs from another by name, so a species is written as data in its model prefab and a
// window's renderer poses it each frame from what the animal does (see figure_pose.h).
//
// A part's own frame starts at its joint and runs along its +z for `length`: a leg is a part
// pitched 90 degrees down from the body, a tail one turned 180 degrees back. Its shape fills
// that run: an ellipsoid or a capsule `girth` wide and high and `length` long, a cone whose base
// sits at the joint and whose tip ends the run.

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/reflect.h"

namespace host {

class FigurePart : public Component {
public:
    enum Shape { ellipsoid, capsule, cone };
    // What the part does in the figure's motion. Every segment of one leg carries that leg's
    // role; the first swings at the hip or shoulder, the ones below bend at the knee.
    enum Role {
        none,    // follows its parent
        body,    // breathes, rises and falls with the steps, bends in a bound
        rear,    // the hind half of a body that flexes in a bound or a swimming wave
        neck,    // lowers to graze, reaches in an attack
        head,    // nods with the fore feet
        jaw,     // opens in an attack
        ear,     // flicks now and then
        tail,    // sways, the more the further down the chain; beats when swimming
        trunk,   // swings slowly
        fin,     // sculls while swimming
        leg_lh,  // left hind (left: -x)
        leg_lf,  // left fore (a biped's left arm)
        leg_rh,  // right hind
        leg_rf,  // right fore (a biped's right arm)
    };

    // Sizes past these are a typing slip, not an animal.
    static constexpr float kMaxLength = 30, kMaxGirth = 20, kMaxReach = 40;

    std::string name;    // unique in the figure
    std::string parent;  // the part it hangs from; empty: the object itself
    Shape shape = ellipsoid;
    Vec3 at{0, 0, 0};        // the joint in the parent's frame, metres
    Vec3 angles{0, 0, 0};    // Euler degrees from the parent's frame (x pitches +z down)
    float length = 1;        // metres along the part's +z, > 0 and <= kMaxLength
    Vec2 girth{0.3f, 0.3f};  // width (x) and height (y) at the thickest, metres, > 0
    Color color{0.6f, 0.5f, 0.4f, 1};
    Role role = none;
    bool coat = false;  // the figure's coat pattern is drawn on this part

    bool is_leg() const { return role >= leg_lh; }
};

class Figure : public Component {
public:
    // How the figure moves over the ground (or through the water).
    enum Gait {
        hoofed,       // walk, trot, gallop (zebra, gazelle, buffalo, hyena, giraffe)
        feline,       // walk, then a bound with a flexing spine (the cats)
        amble,        // only walks, quicker when fast (elephant, hippo)
        knuckle,      // walks on the knuckles of long arms, rolling (gorilla)
        sprawl,       // a low walk with the legs to the sides and the tail swinging (crocodile)
        biped,        // two legs, arms swinging opposite (the dinosaur, a person)
        swim_side,    // a wave from head to tail, side to side (shark)
        swim_updown,  // the same, up and down (whales)
    };
    enum Pattern { plain, stripes, spots, rosettes, patches };

    std::string species;  // the name the gallery writes under it
    std::string icon;     // the picture (sprite) of the species the screens show; empty: none
    Gait gait = hoofed;
    Pattern pattern = plain;
    Color pattern_color{0.1f, 0.08f, 0.06f, 1};
    int pattern_count = 0;      // marks over each coated part, 0 to kMaxMarks
    float pattern_size = 0.2f;  // a mark across, as a share of the part's girth, 0 to 1
    Color belly{0, 0, 0, 0};    // a paler underside on coated body parts; alpha 0: none
    bool grazes = false;        // lowers its head to the ground when idle

    static constexpr int kMaxMarks = 200;

    // The parts of this object in an order where a parent comes before its children, each with
    // the index of its parent in that order (-1 for the object), and each leg segment's place
    // down its leg (0 at the hip). Worked out on first use; relayout() after adding parts.
    struct Joint {
        const FigurePart* part = nullptr;
        int parent = -1;
        int segment = 0;  // legs: 0 at the hip, 1 below the knee, ...; tails and bodies: the same
                          // count down their chain of like parts
    };
    const std::vector<Joint>& joints() const;
    void relayout() {
        laid_out_ = false;
        legs_cache = -1;
    }
    // The height of its legs at rest, kept by figure_leg_length; -1 until then.
    mutable float legs_cache = -1;

private:
    mutable std::vector<Joint> joints_;
    mutable bool laid_out_ = false;
};

// What is wrong with the parts on `object` (names missing or repeated, a parent that is not
// there, a cycle), one line each naming the part and its field; empty when they hang together.
std::vector<std::string> figure_problems(const GameObject& object);

template <>
struct EnumNames<FigurePart::Shape> {
    static constexpr std::string_view type_name = "PartShape";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {FigurePart::ellipsoid, "ellipsoid"},
        {FigurePart::capsule, "capsule"},
        {FigurePart::cone, "cone"}};
};

template <>
struct EnumNames<FigurePart::Role> {
    static constexpr std::string_view type_name = "PartRole";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {FigurePart::none, "none"},     {FigurePart::body, "body"},
        {FigurePart::rear, "rear"},     {FigurePart::neck, "neck"},
        {FigurePart::head, "head"},     {FigurePart::jaw, "jaw"},
        {FigurePart::ear, "ear"},       {FigurePart::tail, "tail"},
        {FigurePart::trunk, "trunk"},   {FigurePart::fin, "fin"},
        {FigurePart::leg_lh, "leg_lh"}, {FigurePart::leg_lf, "leg_lf"},
        {FigurePart::leg_rh, "leg_rh"}, {FigurePart::leg_rf, "leg_rf"}};
};

template <>
struct EnumNames<Figure::Gait> {
    static constexpr std::string_view type_name = "Gait";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {Figure::hoofed, "hoofed"},       {Figure::feline, "feline"},
        {Figure::amble, "amble"},         {Figure::knuckle, "knuckle"},
        {Figure::sprawl, "sprawl"},       {Figure::biped, "biped"},
        {Figure::swim_side, "swim_side"}, {Figure::swim_updown, "swim_updown"}};
};

template <>
struct EnumNames<Figure::Pattern> {
    static constexpr std::string_view type_name = "Pattern";
    static constexpr std::pair<int, std::string_view> entries[] = {{Figure::plain, "plain"},
                                                                   {Figure::stripes, "stripes"},
                                                                   {Figure::spots, "spots"},
                                                                   {Figure::rosettes, "rosettes"},
                                                                   {Figure::patches, "patches"}};
};

}  // namespace host
