#include "host/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "host/core/check.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/physics/character_mover.h"
#include "host/physics/self_mover.h"

namespace host {
namespace {

// Blocking pairs closer than this still count as touching, so a body resting
// on the ground keeps one contact instead of a new one every step.
constexpr float kSkin = 0.01f;
constexpr int kResolveRounds = 4;
// Ground friction on dynamic bodies, as a share of gravity: a fallen body stops sliding.
constexpr float kFriction = 0.6f;

const RegisterSystem<Physics> register_physics;

// The nearest object, from `object` up, that carries a body or a character mover.
GameObject* rig_of(GameObject& object) {
    for (GameObject* o = &object; o; o = o->parent()) {
        if (o->get<Body>() || o->get<CharacterMover>()) return o;
    }
    return nullptr;
}

}  // namespace

Physics& physics() { return *World::current().system<Physics>(); }

Physics* physics_of(const Component& component) {
    return component.object().scene().world().system<Physics>();
}

Physics::Physics(World& world) : world_(&world) {}
Physics::~Physics() = default;

template <class Ends>
void Physics::end_overlaps(Ends&& ends, std::vector<Event>& exits) {
    std::vector<Pair>& ended = ended_;
    ended.clear();
    drop_pairs(triggers_, [&](const Pair& p) {
        if (!ends(p)) return false;
        ended.push_back(p);
        for (const Collider* c : {p.a, p.b}) {
            Hot& h = hot_[static_cast<std::size_t>(c->slot_)];
            HUNT_ASSERT(h.overlaps > 0, "an overlap ended that was never counted");
            if (--h.overlaps == 0) h.stilled = false;
        }
        return true;
    });
    // A stable order, whatever the table's.
    std::sort(ended.begin(), ended.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
    for (const Pair& pair : ended) {
        exits.push_back(
            {Event::Kind::Exit, Ref<Collider>(pair.a), Ref<Collider>(pair.b), {}, Vec3(0)});
    }
    ended.clear();
}

// --- pair books ----------------------------------------------------------------

// Matched by the parties' key, which the hot state holds, so the search reads
// one list and its rows and never the colliders. The trigger book's list
// lengths are the overlap counts in the hot state too.
std::uint32_t Physics::find_pair(const PairBook& book, std::size_t i, std::size_t j) const {
    const std::uint64_t wanted = key(hot_[i].serial, hot_[j].serial);
    if (&book == &triggers_) {
        if (hot_[j].overlaps < hot_[i].overlaps) std::swap(i, j);
        if (hot_[i].overlaps == 0) return kNoPair;
    } else if (book.lists[j].size() < book.lists[i].size()) {
        std::swap(i, j);
    }
    for (const std::uint32_t row : book.lists[i]) {
        if (book.rows[row].key == wanted) return row;
    }
    return kNoPair;
}

const std::pmr::vector<std::uint32_t>& Physics::shorter_list(
    std::pair<std::uint32_t, std::uint32_t> pair) const {
    const auto [i, j] = pair;
    return triggers_.lists[hot_[j].overlaps < hot_[i].overlaps ? j : i];
}

void Physics::add_pair(PairBook& book, std::size_t i, std::size_t j, std::uint64_t stamp) {
    const auto row = static_cast<std::uint32_t>(book.rows.size());
    book.rows.push_back(
        {entries_[i].collider, entries_[j].collider, key(hot_[i].serial, hot_[j].serial), stamp});
    book.lists[i].push_back(row);
    book.lists[j].push_back(row);
}

// Takes the pair out of its parties' lists and fills its row with the last pair.
void Physics::drop_pair(PairBook& book, std::uint32_t row) {
    auto relist = [&book](const Collider* c, std::uint32_t from, std::uint32_t to) {
        HUNT_ASSERT(c->slot_ >= 0, "a pair outlived a party's membership");
        std::pmr::vector<std::uint32_t>& list = book.lists[static_cast<std::size_t>(c->slot_)];
        const auto it = std::find(list.begin(), list.end(), from);
        HUNT_ASSERT(it != list.end(), "a pair missing from a party's list");
        if (to == kNoPair) {
            *it = list.back();
            list.pop_back();
        } else {
            *it = to;
        }
    };
    const Pair gone = book.rows[row];
    relist(gone.a, row, kNoPair);
    relist(gone.b, row, kNoPair);
    const auto last = static_cast<std::uint32_t>(book.rows.size() - 1);
    if (row != last) {
        book.rows[row] = book.rows[last];
        relist(book.rows[row].a, last, row);
        relist(book.rows[row].b, last, row);
    }
    book.rows.pop_back();
}

// From the last row down, so the pair moved into a dropped one's row has
// already been looked at.
template <class Ends>
void Physics::drop_pairs(PairBook& book, Ends&& ends) {
    for (std::size_t row = book.rows.size(); row-- > 0;) {
        if (ends(book.rows[row])) drop_pair(book, static_cast<std::uint32_t>(row));
    }
}

// --- membership ----------------------------------------------------------------

void Physics::add(Collider& collider) {
    if (collider.slot_ >= 0) return;
    const std::size_t slot = entries_.size();
    collider.slot_ = static_cast<std::int32_t>(slot);
    entries_.emplace_back().collider = &collider;
    triggers_.lists.emplace_back(&trigger_nodes_);
    contacts_.lists.emplace_back(&contact_nodes_);
    Hot& h = hot_.emplace_back();
    h.object = &collider.object();
    h.serial = next_serial_++;
    boxes_.emplace_back();
    refresh(slot);
    // Fields set right after adding (size, radius) are read at the next step.
    hot_[slot].current = false;
    sweep_dirty_ = true;
    check();
}

void Physics::remove(Collider& collider) {
    if (collider.slot_ < 0) return;
    // Exits are scratch shared with any removal their reports cause, each
    // removal working on its own tail of it.
    const std::size_t first = removal_exits_.size();
    end_overlaps([&](const Pair& p) { return p.a == &collider || p.b == &collider; },
                 removal_exits_);
    const std::size_t last = removal_exits_.size();
    drop_pairs(contacts_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
    const auto slot = static_cast<std::size_t>(collider.slot_);
    if (slot + 1 != entries_.size()) {
        entries_[slot] = std::move(entries_.back());
        hot_[slot] = hot_.back();
        boxes_[slot] = boxes_.back();
        for (PairBook* book : {&triggers_, &contacts_}) {
            book->lists[slot].swap(book->lists.back());
        }
        entries_[slot].collider->slot_ = static_cast<std::int32_t>(slot);
    }
    entries_.pop_back();
    hot_.pop_back();
    boxes_.pop_back();
    triggers_.lists.pop_back();
    contacts_.lists.pop_back();
    collider.slot_ = -1;
    sweep_dirty_ = true;
    collision_candidates_.clear();
    trigger_candidates_.clear();
    for (std::size_t k = first; k < last; ++k) {
        Event exit = removal_exits_[k];
        post(std::move(exit));
    }
    removal_exits_.erase(removal_exits_.begin() + static_cast<std::ptrdiff_t>(first),
                         removal_exits_.end());
    check();
}

void Physics::add(Body& body) {
    if (body.slot_ >= 0) {
        HUNT_ASSERT(static_cast<std::size_t>(body.slot_) < bodies_.size() &&
                        bodies_[static_cast<std::size_t>(body.slot_)] == &body,
                    "a body in another physics world");
        return;
    }
    body.slot_ = static_cast<std::int32_t>(bodies_.size());
    bodies_.push_back(&body);
    body.has_last_position_ = false;
    check();
}

void Physics::remove(Body& body) {
    if (body.slot_ < 0) return;
    const auto slot = static_cast<std::size_t>(body.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<std::int32_t>(slot);
    bodies_.pop_back();
    body.slot_ = -1;
    check();
}

// Walks the object's own branch rather than every collider: a dying animal
// must not cost a pass over the whole scene.
void Physics::motion_sources_changed(GameObject& object) {
    auto visit = [this](auto& self, const GameObject& o) -> void {
        for (const auto& c : o.components()) {
            const auto* collider = dynamic_cast<const Collider*>(c.get());
            if (collider && collider->slot_ >= 0 && hot_[collider->slot_].object == &o) {
                hot_[static_cast<std::size_t>(collider->slot_)].roles_known = false;
            }
        }
        for (const auto& child : o.children()) self(self, *child);
    };
    visit(visit, object);
}

void Physics::learn_roles(std::size_t slot) {
    Entry& e = entries_[slot];
    Hot& h = hot_[slot];
    GameObject& o = e.collider->object();
    h.rig = rig_of(o);
    e.body = Ref<Body>(o.get_in_parent<Body>());
    h.has_body = e.body.get() != nullptr;
    const bool was_mobile = h.mobile;
    h.mobile = h.rig || o.get_in_parent<SelfMover>();
    if (was_mobile && !h.mobile && h.overlaps > 0) h.stilled = true;
    h.roles_known = true;
}

void Physics::refresh(std::size_t slot) {
    Entry& e = entries_[slot];
    Hot& h = hot_[slot];
    if (!h.roles_known) learn_roles(slot);
    const Body* body = h.has_body ? e.body.get() : nullptr;
    h.dynamic = body && body->dynamic();
    const Collider& c = *e.collider;
    h.trigger = c.is_trigger;
    const std::uint32_t moves = h.object->transform().moves();
    const Vec3 sizes = c.shape_sizes();
    // Unmoved and unchanged: the shape it has is the one it would get.
    if (h.current && moves == h.moves && c.center == e.center && sizes == e.sizes) return;
    e.shape = c.world_shape();
    e.center = c.center;
    e.sizes = sizes;
    boxes_[slot] = bounding_box(e.shape);
    h.unbounded = e.shape.unbounded();
    h.moves = moves;
    h.current = true;
}

// Each collider and its object lie apart on the heap, far from the next
// slot's: asking for them a few slots ahead lets their memory arrive while
// the earlier slots are refreshed.
void Physics::refresh_all() {
    constexpr std::size_t kAhead = 8;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const auto* c = reinterpret_cast<const char*>(entries_[i + kAhead].collider);
            __builtin_prefetch(c);
            __builtin_prefetch(c + 64);
            const auto* t = reinterpret_cast<const char*>(&hot_[i + kAhead].object->transform());
            __builtin_prefetch(t);
            __builtin_prefetch(t + 64);
        }
        refresh(i);
    }
}

// Room for the pairs and reports of a busy step, taken once a scene has its
// colliders, so play does not meet the heap at its first crowd.
void Physics::reserve_scratch() {
    scratch_reserved_ = true;
    const std::size_t n = std::max<std::size_t>(entries_.size(), 64);
    collision_candidates_.reserve(2 * n);
    trigger_candidates_.reserve(2 * n);
    touches_.reserve(2 * n);
    found_.reserve(2 * n);
    found_later_.reserve(2 * n);
    found_start_.reserve(n + 1);
    active_.reserve(n);
    wide_active_.reserve(n);
    lively_.reserve(n);
    touched_.reserve(2 * n);
    queue_.reserve(n);
    enters_.reserve(n);
    exits_.reserve(n);
    collisions_.reserve(n);
    ended_.reserve(n);
    removal_exits_.reserve(64);
    hearers_.reserve(64);
    blockers_.reserve(n);
    triggers_.rows.reserve(n);
    contacts_.rows.reserve(n);
    // A pool takes memory from the heap the first few times a list grows to
    // a size it has not held yet (a territory's fifth visitor minutes into a
    // level): blocks of every size a list of a few dozen pairs takes are
    // taken and given back now, and the pools keep them.
    for (std::pmr::unsynchronized_pool_resource* pool : {&trigger_nodes_, &contact_nodes_}) {
        std::vector<std::pair<void*, std::size_t>> taken;
        for (std::size_t size = sizeof(std::uint32_t); size <= 64 * sizeof(std::uint32_t);
             size *= 2) {
            for (int k = 0; k < 64; ++k) taken.emplace_back(pool->allocate(size), size);
        }
        for (const auto& [p, size] : taken) pool->deallocate(p, size);
    }
}

void Physics::scene_unloading() {
    for (PairBook* book : {&triggers_, &contacts_}) {
        book->rows.clear();
        for (auto& list : book->lists) list.clear();
    }
    for (Hot& h : hot_) {
        h.overlaps = 0;
        h.stilled = false;
    }
    queue_.clear();
    collision_candidates_.clear();
    trigger_candidates_.clear();
}

// --- the step ------------------------------------------------------------------

void Physics::physics_step(float step) {
    ++steps_;
    if (!scratch_reserved_ && !entries_.empty()) reserve_scratch();
    // Over the hot state alone: most colliders have no body.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!hot_[i].roles_known) learn_roles(i);
        if (!hot_[i].has_body) continue;
        Entry& e = entries_[i];
        const Body* body = e.body.get();
        if (body && body->dynamic()) e.reference = e.collider->world_shape().center;
    }
    integrate(step);
    refresh_all();
    sweep();
    resolve_collisions();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (hot_[i].dynamic) refresh(i);
    }
    update_triggers();
    drain();
    check();
}

void Physics::integrate(float step) {
    for (Body* body : bodies_) {
        Transform& t = body->transform();
        if (body->is_kinematic) {
            const Vec3 now = t.position();
            if (body->has_last_position_ && step > 0) {
                body->velocity = (now - body->last_position_) / step;
            }
            body->last_position_ = now;
            body->has_last_position_ = true;
            continue;
        }
        body->has_last_position_ = false;
        if (body->use_gravity) body->velocity += gravity * step;
        t.set_position(t.position() + body->velocity * step);
    }
}

void Physics::sweep() {
    collision_candidates_.clear();
    trigger_candidates_.clear();
    const auto count = static_cast<std::uint32_t>(entries_.size());
    auto by_min_x = [](const SweepItem& x, const SweepItem& y) {
        return x.box.min.x < y.box.min.x;
    };
    if (sweep_dirty_ || sweep_.size() != count) {
        sweep_.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) sweep_[i] = {boxes_[i], i, roles_of(hot_[i])};
        std::sort(sweep_.begin(), sweep_.end(), by_min_x);
        sweep_dirty_ = false;
    } else {
        // The sweep's order is not the slots': their boxes and hot state are
        // asked for a few items ahead.
        constexpr std::size_t kAhead = 8;
        for (std::size_t k = 0; k < sweep_.size(); ++k) {
            if (k + kAhead < sweep_.size()) {
                __builtin_prefetch(&boxes_[sweep_[k + kAhead].entry]);
                __builtin_prefetch(&hot_[sweep_[k + kAhead].entry]);
            }
            SweepItem& item = sweep_[k];
            item.box = boxes_[item.entry];
            item.roles = roles_of(hot_[item.entry]);
        }
        // Nearly sorted from the last step: insertion sort is linear then.
        for (std::size_t i = 1; i < sweep_.size(); ++i) {
            const SweepItem moving = sweep_[i];
            std::size_t j = i;
            while (j > 0 && by_min_x(moving, sweep_[j - 1])) {
                sweep_[j] = sweep_[j - 1];
                --j;
            }
            sweep_[j] = moving;
        }
    }
    if (sweep_.size() >= grid_from) {
        sweep_grid();
        return;
    }
    for (std::size_t a = 0; a < sweep_.size(); ++a) {
        const Aabb& box = sweep_[a].box;
        for (std::size_t b = a + 1; b < sweep_.size(); ++b) {
            const Aabb& other = sweep_[b].box;
            if (other.min.x > box.max.x) break;
            if (other.min.y > box.max.y || box.min.y > other.max.y || other.min.z > box.max.z ||
                box.min.z > other.max.z) {
                continue;
            }
            consider(sweep_[a].entry, sweep_[b].entry);
        }
    }
}

namespace {

constexpr std::uint32_t kTrigger = 1, kDynamic = 2, kMobile = 4, kOverlapping = 8, kStilled = 16;

}  // namespace

std::uint32_t Physics::roles_of(const Hot& h) {
    return (h.trigger ? kTrigger : 0) | (h.dynamic ? kDynamic : 0) | (h.mobile ? kMobile : 0) |
           (h.overlaps > 0 ? kOverlapping : 0) | (h.stilled ? kStilled : 0);
}

// The same decisions consider() takes from the roles alone: a trigger pair
// needs a mobile side, or two sides already overlapping something of which
// one stopped while overlapping; any other pair a dynamic side (which is
// mobile). So a box neither mobile nor stopped pairs only with boxes that are.
bool Physics::may_pair(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t either = x | y;
    if (either & kTrigger) {
        return (either & kMobile) || ((x & y & kOverlapping) && (either & kStilled));
    }
    return either & kDynamic;
}

namespace {

// The sweep's test for boxes at sweep positions a < b: b starts on x before a
// ends (the sorted order makes every box between them start no later, so the
// sweep reaches b), and they overlap on y and z.
bool sweep_pair(const Aabb& box, const Aabb& other) {
    return !(other.min.x > box.max.x) && !(other.min.y > box.max.y || box.min.y > other.max.y ||
                                           other.min.z > box.max.z || box.min.z > other.max.z);
}

// Cell of a coordinate: monotone in it, so two boxes that overlap share a cell.
std::int32_t cell_of(float v, float origin, float inverse, std::int32_t cells) {
    const float t = (v - origin) * inverse;
    if (!(t >= 0)) return 0;
    if (t >= static_cast<float>(cells)) return cells - 1;
    return std::min(static_cast<std::int32_t>(t), cells - 1);
}

constexpr float kGridReach = 1e6f;        // boxes reaching past this go to the wide list
constexpr std::int64_t kWideCells = 256;  // as do boxes over more cells than this

bool gridded(const Aabb& b) {
    return b.min.x >= -kGridReach && b.max.x <= kGridReach && b.min.z >= -kGridReach &&
           b.max.z <= kGridReach && b.min.x <= b.max.x && b.min.z <= b.max.z;
}

}  // namespace

namespace {

// Boxes that pair only with these: a box neither of them pairs with nothing
// like itself (see may_pair).
bool active(std::uint32_t roles) { return roles & (kTrigger | kDynamic); }
// Of those, the ones a box that never moves may pair with.
bool lively(std::uint32_t roles) { return active(roles) && (roles & (kMobile | kStilled)); }
// Below this many lively boxes, a box that never moves tests them all instead of the grid.
constexpr std::size_t kFewLively = 32;

}  // namespace

// The same pairs, in the same order, as the sweep along x: for each box in
// sweep order, its partners later in that order. Every pair has a trigger or
// a dynamic box on one side (the active ones), so only those are put in a
// grid over x and z whose cell is about their mean box; each other box
// looks for its active partners there, each active box for its active
// partners later in the sweep. Boxes too wide for the grid are tested
// against every active box. The pairs, found in no order, are then ordered.
void Physics::sweep_grid() {
    size_grid();
    place_in_grid();
    fill_grid();
    if constexpr (kChecksOn) {
        const std::string fault = validate_grid();
        HUNT_ASSERT(fault.empty(), fault.c_str());
    }
    found_.clear();
    if (active_.empty()) return;
    for (std::uint32_t a = 0; a < static_cast<std::uint32_t>(sweep_.size()); ++a) {
        pairs_in_grid(a);
    }
    order_found();
}

// The grid's cell: about the mean active box (the boxes that look partners up
// in it are mostly smaller, so a cell of them passes over fewer), and no
// more cells than about two per active box; it spans every box, so the rest
// fall in it too.
void Physics::size_grid() {
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    double extent = 0;
    std::uint32_t sized = 0;
    for (const SweepItem& item : sweep_) {
        if (!gridded(item.box)) continue;
        lo = glm::min(lo, item.box.min);
        hi = glm::max(hi, item.box.max);
        if (!active(item.roles)) continue;
        extent += (item.box.max.x - item.box.min.x) + (item.box.max.z - item.box.min.z);
        ++sized;
    }
    grid_ = {lo, 1, 1, 1};
    if (sized == 0) return;
    const float span_x = hi.x - lo.x, span_z = hi.z - lo.z;
    float cell = static_cast<float>(extent / sized) * 0.5f;
    cell = std::max(cell, std::sqrt(span_x * span_z / (2.f * static_cast<float>(sized))));
    cell = std::max(cell, 1e-3f);
    grid_.inverse = 1 / cell;
    grid_.nx = static_cast<std::int32_t>(std::min(4096.f, std::floor(span_x * grid_.inverse) + 1));
    grid_.nz = static_cast<std::int32_t>(std::min(4096.f, std::floor(span_z * grid_.inverse) + 1));
}

// Each box's cells, and for the active ones their count per cell into
// cell_start_ (as offsets once summed); boxes off the grid or over too many
// cells are wide. Lists the active boxes, the wide ones apart, in sweep order.
void Physics::place_in_grid() {
    const auto count = static_cast<std::uint32_t>(sweep_.size());
    const std::int32_t nx = grid_.nx, nz = grid_.nz;
    active_.clear();
    wide_active_.clear();
    lively_.clear();
    spans_.resize(count);
    cell_start_.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz) + 1, 0);
    for (std::uint32_t r = 0; r < count; ++r) {
        const Aabb& b = sweep_[r].box;
        Span& s = spans_[r];
        const bool act = active(sweep_[r].roles);
        if (act) active_.push_back(r);
        if (lively(sweep_[r].roles)) lively_.push_back(r);
        if (gridded(b)) {
            s = {cell_of(b.min.x, grid_.lo.x, grid_.inverse, nx),
                 cell_of(b.max.x, grid_.lo.x, grid_.inverse, nx),
                 cell_of(b.min.z, grid_.lo.z, grid_.inverse, nz),
                 cell_of(b.max.z, grid_.lo.z, grid_.inverse, nz)};
        }
        if (!gridded(b) || std::int64_t(s.x1 - s.x0 + 1) * (s.z1 - s.z0 + 1) > kWideCells) {
            s = {-1, -1, -1, -1};
            if (act) wide_active_.push_back(r);
            continue;
        }
        if (!act) continue;
        for (std::int32_t z = s.z0; z <= s.z1; ++z) {
            for (std::int32_t x = s.x0; x <= s.x1; ++x) ++cell_start_[std::size_t(z) * nx + x + 1];
        }
    }
    for (std::size_t c = 1; c < cell_start_.size(); ++c) cell_start_[c] += cell_start_[c - 1];
}

// Every cell's active boxes, filled in sweep order, so each cell lists them in that order.
void Physics::fill_grid() {
    const std::int32_t nx = grid_.nx;
    cell_items_.resize(cell_start_.back());
    std::vector<std::uint32_t>& fill = near_;
    fill.assign(cell_start_.begin(), cell_start_.end() - 1);
    for (const std::uint32_t r : active_) {
        const Span& s = spans_[r];
        if (s.x0 < 0) continue;
        for (std::int32_t z = s.z0; z <= s.z1; ++z) {
            for (std::int32_t x = s.x0; x <= s.x1; ++x) {
                cell_items_[fill[std::size_t(z) * nx + x]++] = {sweep_[r].box, r, sweep_[r].roles,
                                                                s.x0, s.z0};
            }
        }
    }
}

// The pairs of the box at sweep position `a` it is the one to find: an
// active box its active partners later in the sweep, any other box all its
// partners (which are all active). Each goes to found_ as (earlier, later).
void Physics::pairs_in_grid(std::uint32_t a) {
    const SweepItem& item = sweep_[a];
    const std::uint32_t roles = item.roles;
    const bool own_side = active(roles);
    const Span& s = spans_[a];
    auto take = [&](std::uint32_t b) {
        if (!may_pair(roles, sweep_[b].roles)) return;
        const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
        if (sweep_pair(sweep_[lo].box, sweep_[hi].box)) found_.push_back({lo, hi});
    };
    const bool still = !(roles & (kMobile | kStilled));
    if (s.x0 < 0 || (still && lively_.size() <= kFewLively)) {
        for (const std::uint32_t b : still ? lively_ : active_) {
            if (b != a && (!own_side || b > a)) take(b);
        }
        return;
    }
    for (std::int32_t z = s.z0; z <= s.z1; ++z) {
        for (std::int32_t x = s.x0; x <= s.x1; ++x) {
            const std::size_t cell = std::size_t(z) * grid_.nx + x;
            const CellItem* it = cell_items_.data() + cell_start_[cell];
            const CellItem* last = cell_items_.data() + cell_start_[cell + 1];
            if (own_side) {
                it = std::upper_bound(it, last, a,
                                      [](std::uint32_t r, const CellItem& c) { return r < c.r; });
            }
            for (; it != last; ++it) {
                if (!may_pair(roles, it->roles)) continue;
                // A pair sharing several cells is taken in the one holding
                // the low corner of their overlap (the cell of a larger
                // coordinate is never smaller, so that is the larger
                // of their first cells).
                if (std::max(s.x0, it->x0) != x || std::max(s.z0, it->z0) != z) continue;
                const bool later = it->r > a;
                if (later ? sweep_pair(item.box, it->box) : sweep_pair(it->box, item.box)) {
                    found_.push_back(later ? std::pair{a, it->r} : std::pair{it->r, a});
                }
            }
        }
    }
    for (const std::uint32_t b : wide_active_) {
        if (!own_side || b > a) take(b);
    }
}

// The pairs found, handed to consider() by their earlier box's sweep
// position and then their later one's: counted into buckets by the earlier,
// each bucket (a few partners) sorted.
void Physics::order_found() {
    const auto count = static_cast<std::uint32_t>(sweep_.size());
    std::vector<std::uint32_t>& start = found_start_;
    start.assign(count + 1, 0);
    for (const auto& [lo, hi] : found_) ++start[lo + 1];
    for (std::uint32_t r = 1; r <= count; ++r) start[r] += start[r - 1];
    std::vector<std::uint32_t>& fill = near_;
    fill.assign(start.begin(), start.end() - 1);
    found_later_.resize(found_.size());
    for (const auto& [lo, hi] : found_) found_later_[fill[lo]++] = hi;
    for (std::uint32_t a = 0; a < count; ++a) {
        auto* first = found_later_.data() + start[a];
        auto* last = found_later_.data() + start[a + 1];
        if (first == last) continue;
        std::sort(first, last);
        for (auto* b = first; b != last; ++b) consider(sweep_[a].entry, sweep_[*b].entry);
    }
}

void Physics::consider(std::size_t i, std::size_t j) {
    HUNT_ASSERT(i < hot_.size() && j < hot_.size() && i != j,
                "a pair of colliders not in the world");
    const Hot& x = hot_[i];
    const Hot& y = hot_[j];
    if (x.object == y.object) return;
    if (x.rig && x.rig == y.rig) return;
    const auto pair = std::pair{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)};
    if (x.trigger || y.trigger) {
        // Two colliders that cannot move only matter when they already
        // overlap, which needs one of them to have stopped while overlapping.
        if (!x.mobile && !y.mobile &&
            (!(x.stilled || y.stilled) || find_pair(triggers_, i, j) == kNoPair)) {
            return;
        }
        trigger_candidates_.push_back(pair);
    } else if (x.dynamic || y.dynamic) {
        collision_candidates_.push_back(pair);
    }
}

void Physics::resolve_collisions() {
    auto velocity = [](const Entry& e) {
        const Body* body = e.body.get();
        return body ? body->velocity : Vec3(0);
    };
    std::vector<Touch>& touches = touches_;
    std::vector<bool>& touched = touched_;
    touches.clear();
    touched.assign(collision_candidates_.size(), false);
    for (int round = 0; round < kResolveRounds; ++round) {
        bool pushed = false;
        for (std::size_t k = 0; k < collision_candidates_.size(); ++k) {
            auto [i, j] = collision_candidates_[k];
            if (!hot_[i].dynamic) std::swap(i, j);
            Entry& a = entries_[i];
            Entry& b = entries_[j];
            const bool b_dynamic = hot_[j].dynamic;
            const auto c = contact(a.shape, b.shape, kSkin, a.reference);
            if (!c) continue;
            if (!touched[k]) {
                // The velocity they meet with, before the contact changes it.
                touched[k] = true;
                touches.push_back({i, j, *c, velocity(a) - velocity(b)});
            }
            if (c->depth <= 0) continue;
            HUNT_ASSERT(a.body.get() != nullptr, "a dynamic collider without its body");
            Body& body_a = *a.body.get();
            Body* body_b = b_dynamic ? b.body.get() : nullptr;
            const float inv_a = 1 / std::max(body_a.mass, 1e-6f);
            const float inv_b = body_b ? 1 / std::max(body_b->mass, 1e-6f) : 0.f;
            const float share_a = inv_a / (inv_a + inv_b);
            const Vec3 push = c->normal * c->depth;
            body_a.transform().translate_world(push * share_a);
            a.shape.translate(push * share_a);
            a.reference = a.shape.center;
            if (body_b) {
                body_b->transform().translate_world(-push * (1 - share_a));
                b.shape.translate(-push * (1 - share_a));
            }
            const Vec3 vb = body_b ? body_b->velocity : Vec3(0);
            const float approach = glm::dot(body_a.velocity - vb, c->normal);
            if (approach < 0) {
                const float impulse = -approach / (inv_a + inv_b);
                body_a.velocity += c->normal * impulse * inv_a;
                if (body_b) body_b->velocity -= c->normal * impulse * inv_b;
            }
            if (c->normal.y > 0.5f) {
                const Vec3 n = c->normal;
                const Vec3 slide = body_a.velocity - n * glm::dot(body_a.velocity, n);
                const float len = glm::length(slide);
                const float brake =
                    kFriction * glm::length(gravity) * n.y * world_->time().fixed_delta;
                if (len > 0) body_a.velocity -= slide * (std::min(len, brake) / len);
            }
            pushed = true;
        }
        if (!pushed) break;
    }

    const std::uint64_t stamp = steps_;
    for (const Touch& t : touches) {
        const Entry& a = entries_[t.a];
        const Entry& b = entries_[t.b];
        if (const std::uint32_t row = find_pair(contacts_, t.a, t.b); row != kNoPair) {
            contacts_.rows[row].stamp = stamp;
            continue;
        }
        add_pair(contacts_, t.a, t.b, stamp);
        queue_.push_back({Event::Kind::Collide, Ref<Collider>(a.collider),
                          Ref<Collider>(b.collider), t.contact, t.relative_velocity});
    }
    drop_pairs(contacts_, [&](const Pair& p) { return p.stamp != stamp; });
}

void Physics::update_triggers() {
    const std::uint64_t stamp = steps_;
    std::vector<Event>& enters = enters_;
    enters.clear();
    // The candidates come in sweep order, their entries and pair lists by
    // slot: far apart. What each needs is asked for ahead, in three waves:
    // its entries, hot state and list headers, then the shorter list, then
    // the rows it names.
    constexpr std::size_t kAhead = 4;
    const std::size_t count = trigger_candidates_.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + 3 * kAhead < count) {
            for (const std::uint32_t s : {trigger_candidates_[k + 3 * kAhead].first,
                                          trigger_candidates_[k + 3 * kAhead].second}) {
                const auto* shape = reinterpret_cast<const char*>(&entries_[s].shape);
                __builtin_prefetch(shape);
                __builtin_prefetch(shape + 64);
                __builtin_prefetch(&hot_[s]);
                __builtin_prefetch(&triggers_.lists[s]);
            }
        }
        if (k + 2 * kAhead < count) {
            __builtin_prefetch(shorter_list(trigger_candidates_[k + 2 * kAhead]).data());
        }
        if (k + kAhead < count) {
            const auto& list = shorter_list(trigger_candidates_[k + kAhead]);
            for (std::size_t n = 0; n < std::min<std::size_t>(list.size(), 4); ++n) {
                __builtin_prefetch(&triggers_.rows[list[n]]);
            }
        }
        const auto [i, j] = trigger_candidates_[k];
        const Entry& x = entries_[i];
        const Entry& y = entries_[j];
        if (!overlapping(x.shape, y.shape)) continue;
        if (const std::uint32_t row = find_pair(triggers_, i, j); row != kNoPair) {
            triggers_.rows[row].stamp = stamp;
            continue;
        }
        add_pair(triggers_, i, j, stamp);
        ++hot_[i].overlaps;
        ++hot_[j].overlaps;
        enters.push_back({Event::Kind::Enter,
                          Ref<Collider>(x.collider),
                          Ref<Collider>(y.collider),
                          {},
                          Vec3(0)});
    }
    std::vector<Event>& exits = exits_;
    exits.clear();
    end_overlaps([&](const Pair& p) { return p.stamp != stamp; }, exits);
    // Collisions found while resolving are already queued; a body that left
    // one volume for the next hears the exit before the entry.
    std::vector<Event>& collisions = collisions_;
    collisions.clear();
    collisions.swap(queue_);
    for (auto& e : exits) queue_.push_back(std::move(e));
    for (auto& e : enters) queue_.push_back(std::move(e));
    for (auto& e : collisions) queue_.push_back(std::move(e));
    exits.clear();
    enters.clear();
    collisions.clear();
}

// --- reports -------------------------------------------------------------------

void Physics::post(Event event) {
    queue_.push_back(std::move(event));
    drain();
}

void Physics::drain() {
    if (draining_) return;  // the running drain picks the new event up
    draining_ = true;
    for (std::size_t k = 0; k < queue_.size(); ++k) {
        const Event event = queue_[k];
        deliver(event);
    }
    queue_.clear();
    draining_ = false;
}

void Physics::deliver(const Event& event) {
    // Not re-entered (a report raised during one waits in the queue), so the
    // list of hearers is scratch kept for its capacity.
    std::vector<Ref<Component>>& components = hearers_;
    auto tell = [&](Collider& self, Collider& other, bool first) {
        components.clear();
        for (const auto& c : self.object().components()) components.emplace_back(c.get());
        if (GameObject* rig = rig_of(self.object()); rig && rig != &self.object()) {
            for (const auto& c : rig->components()) components.emplace_back(c.get());
        }
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || !c->active_and_enabled()) continue;
            switch (event.kind) {
                case Event::Kind::Enter:
                    c->on_trigger_enter(other);
                    break;
                case Event::Kind::Exit:
                    c->on_trigger_exit(other);
                    break;
                case Event::Kind::Collide: {
                    const Collision collision{
                        other, self, event.contact.point,
                        first ? event.contact.normal : -event.contact.normal,
                        first ? event.relative_velocity : -event.relative_velocity};
                    c->on_collision(collision);
                    break;
                }
            }
            if (!event.a || !event.b) return;  // a party is gone; nobody can be told of it
        }
    };
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (!a || !b) return;
    tell(*a, *b, true);
    a = event.a.get();
    b = event.b.get();
    if (a && b) tell(*b, *a, false);
}

// --- books ---------------------------------------------------------------------

void Physics::check() const {
    if constexpr (kChecksOn) {
        const std::string fault = validate();
        HUNT_ASSERT(fault.empty(), fault.c_str());
    }
}

std::string Physics::validate() const {
    const std::size_t count = entries_.size();
    if (hot_.size() != count || boxes_.size() != count) {
        return "the collider arrays differ in length";
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Collider* c = entries_[i].collider;
        if (!c || c->slot_ != static_cast<std::int32_t>(i)) {
            return "collider slot " + std::to_string(i) + " holds a collider that is not there";
        }
        if (hot_[i].object != &c->object()) {
            return "collider slot " + std::to_string(i) + " names another object";
        }
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (!bodies_[i] || bodies_[i]->slot_ != static_cast<std::int32_t>(i)) {
            return "body slot " + std::to_string(i) + " holds a body that is not there";
        }
    }
    if (std::string fault = validate_book(triggers_, "trigger pair"); !fault.empty()) return fault;
    if (std::string fault = validate_book(contacts_, "contact"); !fault.empty()) return fault;
    for (const Pair& p : triggers_.rows) {
        const Hot& a = hot_[static_cast<std::size_t>(p.a->slot_)];
        const Hot& b = hot_[static_cast<std::size_t>(p.b->slot_)];
        // Roles not yet learnt since a change are learnt before the step looks at the pair.
        const bool known = a.roles_known && b.roles_known;
        if (known && !a.mobile && !b.mobile && !a.stilled && !b.stilled) {
            return "a trigger pair of two colliders that cannot move has neither marked as stopped";
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (triggers_.lists[i].size() != hot_[i].overlaps) {
            return "collider slot " + std::to_string(i) + " counts " +
                   std::to_string(hot_[i].overlaps) + " overlaps in " +
                   std::to_string(triggers_.lists[i].size()) + " pairs";
        }
    }
    if (!sweep_dirty_ && sweep_.size() == count) {
        std::vector<bool> seen(count, false);
        for (std::size_t r = 0; r < sweep_.size(); ++r) {
            const std::uint32_t e = sweep_[r].entry;
            if (e >= count || seen[e]) return "the sweep lists a collider twice or one gone";
            seen[e] = true;
            if (r > 0 && sweep_[r].box.min.x < sweep_[r - 1].box.min.x) {
                return "the sweep is out of order at " + std::to_string(r);
            }
        }
    }
    return {};
}

// Every pair names two members under its key, once, and sits once in both
// parties' lists; every list holds just its collider's pairs.
std::string Physics::validate_book(const PairBook& book, const char* name) const {
    const std::size_t count = entries_.size();
    if (book.lists.size() != count) {
        return std::string("the ") + name + " lists differ in length from the colliders";
    }
    const auto live = [&](const Collider* c) {
        return c && c->slot_ >= 0 && static_cast<std::size_t>(c->slot_) < count &&
               entries_[static_cast<std::size_t>(c->slot_)].collider == c;
    };
    std::vector<std::uint64_t> keys;
    keys.reserve(book.rows.size());
    for (std::size_t row = 0; row < book.rows.size(); ++row) {
        const Pair& p = book.rows[row];
        if (!live(p.a) || !live(p.b) || p.a == p.b) {
            return std::string("a ") + name + " has a party that left";
        }
        const auto a = static_cast<std::size_t>(p.a->slot_);
        const auto b = static_cast<std::size_t>(p.b->slot_);
        if (p.key != key(hot_[a].serial, hot_[b].serial)) {
            return std::string("a ") + name + " is filed wrongly";
        }
        for (const std::size_t s : {a, b}) {
            const auto& list = book.lists[s];
            if (std::count(list.begin(), list.end(), static_cast<std::uint32_t>(row)) != 1) {
                return std::string(name) + " " + std::to_string(row) +
                       " is not listed once by collider slot " + std::to_string(s);
            }
        }
        keys.push_back(p.key);
    }
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) {
        return std::string("a ") + name + " is filed twice";
    }
    for (std::size_t s = 0; s < count; ++s) {
        for (const std::uint32_t row : book.lists[s]) {
            if (row >= book.rows.size() || (book.rows[row].a != entries_[s].collider &&
                                            book.rows[row].b != entries_[s].collider)) {
                return "collider slot " + std::to_string(s) + " lists a " + name + " it is not in";
            }
        }
    }
    return {};
}

// The grid just filled: every box listed once in each cell of its span, in
// sweep order, and nowhere else.
std::string Physics::validate_grid() const {
    std::size_t cells = 0;
    for (std::uint32_t r = 0; r < spans_.size(); ++r) {
        const Span& s = spans_[r];
        if (s.x0 >= 0 && active(sweep_[r].roles)) {
            cells += std::size_t(s.x1 - s.x0 + 1) * std::size_t(s.z1 - s.z0 + 1);
        }
    }
    if (cells != cell_items_.size()) return "the grid holds a box in cells outside its span";
    std::size_t actives = 0, livelies = 0;
    for (const SweepItem& item : sweep_) {
        actives += active(item.roles);
        livelies += lively(item.roles);
    }
    for (const auto& [list, pick, count] :
         {std::tuple{&active_, &active, actives}, std::tuple{&lively_, &lively, livelies}}) {
        if (list->size() != count) return "a list of the boxes that pair is short or too long";
        for (std::size_t k = 0; k < list->size(); ++k) {
            if (!pick(sweep_[(*list)[k]].roles) || (k > 0 && (*list)[k - 1] >= (*list)[k])) {
                return "a list of the boxes that pair is wrong or out of sweep order";
            }
        }
    }
    for (std::size_t c = 0; c + 1 < cell_start_.size(); ++c) {
        const std::int32_t x = static_cast<std::int32_t>(c % std::size_t(grid_.nx));
        const std::int32_t z = static_cast<std::int32_t>(c / std::size_t(grid_.nx));
        for (std::uint32_t i = cell_start_[c]; i < cell_start_[c + 1]; ++i) {
            const CellItem& item = cell_items_[i];
            const std::uint32_t r = item.r;
            if (r >= spans_.size()) return "grid cell " + std::to_string(c) + " lists a box gone";
            const Span& s = spans_[r];
            if (!active(sweep_[r].roles)) {
                return "grid cell " + std::to_string(c) + " lists a box that pairs with no box";
            }
            if (x < s.x0 || x > s.x1 || z < s.z0 || z > s.z1) {
                return "grid cell " + std::to_string(c) + " lists a box not over it";
            }
            if (item.x0 != s.x0 || item.z0 != s.z0 || item.roles != sweep_[r].roles ||
                std::memcmp(&item.box, &sweep_[r].box, sizeof(Aabb)) != 0) {
                return "grid cell " + std::to_string(c) + " copies a box's span or roles wrongly";
            }
            if (i > cell_start_[c] && cell_items_[i - 1].r >= r) {
                return "grid cell " + std::to_string(c) + " is out of sweep order";
            }
        }
    }
    return {};
}

// --- queries -------------------------------------------------------------------

namespace {

// Whether the part of a ray (unit direction) up to max_distance comes near
// the box: a little slack on every side, so rounding can only let more
// colliders through to the exact test, never fewer.
bool ray_near(const Aabb& box, Vec3 origin, Vec3 dir, float max_distance) {
    float enter = 0, leave = max_distance;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = box.min[axis], hi = box.max[axis];
        const float slack = 1e-4f * (1 + std::max(std::fabs(lo), std::fabs(hi)));
        const float o = origin[axis], d = dir[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo - slack || o > hi + slack) return false;
            continue;
        }
        float t0 = (lo - slack - o) / d, t1 = (hi + slack - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (!(enter <= leave + 1e-4f * (1 + max_distance))) return false;
    }
    return true;
}

}  // namespace

std::optional<RayHit> Physics::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                        RayOptions options) const {
    ++ray_casts_;
    const Vec3 dir = normalized(direction);
    if (dir == Vec3(0) || !(max_distance >= 0)) return std::nullopt;
    std::optional<RayHit> best;
    for (std::size_t i = 0; i < hot_.size(); ++i) {
        const Hot& h = hot_[i];
        Collider& c = *entries_[i].collider;
        // One added since the last step may have had its fields set since.
        if ((h.current ? h.trigger : c.is_trigger) && !options.hit_triggers) continue;
        if (!(options.layer_mask & (1u << (static_cast<unsigned>(h.object->layer()) & 31u)))) {
            continue;
        }
        const bool unmoved = h.current && h.object->transform().moves() == h.moves;
        if (unmoved && !h.unbounded && !ray_near(boxes_[i], origin, dir, max_distance)) continue;
        const auto hit =
            ray_hit(unmoved ? entries_[i].shape : c.world_shape(), origin, dir, max_distance);
        if (!hit || (best && hit->distance >= best->distance)) continue;
        best = RayHit{&c.object(), &c, origin + dir * hit->distance, hit->normal, hit->distance};
    }
    return best;
}

std::vector<Collider*> Physics::inside(const Collider& trigger) const {
    std::vector<std::pair<std::uint64_t, Collider*>> found;
    if (trigger.slot_ >= 0 && static_cast<std::size_t>(trigger.slot_) < entries_.size() &&
        entries_[static_cast<std::size_t>(trigger.slot_)].collider == &trigger) {
        for (const std::uint32_t row : triggers_.lists[static_cast<std::size_t>(trigger.slot_)]) {
            const Pair& o = triggers_.rows[row];
            found.emplace_back(o.key, o.a == &trigger ? o.b : o.a);
        }
    }
    std::sort(found.begin(), found.end());  // a stable order, whatever the table's
    std::vector<Collider*> out;
    for (auto& [k, c] : found) out.push_back(c);
    return out;
}

const std::vector<Physics::Blocker>& Physics::blockers(const CharacterMover& mover,
                                                       const Aabb& region) const {
    GameObject* own_rig = rig_of(mover.object());
    std::vector<Blocker>& out = blockers_;
    out.clear();
    for (std::size_t i = 0; i < hot_.size(); ++i) {
        const Hot& h = hot_[i];
        const Entry& e = entries_[i];
        Collider* c = e.collider;
        if (c == &mover || (h.current ? h.trigger : c->is_trigger)) continue;
        if (h.object == &mover.object()) continue;
        if (own_rig && (h.roles_known ? h.rig : rig_of(c->object())) == own_rig) continue;
        if (h.current && h.object->transform().moves() == h.moves) {
            if (!h.unbounded && !boxes_[i].overlaps(region)) continue;
            out.push_back({c, e.shape});
            continue;
        }
        WorldShape shape = c->world_shape();
        if (!shape.unbounded() && !bounding_box(shape).overlaps(region)) continue;
        out.push_back({c, shape});
    }
    return out;
}

}  // namespace host
