#pragma once
// The physics stand-in: one per world. At each physics step (before the
// frame's calls) it
//   1. integrates the dynamic bodies (gravity, velocity) and measures the
//      velocity of the kinematic ones,
//   2. finds candidate pairs with a sort-and-sweep on x (an unbounded plane's
//      box spans everything, so it meets every collider),
//   3. pushes dynamic bodies out of what they touch, and reports each new
//      blocking contact once through Component::on_collision,
//   4. compares trigger overlaps with the previous step and reports the
//      entries and exits through Component::on_trigger_enter / exit.
//
// Who takes part:
// - A trigger pair needs at least one trigger and at least one collider that
//   can move by itself: one under a body, a character mover, a navigation
//   agent or a path mover (on its object or an ancestor). Two colliders that
//   never move cannot start to overlap, so static scenery never reports.
// - A blocking contact needs a dynamic body on one side; a kinematic body, an
//   agent or a character mover is an obstacle to it like static scenery.
// - Colliders on one object, or under one body or character mover, never pair.
//
// Who hears it: every enabled component on an active object, on the
// collider's own object and (when different) on the object of its body or
// mover; `other` is the other party's collider. A collider that is disabled,
// deactivated or destroyed while it overlaps a trigger reports the exit at
// once (its own object's components hear it only when they are still live),
// so a territory never believes someone is still inside. A scene unload ends
// every overlap silently.
//
// The state the step and the queries walk for every collider (its world box,
// owner, rig, flags) sits in arrays of its own, apart from the components, so
// a step over thousands of colliders reads memory in order. A collider whose
// object did not move and whose centre and sizes did not change keeps the
// world shape it had; a query between steps takes a moved collider's shape
// from its placement at the time of asking. Sizes, centre or trigger flag
// changed by hand on a collider that has been through a step reach the
// queries at the next step (the step itself always compares them).

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/core/ref.h"
#include "host/core/world.h"
#include "host/physics/body.h"
#include "host/physics/collider.h"

namespace host {

class CharacterMover;

// A new blocking contact, as the component on one side sees it.
struct Collision {
    Collider& other;            // the other party's collider
    Collider& self;             // this side's collider
    Vec3 point{0};              // roughly where they touch, world
    Vec3 normal{0};             // unit, pointing from the other party toward this side
    Vec3 relative_velocity{0};  // this side's minus the other's as they met, world units per second
    GameObject& object() const { return other.object(); }
};

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

struct RayOptions {
    std::uint32_t layer_mask = kAllLayers;  // bit n = objects on layer n
    // Off by default: a shot or a ground check must not stop on a territory volume.
    bool hit_triggers = false;
};

struct RayHit {
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

class Physics : public System {
public:
    explicit Physics(World& world);
    ~Physics() override;

    Vec3 gravity{0, -9.81f, 0};  // world units per second squared

    // The first collider a ray meets within max_distance, in a live collider
    // on an active object. A ray does not hit a collider it starts inside.
    std::optional<RayHit> ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                   RayOptions options = {}) const;

    // Records for tests and scripts.
    std::vector<Collider*> inside(const Collider& trigger) const;
    std::size_t collider_count() const { return entries_.size(); }
    std::size_t body_count() const { return bodies_.size(); }
    std::uint64_t steps() const { return steps_; }
    std::uint64_t ray_casts() const { return ray_casts_; }

    // From this many colliders on, candidate pairs are looked up in a grid
    // over x and z instead of along the sorted x axis alone. Both find the
    // same pairs in the same order; this only tunes the cost.
    std::size_t grid_from = 96;

    void physics_step(float step) override;
    void scene_unloading() override;

    // Plumbing for colliders, bodies and anything that makes a collider mobile.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Body& body);
    void remove(Body& body);
    // A body, mover, agent or path mover appeared on or vanished from `object`.
    void motion_sources_changed(GameObject& object);
    // What blocks a character mover on its way through `region`.
    struct Blocker {
        Collider* collider;
        WorldShape shape;
    };
    // Scratch of the physics, valid until the next call.
    const std::vector<Blocker>& blockers(const CharacterMover& mover, const Aabb& region) const;

    // The first way in which the world's books disagree (a collider or body
    // whose slot is not its place, a pair with a party that left, an overlap
    // count that is not its pairs', a sweep or grid out of order), or empty
    // when they agree. Checked after every add, remove and step when the
    // build checks contracts.
    std::string validate() const;

private:
    // What the step, the sweep and the queries read of every collider, by
    // slot, in hot_ (and its world box in boxes_).
    struct Hot {
        const GameObject* object = nullptr;
        const GameObject* rig = nullptr;  // object of the nearest body or mover, or null
        std::uint32_t serial = 0;
        std::uint32_t moves = 0;     // the object's transform moves() when the shape was taken
        std::uint32_t overlaps = 0;  // trigger pairs it is in
        bool mobile = false;
        // It stopped moving by itself while it overlapped a trigger, and has
        // overlapped one ever since: only such a collider can be in a pair
        // with another that cannot move.
        bool stilled = false;
        bool has_body = false;  // a body on the object or an ancestor (in the entry)
        bool roles_known = false;
        bool trigger = false;
        bool dynamic = false;  // under a body the physics moves
        bool unbounded = false;
        bool current = false;  // the shape was taken since the collider was added or changed
    };
    // The rest, by the same slot.
    struct Entry {
        Collider* collider = nullptr;
        WorldShape shape;
        Ref<Body> body;  // nearest body on the object or an ancestor
        Vec3 center{0};  // the collider's centre and sizes when the shape was taken
        Vec3 sizes{0};
        Vec3 reference{0};  // shape centre before this step's integration
    };
    // A pair in a PairBook.
    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t key;  // of the parties' serials: exits come out in its order
        std::uint64_t stamp;
    };
    // Pairs in a flat table (in no order), and by collider slot the rows of
    // the pairs each collider is in, so the step finds a pair by scanning the
    // shorter of two lists (an animal is in one or two pairs; the ground or a
    // territory may be in thousands) instead of hashing.
    struct PairBook {
        std::vector<Pair> rows;
        std::vector<std::pmr::vector<std::uint32_t>> lists;
    };
    static constexpr std::uint32_t kNoPair = 0xffffffffu;
    struct Event {
        enum class Kind : unsigned char { Enter, Exit, Collide } kind;
        Ref<Collider> a, b;
        Contact contact;  // Collide: normal from b toward a
        Vec3 relative_velocity{0};
    };

    static std::uint64_t key(std::uint32_t x, std::uint32_t y) {
        return x < y ? (std::uint64_t(x) << 32) | y : (std::uint64_t(y) << 32) | x;
    }
    void learn_roles(std::size_t slot);
    void refresh(std::size_t slot);
    void refresh_all();
    void reserve_scratch();
    void integrate(float step);
    void sweep();
    void sweep_grid();
    void size_grid();
    void place_in_grid();
    void fill_grid();
    void pairs_in_grid(std::uint32_t a);
    void order_found();
    std::string validate_grid() const;
    void check() const;
    void consider(std::size_t i, std::size_t j);
    std::uint32_t find_pair(const PairBook& book, std::size_t i, std::size_t j) const;
    // Of two colliders' trigger pair lists, the one find_pair() reads.
    const std::pmr::vector<std::uint32_t>& shorter_list(
        std::pair<std::uint32_t, std::uint32_t> pair) const;
    void add_pair(PairBook& book, std::size_t i, std::size_t j, std::uint64_t stamp);
    void drop_pair(PairBook& book, std::uint32_t row);
    template <class Ends>
    void drop_pairs(PairBook& book, Ends&& ends);
    std::string validate_book(const PairBook& book, const char* name) const;
    void resolve_collisions();
    void update_triggers();
    // Drops the overlapping pairs `ends` picks and appends their exits to `exits`.
    template <class Ends>
    void end_overlaps(Ends&& ends, std::vector<Event>& exits);
    void post(Event event);
    void drain();
    void deliver(const Event& event);

    World* world_;
    std::vector<Entry> entries_;
    std::vector<Hot> hot_;
    std::vector<Aabb> boxes_;
    struct SweepItem {
        Aabb box;
        std::uint32_t entry;
        std::uint32_t roles;  // kTrigger | kDynamic | kMobile | kOverlapping of the entry
    };
    static std::uint32_t roles_of(const Hot& h);
    // Whether consider() could keep a pair of these roles; the grid drops the
    // rest before testing their boxes.
    static bool may_pair(std::uint32_t x, std::uint32_t y);
    std::vector<SweepItem> sweep_;  // kept sorted by box.min.x, compact for the sweep
    bool sweep_dirty_ = true;
    // The grid of sweep_grid, rebuilt every step: for each cell the sweep
    // positions of the active boxes over it, in sweep order.
    struct Span {
        std::int32_t x0, x1, z0, z1;  // cells covered, inclusive; x0 < 0: too wide for the grid
    };
    struct GridShape {
        Vec3 lo{0};         // the grid's low corner
        float inverse = 1;  // cells per world unit
        std::int32_t nx = 1, nz = 1;
    };
    // A box in a cell, with all the lookup reads of it (its roles, the first
    // cell of its span, the box itself), so a cell's boxes are read in order
    // instead of gathered from the sweep and the spans.
    struct CellItem {
        Aabb box;
        std::uint32_t r;  // sweep position
        std::uint32_t roles;
        std::int32_t x0, z0;
    };
    GridShape grid_;
    std::vector<Span> spans_;
    std::vector<std::uint32_t> cell_start_;
    std::vector<CellItem> cell_items_;
    std::vector<std::uint32_t> active_;       // sweep positions of triggers and dynamic boxes
    std::vector<std::uint32_t> wide_active_;  // of those, the ones off the grid
    std::vector<std::uint32_t> lively_;       // of those, the mobile ones and the stopped ones
    std::vector<std::uint32_t> near_;
    // The pairs the grid found, as (earlier, later) sweep positions, and the
    // later ones bucketed by the earlier.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found_;
    std::vector<std::uint32_t> found_start_;
    std::vector<std::uint32_t> found_later_;
    std::vector<Body*> bodies_;
    // The pair lists and the contact table draw their memory from pools of
    // their own, so overlaps that come and go every step reuse memory
    // instead of asking the heap.
    std::pmr::unsynchronized_pool_resource trigger_nodes_;
    std::pmr::unsynchronized_pool_resource contact_nodes_;
    PairBook triggers_;  // overlapping trigger pairs
    PairBook contacts_;  // touching blocking pairs
    std::vector<std::pair<std::uint32_t, std::uint32_t>> collision_candidates_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> trigger_candidates_;
    std::vector<Event> queue_;
    // Scratch of one step, kept for its capacity.
    struct Touch {
        std::uint32_t a, b;  // a is dynamic
        Contact contact;
        Vec3 relative_velocity{0};  // a's minus b's, when they first touched this step
    };
    std::vector<Touch> touches_;
    std::vector<bool> touched_;
    std::vector<Event> enters_, exits_, collisions_;
    std::vector<Pair> ended_;
    std::vector<Ref<Component>> hearers_;
    mutable std::vector<Blocker> blockers_;
    std::vector<Event> removal_exits_;
    bool scratch_reserved_ = false;
    bool draining_ = false;
    std::uint32_t next_serial_ = 1;
    std::uint64_t steps_ = 0;
    mutable std::uint64_t ray_casts_ = 0;
};

// The current world's physics.
Physics& physics();
// The physics of the world the component's object lives in; null in a world without one.
Physics* physics_of(const Component& component);

}  // namespace host
