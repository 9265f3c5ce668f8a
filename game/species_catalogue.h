#pragma once
// The fifteen huntable species, one row each, with everything that belongs to
// a species: its slot number, the fragments that recognise a killed animal by
// its object name, the label of the objective-type event, the exact names of
// its per-species fields and tally operation, its sounds, its quest-panel
// picture, the word a person reads, and its place in each order the
// components declare their fields in. The objective record, the hunt tally,
// the window's quest panel and the run's lines all read this table; a new
// species is a new enumerator and a new row, and the checks below refuse a
// table that is incomplete or out of order.
//
// Rows are written with designated initialisers, so a field added later (a
// model, a picture) needs no edit of the rows that leave it at its default.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace game {

// clang-format off
// Index into per-species arrays: the slot number minus one.
enum class Species : std::size_t {
    deer, giraffe, zebra, lion, lioness, tiger, cheetah, buffalo,
    hipo, heyna, gorilla, elephant, shark, dino, croco,
    count_  // not a species: the number of them
};
// clang-format on
inline constexpr std::size_t kSpeciesCount = static_cast<std::size_t>(Species::count_);

constexpr std::size_t index_of(Species s) { return static_cast<std::size_t>(s); }

// A sound the tally plays for an animal: the name it is asked for (compared whole,
// case-sensitive) and the registered name of the tally's clip field that sounds.
struct SpeciesSound {
    std::string_view name;
    std::string_view clip;
    std::string_view log_before = {};  // a line logged before the clip plays
    std::string_view log_after = {};   // and after
};

// The species' place (1-based) in each order its per-species fields and passes
// are declared and walked in. They differ from the slot order and from each
// other; scene files and the registered field lists follow them.
struct SpeciesOrders {
    int record_fields = 0;   // the record's objective flags and target counts
    int tally_counters = 0;  // the tally's counters
    int tally_texts = 0;     // the tally's target and total texts
    int tally_icons = 0;     // the tally's icon rows
    int panel_fill = 0;      // filling the quest panel
    int count_refresh = 0;   // refreshing the running counts after a kill
};

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
};

struct SpeciesInfo {
    Species species{};
    std::string_view key;  // name of the slot value, "deer"
    int number = 0;        // slot value, 1..15
    // Case-sensitive substrings of a killed animal's object name; the second may be empty.
    std::array<std::string_view, 2> fragments{};
    int test_order = 0;            // 1 is tested first
    std::string_view event_label;  // passed with the tally in the objective-type event
    // The tally stops at the record's target instead of counting every kill.
    bool capped = false;
    // Field and operation names.
    std::string_view flag;         // objective flag of the record
    std::string_view target;       // target count of the record
    std::string_view tally;        // tally counter of the hunt tally
    std::string_view icon;         // quest-panel row
    std::string_view target_text;  // quest-panel target count
    std::string_view total_text;   // quest-panel running count
    std::string_view tally_op;     // the species' tally operation
    // The tally operation's log line: prefix, tally, middle, target.
    std::string_view log_prefix = "totalst----";
    std::string_view log_middle = "-----Targetst----";
    SpeciesOrders orders{};
    // The death sounds the tally plays by the animals' sound names (not the kill-name
    // fragments: "comp" and "croco" differ from "Comp" and "crocodile" on purpose).
    std::array<SpeciesSound, 2> death_sounds{};
    std::string_view hit_sound;  // the tally's clip for a hit on this species; empty: none
    // The quest panel's picture: the sprite the scene names and the colour its look wears.
    std::string_view picture;
    Colour picture_colour{};
    std::string_view word;  // how a person calls it ("hippo", not the key's "hipo")
};

// A row leaves out the fields it keeps at their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// In slot-number order, so kSpecies[index_of(s)].species == s.
// clang-format off
inline constexpr std::array<SpeciesInfo, kSpeciesCount> kSpecies{{
    {.species = Species::deer, .key = "deer", .number = 1, .fragments = {"Gazelle", ""},
     .test_order = 1, .event_label = "Deers", .capped = true,
     .flag = "IsFight_Deer_Target", .target = "Deer_Target", .tally = "total_Deer_Hunt",
     .icon = "Deer_Iocn", .target_text = "Target_deer_t", .total_text = "Total_deer_t",
     .tally_op = "Update_Deer_Hunt_Status",
     .log_prefix = "totalwoods----", .log_middle = "-----TargetWood----",
     .orders = {1, 1, 1, 1, 1, 1},
     .death_sounds = {{{"Deer", "deer_Sound"}, {"Gazelle", "deer_Sound"}}}, .hit_sound = "Gethit1",
     .picture = "deer_icon", .picture_colour = {0.78f, 0.55f, 0.3f}, .word = "deer"},
    {.species = Species::giraffe, .key = "giraffe", .number = 2, .fragments = {"Giraffe", ""},
     .test_order = 11, .event_label = "Giraffe", .capped = true,
     .flag = "IsFight_Giraffe_Target", .target = "Giraffe_Target", .tally = "total_giraffe_Hunt",
     .icon = "Giraffe_Iocn", .target_text = "Target_giraffe_t", .total_text = "Total_giraffe_t",
     .tally_op = "Update_Giraffe_Hunt_Status",
     .orders = {3, 2, 2, 3, 2, 2},
     .death_sounds = {{{"Giraffe", "Giraffe_Sound"}}}, .hit_sound = "Gethit1",
     .picture = "giraffe_icon", .picture_colour = {0.92f, 0.7f, 0.25f}, .word = "giraffe"},
    {.species = Species::zebra, .key = "zebra", .number = 3, .fragments = {"Zebra", ""},
     .test_order = 12, .event_label = "Zebra", .capped = true,
     .flag = "IsFight_Zebra_Target", .target = "Zebra_Target", .tally = "total_zebra_Hunt",
     .icon = "Zebra_Iocn", .target_text = "Target_zebra_t", .total_text = "Total_zebra_t",
     .tally_op = "Update_Zebra_Hunt_Status",
     .orders = {2, 3, 3, 2, 3, 3},
     .death_sounds = {{{"Zebra", "Zebra_Sound"}}}, .hit_sound = "Gethit2",
     .picture = "zebra_icon", .picture_colour = {0.92f, 0.92f, 0.92f}, .word = "zebra"},
    {.species = Species::lion, .key = "lion", .number = 4, .fragments = {"LionSV", ""},
     .test_order = 2, .event_label = "Lion",
     .flag = "IsFight_Lion_Target", .target = "Lion_Target", .tally = "total_lion_Hunt",
     .icon = "Lion_Iocn", .target_text = "Target_lion_t", .total_text = "Total_lion_t",
     .tally_op = "Update_Lion_Hunt_Status",
     .orders = {4, 4, 4, 4, 4, 4},
     .death_sounds = {{{"Lion", "tiger1_Sound", "LionSV----"}}},
     .picture = "lion_icon", .picture_colour = {0.85f, 0.62f, 0.28f}, .word = "lion"},
    {.species = Species::lioness, .key = "lioness", .number = 5, .fragments = {"lioness", ""},
     .test_order = 7, .event_label = "Lioness",
     .flag = "IsFight_Lioness_Target", .target = "Lioness_Target", .tally = "total_lioness_Hunt",
     .icon = "Lioness_Iocn", .target_text = "Target_lioness_t", .total_text = "Total_lioness_t",
     .tally_op = "Update_Lioness_Hunt_Status",
     .orders = {5, 5, 5, 5, 5, 5},
     .death_sounds = {{{"lioness", "leoLioness_Sound"}}},
     .picture = "lioness_icon", .picture_colour = {0.7f, 0.55f, 0.35f}, .word = "lioness"},
    {.species = Species::tiger, .key = "tiger", .number = 6, .fragments = {"Tiger", "Jaguar"},
     .test_order = 5, .event_label = "Tiger",
     .flag = "IsFight_Tiger_Target", .target = "Tiger_Target", .tally = "total_tiger_Hunt",
     .icon = "Tiger_Iocn", .target_text = "Target_tiger_t", .total_text = "Total_tiger_t",
     .tally_op = "Update_Tiger_Hunt_Status",
     .orders = {8, 7, 7, 8, 7, 7},
     .death_sounds = {{{"Tiger", "tiger2_Sound", {}, "tiger----"}}},
     .picture = "tiger_icon", .picture_colour = {0.95f, 0.5f, 0.1f}, .word = "tiger"},
    {.species = Species::cheetah, .key = "cheetah", .number = 7, .fragments = {"cheetah", ""},
     .test_order = 3, .event_label = "Cheetah",
     .flag = "IsFight_Cheetah_Target", .target = "Cheetah_Target", .tally = "total_cheetah_Hunt",
     .icon = "Cheetah_Iocn1", .target_text = "Target_cheetah_t", .total_text = "Total_cheetah_t",
     .tally_op = "Update_Cheetah_Hunt_Status",
     .orders = {7, 6, 6, 7, 6, 6},
     .death_sounds = {{{"cheetah", "coughr_Sound"}}},
     .picture = "cheetah_icon", .picture_colour = {0.93f, 0.82f, 0.4f}, .word = "cheetah"},
    {.species = Species::buffalo, .key = "buffalo", .number = 8, .fragments = {"Buffalo", ""},
     .test_order = 10, .event_label = "Buffalo",
     .flag = "IsFight_Buffalo_Target", .target = "Buffalo_Target", .tally = "total_buffalo_Hunt",
     .icon = "Buffalo_Iocn", .target_text = "Target_buffalo_t", .total_text = "Total_buffalo_t",
     .tally_op = "Update_Buffalo_Hunt_Status",
     .orders = {6, 8, 8, 6, 8, 8},
     .death_sounds = {{{"Buffalo", "Buffalo_Sound"}}},
     .picture = "buffalo_icon", .picture_colour = {0.3f, 0.22f, 0.18f}, .word = "buffalo"},
    {.species = Species::hipo, .key = "hipo", .number = 9, .fragments = {"Hippo", ""},
     .test_order = 9, .event_label = "Hipo",
     .flag = "IsFight_Hipo_Target", .target = "Hipo_Target", .tally = "total_hipo_Hunt",
     .icon = "Hipo_Iocn", .target_text = "Target_hipo_t", .total_text = "Total_hipo_t",
     .tally_op = "Update_Hipo_Hunt_Status",
     .orders = {10, 9, 9, 10, 9, 9},
     .death_sounds = {{{"Hippo", "EleHipo_Sound"}}},
     .picture = "hipo_icon", .picture_colour = {0.5f, 0.42f, 0.48f}, .word = "hippo"},
    {.species = Species::heyna, .key = "heyna", .number = 10, .fragments = {"Hyena", ""},
     .test_order = 4, .event_label = "Heyna",
     .flag = "IsFight_Heyna_Target", .target = "Heyna_Target", .tally = "total_heyna_Hunt",
     .icon = "Heyna_Iocn", .target_text = "Target_heyna_t", .total_text = "Total_heyna_t",
     .tally_op = "Update_Heyna_Hunt_Status",
     .orders = {11, 12, 12, 11, 11, 10},
     .death_sounds = {{{"Hyena", "leoLioness_Sound"}}},
     .picture = "heyna_icon", .picture_colour = {0.55f, 0.48f, 0.38f}, .word = "hyena"},
    {.species = Species::gorilla, .key = "gorilla", .number = 11, .fragments = {"Gorilla", ""},
     .test_order = 6, .event_label = "Gorilla",
     .flag = "IsFight_Gorrila_Target", .target = "Gorrila_Target", .tally = "total_gorilla_Hunt",
     .icon = "Gorrila_Iocn", .target_text = "Target_gorilla_t", .total_text = "Total_gorilla_t",
     .tally_op = "Update_Gorilla_Hunt_Status",
     .orders = {9, 10, 11, 9, 12, 12},
     .death_sounds = {{{"Gorilla", "Bear_Sound"}}},
     .picture = "gorrila_icon", .picture_colour = {0.15f, 0.15f, 0.16f}, .word = "gorilla"},
    {.species = Species::elephant, .key = "elephant", .number = 12, .fragments = {"Elephant", ""},
     .test_order = 8, .event_label = "Elephant",
     .flag = "IsFight_Elephant_Target", .target = "Elephant_Target",
     .tally = "total_elephant_Hunt", .icon = "Elephant_Iocn", .target_text = "Target_elephant_t",
     .total_text = "Total_elephant_t", .tally_op = "Update_Elephant_Hunt_Status",
     .orders = {12, 11, 10, 12, 10, 11},
     .death_sounds = {{{"Elephant", "EleHipo_Sound"}}},
     .picture = "elephant_icon", .picture_colour = {0.55f, 0.55f, 0.57f}, .word = "elephant"},
    {.species = Species::shark, .key = "shark", .number = 13,
     .fragments = {"PA_Shark", "Killer_whale"}, .test_order = 13, .event_label = "Shark",
     .flag = "IsFight_Shark_Target", .target = "Shark_Target", .tally = "total_shark_Hunt",
     .icon = "shark_Iocn", .target_text = "Target_shark_t", .total_text = "Total_shark_t",
     .tally_op = "Update_Shark_Hunt_Status",
     .orders = {13, 13, 13, 13, 13, 13},
     .death_sounds = {{{"PA_Shark", "SharkSound1"}, {"Killer_whale", "SharkSound2"}}},
     .picture = "shark_icon", .picture_colour = {0.45f, 0.5f, 0.56f}, .word = "shark"},
    {.species = Species::dino, .key = "dino", .number = 14, .fragments = {"Comp", ""},
     .test_order = 15, .event_label = "Dino",
     .flag = "IsFight_dino_Target", .target = "Dino_Target", .tally = "total_dino_Hunt",
     .icon = "dino_Iocn", .target_text = "Target_dino_t", .total_text = "Total_dino_t",
     .tally_op = "Update_Dino_Hunt_Status",
     .orders = {14, 14, 14, 15, 14, 14},
     .death_sounds = {{{"comp", "dinoSound"}}},
     .picture = "dino_icon", .picture_colour = {0.3f, 0.6f, 0.2f}, .word = "dinosaur"},
    {.species = Species::croco, .key = "croco", .number = 15, .fragments = {"crocodile", ""},
     .test_order = 14, .event_label = "Croco",
     .flag = "IsFight_croco_Target", .target = "Croco_Target", .tally = "total_croco_Hunt",
     .icon = "croco_Iocn", .target_text = "Target_croco_t", .total_text = "Total_croco_t",
     .tally_op = "Update_Croco_Hunt_Status",
     .orders = {15, 15, 15, 14, 15, 15},
     .death_sounds = {{{"croco", "CrocoSound"}}},
     .picture = "croco_icon", .picture_colour = {0.22f, 0.35f, 0.15f}, .word = "crocodile"},
}};
// clang-format on
#pragma GCC diagnostic pop

constexpr const SpeciesInfo& info(Species s) { return kSpecies[index_of(s)]; }

using SpeciesOrder = std::array<Species, kSpeciesCount>;

namespace detail {

// The species by their place in one order; a place used twice, skipped or out of
// range stops the build (a throw is not a constant expression).
constexpr SpeciesOrder order_by(int SpeciesOrders::*place) {
    SpeciesOrder out{};
    std::array<bool, kSpeciesCount> seen{};
    for (const SpeciesInfo& s : kSpecies) {
        const int p = s.orders.*place;
        if (p < 1 || p > int(kSpeciesCount) || seen[std::size_t(p - 1)]) {
            throw "each order needs every place 1..15 once";
        }
        seen[std::size_t(p - 1)] = true;
        out[std::size_t(p - 1)] = s.species;
    }
    return out;
}

constexpr bool table_is_complete() {
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        const SpeciesInfo& s = kSpecies[i];
        if (index_of(s.species) != i || s.number != int(i) + 1) return false;
        if (s.key.empty() || s.fragments[0].empty() || s.event_label.empty() || s.flag.empty() ||
            s.target.empty() || s.tally.empty() || s.icon.empty() || s.target_text.empty() ||
            s.total_text.empty() || s.tally_op.empty() || s.picture.empty() || s.word.empty() ||
            s.death_sounds[0].name.empty() || s.death_sounds[0].clip.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(table_is_complete(), "every species needs its row, in slot order, with every name");

}  // namespace detail

// The orders, derived from the rows.
namespace order {
inline constexpr SpeciesOrder record_fields = detail::order_by(&SpeciesOrders::record_fields);
inline constexpr SpeciesOrder tally_counters = detail::order_by(&SpeciesOrders::tally_counters);
inline constexpr SpeciesOrder tally_texts = detail::order_by(&SpeciesOrders::tally_texts);
inline constexpr SpeciesOrder tally_icons = detail::order_by(&SpeciesOrders::tally_icons);
inline constexpr SpeciesOrder panel_fill = detail::order_by(&SpeciesOrders::panel_fill);
inline constexpr SpeciesOrder count_refresh = detail::order_by(&SpeciesOrders::count_refresh);
}  // namespace order

// The species whose fragment first matches `object_name`, testing species in
// their test order; none when no fragment is a substring of the name.
std::optional<Species> recognise(std::string_view object_name);

// The species of a slot value 1..15; none for 0 or anything else.
std::optional<Species> species_of_slot(int slot);

// The species whose quest-panel picture is `sprite`; none for any other sprite.
const SpeciesInfo* species_of_picture(std::string_view sprite);

}  // namespace game
