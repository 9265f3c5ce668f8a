/*
 * Gathers the figures of a hunt while the play scene runs and draws them as a panel on the result
 * scene. The state lives in one static object because it has to outlast the scene it was read
 * from. Calls to follow_hunt during play read the quest panel and the clock; the first one on the
 * result scene fixes the time used and marks the summary ready, and later ones keep the balance
 * fresh. Drawing only reads that summary, so it shows nothing until this has happened.
 */
#include "window/screens/hunt_summary.h"

#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/prefs_keys.h"
#include "game/species_catalogue.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_player.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "window/controls/scene_walk.h"
#include "window/screens/fonts.h"

namespace window {
namespace {

constexpr std::string_view kPlayScene = "GamePlay";
constexpr std::string_view kResultScene = "LevelComplet";
// The quest panel: a row per species of the level, each with its picture, its target and the
// number taken so far.
constexpr std::string_view kQuestPanel = "Quest";
constexpr std::string_view kRowTarget = "Target", kRowTaken = "Total";
constexpr std::string_view kRateDialogue = "RateDialog";
constexpr double kReadEvery = 0.25;  // seconds between readings of the panel

struct Follow {
    SceneMark scene;
    double next_read = 0;
    // Game time of the first frame in play; negative until there has been one.
    double play_started = -1;
    double play_last = 0;
    HuntSummary summary;
};

Follow& follow() {
    static Follow f;
    return f;
}

// Looks at direct children only, and the first one with the name decides.
const host::Text* child_text(const host::GameObject& row, std::string_view name) {
    for (const auto& c : row.children()) {
        if (c->name() == name) return c->get<host::Text>();
    }
    return nullptr;
}

// The species' word for a quest-panel row ("Hipo_Iocn" -> "Hippo"), from the catalogue; the
// row's name up to its first underscore for a row the catalogue does not know.
void species_of(const std::string& row, std::string& out) {
    std::string_view word;
    for (const game::SpeciesInfo& s : game::kSpecies) {
        if (s.icon == row) word = s.word;
    }
    // With no underscore, find gives npos and substr keeps the whole name; "Deer_Icon" would give
    // "Deer".
    if (word.empty()) word = std::string_view(row).substr(0, row.find('_'));
    out.assign(word);
    // Capitals sit 32 below small letters in ASCII: 'd' is 100, 'D' is 68.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
}

void read_panel(const host::Scene& scene, HuntSummary& s) {
    const host::GameObject* panel = nullptr;
    window::walk_scene(scene, [&](host::GameObject& o) {
        if (o.name() == kQuestPanel && o.active_in_hierarchy()) panel = &o;
        return panel == nullptr;
    });
    // Without an active panel the last reading stays as it was, so the summary keeps its rows.
    if (!panel) return;
    int n = 0;
    for (const auto& row : panel->children()) {
        // Rows past the summary's fixed capacity are dropped, which keeps the index below in
        // range.
        if (!row->active_self() || n >= static_cast<int>(s.rows.size())) continue;
        const host::Text* target = child_text(*row, kRowTarget);
        const host::Text* taken = child_text(*row, kRowTaken);
        // Checked before n moves on, so a row that is not filled in leaves no gap in the summary.
        if (!target || !taken || target->text.empty()) continue;
        HuntSummary::Row& r = s.rows[static_cast<std::size_t>(n++)];
        // The species name is worked out again only when another row object takes this slot; the
        // numbers are read every time.
        if (r.row != row.get()) {
            r.row = row.get();
            species_of(row->name(), r.species);
        }
        r.target = std::atoi(target->text.c_str());
        r.taken = std::atoi(taken->text.c_str());
    }
    // Slots past this count may hold older rows, so readers must stop at row_count.
    s.row_count = n;
}

}  // namespace

void follow_hunt(host::World& world) {
    Follow& f = follow();
    const host::Scene& scene = world.scene();
    const double now = world.time().time;
    if (!f.scene.same(scene)) {
        // Must be taken before the branches below reset the summary: it tells whether a hunt with
        // at least one quest row and a started clock is held.
        const bool from_play = f.summary.row_count > 0 && f.play_started >= 0;
        f.scene.mark(scene);
        // A time left from the previous scene must not delay the first reading in this one.
        f.next_read = 0;
        if (scene.name() == kPlayScene) {
            f.summary = HuntSummary{};
            // The balance on entering play is what the earnings are later measured from.
            f.summary.coins_before = world.prefs().get_float(prefs_keys::TotalCoins);
            f.play_started = -1;
        } else if (scene.name() == kResultScene && from_play) {
            // From the first to the last frame in play: 12.0 to 95.5 gives 83.5 seconds.
            f.summary.seconds = f.play_last - f.play_started;
            f.summary.ready = true;
        } else if (scene.name() != kResultScene) {
            f.summary.ready = false;
        }
    }
    if (scene.name() == kPlayScene) {
        // In play: the clock runs and the player is on the field.
        const auto* player = scene.find_first<host::fps::Player>();
        if (player && world.time().time_scale > 0 && !player->restarting()) {
            // Set once per hunt, while play_last moves on with every frame in play.
            if (f.play_started < 0) f.play_started = now;
            f.play_last = now;
        }
        if (now >= f.next_read) {
            f.next_read = now + kReadEvery;
            read_panel(scene, f.summary);
        }
    } else if (scene.name() == kResultScene && f.summary.ready) {
        // The result screen pays in its first frame: the balance is read from then on.
        f.summary.coins_after = world.prefs().get_float(prefs_keys::TotalCoins);
    }
}

const HuntSummary& hunt_summary() { return follow().summary; }

void draw_hunt_summary(ImDrawList* list, host::World& world, const Fonts& fonts, float width,
                       float height) {
    const HuntSummary& s = hunt_summary();
    if (world.scene().name() != kResultScene || !s.ready) return;
    // The rate dialogue asks its question first.
    if (const host::GameObject* rate = world.scene().find(kRateDialogue);
        rate && rate->active_in_hierarchy())
        return;
    ImFont* font = fonts.body ? fonts.body : ImGui::GetFont();
    const float size = font->FontSize;
    const float line = size * 1.35f;
    // The three extra lines are time, coins and balance; the box height follows from this, so
    // another line drawn below needs a higher count.
    const int lines = s.row_count + 3;
    const float u = height / 720.f;
    // Between the title and the buttons, in a panel of the menus' glass.
    const float top = height * 0.36f, box_w = 460 * u;
    // The 24 units are 12 above and 12 below the text. With a line of 27 at 720 pixels high, two
    // species make 5 * 27 + 24 = 159.
    const float box_h = line * static_cast<float>(lines) + 24 * u;
    const ImVec2 min{width / 2 - box_w / 2, top}, max{width / 2 + box_w / 2, top + box_h};
    list->AddRectFilled(min, max, IM_COL32(20, 30, 25, 215), 14 * u);
    list->AddRect(min, max, IM_COL32(245, 200, 90, 230), 14 * u, 0, 2);
    float y = top + 12 * u;
    // Draws one line, the left text from the left margin and the right text ending at the right
    // one, then moves y down for the next call.
    auto row = [&](const char* left, const char* right, ImU32 colour) {
        list->AddText(font, size, {min.x + 24 * u, y}, colour, left);
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, right);
        list->AddText(font, size, {max.x - 24 * u - extent.x, y}, colour, right);
        y += line;
    };
    char right[48];
    for (int i = 0; i < s.row_count; ++i) {
        const HuntSummary::Row& r = s.rows[static_cast<std::size_t>(i)];
        // The buffer can be reused for each line because AddText turns the text into vertices
        // before it returns.
        std::snprintf(right, sizeof right, "%d / %d", r.taken, r.target);
        row(r.species.c_str(), right,
            r.taken >= r.target ? IM_COL32(140, 230, 120, 255) : IM_COL32(255, 255, 255, 255));
    }
    // Rounds to the nearest second: 83.5 becomes 84 and reads "1:24".
    const int secs = static_cast<int>(s.seconds + 0.5);
    std::snprintf(right, sizeof right, "%d:%02d", secs / 60, secs % 60);
    row("Time used", right, IM_COL32(255, 255, 255, 255));
    std::snprintf(right, sizeof right, "+%.0f",
                  static_cast<double>(s.coins_after - s.coins_before));
    row("Coins earned", right, IM_COL32(255, 215, 90, 255));
    std::snprintf(right, sizeof right, "%.0f", static_cast<double>(s.coins_after));
    row("Balance", right, IM_COL32(255, 215, 90, 255));
}

}  // namespace window
