// The floor under the stress scene: the least a frame of N animals can cost on this machine,
// written as plainly and as cache-friendly as such a loop can be. Each animal moves, its
// neighbours within 12 m are found through a uniform grid rebuilt by counting sort every frame,
// and it casts one 25 m ray through a grid of static boxes, at the stress scene's density (2,000
// animals on a square 1,000 m wide, and as wide again for every fourfold). The game's own
// StressFrame/N (gameplay_bench) is read as a multiple of FloorFrame/N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr float kCell = 12.f;        // the neighbour radius, so a query looks at 3 x 3 cells
constexpr float kRay = 25.f;         // a look ahead, as a predator's sight or a flight ray
constexpr float kSpeed = 4.f;        // m/s
constexpr float kStep = 1.f / 60.f;  // s

float width_for(int count) { return 1000.f * std::sqrt(static_cast<float>(count) / 2000.f); }

// Cells of a square grid over [-w/2, w/2]^2, with each cell's entries contiguous.
struct Grid {
    int side = 0;
    float origin = 0;
    std::vector<std::uint32_t> start;  // side*side + 1 offsets into `items`
    std::vector<std::uint32_t> items;

    int cell_of(float v) const {
        return std::clamp(static_cast<int>((v - origin) / kCell), 0, side - 1);
    }
    // Counting sort: one pass to count, a prefix sum, one pass to place.
    template <class CellOf>
    void fill(std::size_t n, CellOf cell_of_item) {
        std::fill(start.begin(), start.end(), 0u);
        for (std::size_t i = 0; i < n; ++i) ++start[cell_of_item(i) + 1];
        for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        items.resize(n);
        std::vector<std::uint32_t>& cursor = scratch;
        cursor.assign(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            items[cursor[cell_of_item(i)]++] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t> scratch;
};

struct Box {
    float min_x, min_z, max_x, max_z;
};

// The slab test of a ray segment against a box on the ground plane: the entry distance, or
// `limit` when the segment misses.
float ray_box(float ox, float oz, float dx, float dz, float limit, const Box& b) {
    float t0 = 0, t1 = limit;
    const float inv_x = 1.f / dx, inv_z = 1.f / dz;
    float a = (b.min_x - ox) * inv_x, c = (b.max_x - ox) * inv_x;
    t0 = std::max(t0, std::min(a, c));
    t1 = std::min(t1, std::max(a, c));
    a = (b.min_z - oz) * inv_z;
    c = (b.max_z - oz) * inv_z;
    t0 = std::max(t0, std::min(a, c));
    t1 = std::min(t1, std::max(a, c));
    return t0 <= t1 ? t0 : limit;
}

struct Floor {
    explicit Floor(int count) : n(static_cast<std::size_t>(count)) {
        const float w = width_for(count);
        half = w / 2;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-half, half), turn(0, 6.2831853f);
        x.resize(n), z.resize(n), vx.resize(n), vz.resize(n), seen.resize(n), hit.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = across(random), z[i] = across(random);
            const float a = turn(random);
            vx[i] = std::cos(a) * kSpeed, vz[i] = std::sin(a) * kSpeed;
        }
        for (Grid* g : {&animals, &scenery}) {
            g->side = static_cast<int>(std::ceil(w / kCell));
            g->origin = -half;
            g->start.assign(static_cast<std::size_t>(g->side * g->side) + 1, 0);
        }
        // As many trees and rocks as animals, 1 to 3 m across.
        std::uniform_real_distribution<float> size(0.5f, 1.5f);
        boxes.resize(n);
        for (Box& b : boxes) {
            const float cx = across(random), cz = across(random), r = size(random);
            b = {cx - r, cz - r, cx + r, cz + r};
        }
        // Listed once per cell a box overlaps (at most four, boxes being smaller than cells).
        std::vector<std::pair<std::uint32_t, std::uint32_t>> listed;  // (cell, box)
        for (std::uint32_t b = 0; b < boxes.size(); ++b) {
            const Box& box = boxes[b];
            for (int gz = scenery.cell_of(box.min_z); gz <= scenery.cell_of(box.max_z); ++gz) {
                for (int gx = scenery.cell_of(box.min_x); gx <= scenery.cell_of(box.max_x); ++gx) {
                    listed.push_back({static_cast<std::uint32_t>(gz * scenery.side + gx), b});
                }
            }
        }
        scenery.fill(listed.size(), [&](std::size_t i) { return listed[i].first; });
        for (std::uint32_t& item : scenery.items) item = listed[item].second;
    }

    static std::uint32_t cell(const Grid& g, float px, float pz) {
        return static_cast<std::uint32_t>(g.cell_of(pz) * g.side + g.cell_of(px));
    }

    void move() {
        for (std::size_t i = 0; i < n; ++i) {
            x[i] += vx[i] * kStep, z[i] += vz[i] * kStep;
            if (std::abs(x[i]) > half) vx[i] = -vx[i];
            if (std::abs(z[i]) > half) vz[i] = -vz[i];
        }
    }

    void neighbours() {
        const float r2 = kCell * kCell;
        for (std::size_t i = 0; i < n; ++i) {
            const int cx = animals.cell_of(x[i]), cz = animals.cell_of(z[i]);
            std::uint32_t count = 0;
            for (int gz = std::max(cz - 1, 0); gz <= std::min(cz + 1, animals.side - 1); ++gz) {
                for (int gx = std::max(cx - 1, 0); gx <= std::min(cx + 1, animals.side - 1); ++gx) {
                    const auto c = static_cast<std::size_t>(gz * animals.side + gx);
                    for (std::uint32_t k = animals.start[c]; k < animals.start[c + 1]; ++k) {
                        const std::uint32_t j = animals.items[k];
                        const float dx = x[j] - x[i], dz = z[j] - z[i];
                        count += (dx * dx + dz * dz < r2) & (j != i);
                    }
                }
            }
            seen[i] = count;
        }
    }

    // Walks the ray through exactly the cells it crosses (a digital differential analyser) and
    // tests the boxes listed in each; a box is listed in every cell it overlaps.
    void rays() {
        for (std::size_t i = 0; i < n; ++i) {
            const float speed = std::hypot(vx[i], vz[i]);
            const float dx = vx[i] / speed, dz = vz[i] / speed;
            int cx = scenery.cell_of(x[i]), cz = scenery.cell_of(z[i]);
            const int step_x = dx < 0 ? -1 : 1, step_z = dz < 0 ? -1 : 1;
            const float edge_x = scenery.origin + static_cast<float>(cx + (step_x > 0)) * kCell;
            const float edge_z = scenery.origin + static_cast<float>(cz + (step_z > 0)) * kCell;
            float next_x = dx != 0 ? (edge_x - x[i]) / dx : kRay * 2;
            float next_z = dz != 0 ? (edge_z - z[i]) / dz : kRay * 2;
            const float across_x = dx != 0 ? kCell / std::abs(dx) : kRay * 2;
            const float across_z = dz != 0 ? kCell / std::abs(dz) : kRay * 2;
            float nearest = kRay, entered = 0;
            while (entered < nearest && cx >= 0 && cz >= 0 && cx < scenery.side &&
                   cz < scenery.side) {
                const auto c = static_cast<std::size_t>(cz * scenery.side + cx);
                for (std::uint32_t k = scenery.start[c]; k < scenery.start[c + 1]; ++k) {
                    nearest = std::min(nearest,
                                       ray_box(x[i], z[i], dx, dz, kRay, boxes[scenery.items[k]]));
                }
                if (next_x < next_z) {
                    entered = next_x, next_x += across_x, cx += step_x;
                } else {
                    entered = next_z, next_z += across_z, cz += step_z;
                }
            }
            hit[i] = nearest;
        }
    }

    void frame() {
        move();
        animals.fill(n, [&](std::size_t i) { return cell(animals, x[i], z[i]); });
        neighbours();
        rays();
    }

    std::size_t n;
    float half = 0;
    std::vector<float> x, z, vx, vz, hit;
    std::vector<std::uint32_t> seen;
    std::vector<Box> boxes;
    Grid animals, scenery;
};

void FloorFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Floor floor(count);
    for (int i = 0; i < 60; ++i) floor.frame();
    for (auto _ : state) {
        floor.frame();
        benchmark::DoNotOptimize(floor.seen.data());
        benchmark::DoNotOptimize(floor.hit.data());
    }
    state.counters["per_animal"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FloorFrame)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
