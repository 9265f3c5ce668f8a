#pragma once
// The fifteen huntable species and every name that belongs to each, in one
// table. The objective record, the hunt tally and the scenes all speak of a
// species through this table: its slot number, the fragments that recognise
// a killed animal by its object name, the label of the objective-type event,
// and the exact names of its per-species fields and tally operation.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace objectives {

// clang-format off
// Index into per-species arrays: the slot number minus one.
enum class Species : std::size_t {
    deer, giraffe, zebra, lion, lioness, tiger, cheetah, buffalo,
    hipo, heyna, gorilla, elephant, shark, dino, croco,
};
// clang-format on
inline constexpr std::size_t kSpeciesCount = 15;

constexpr std::size_t index_of(Species s) { return static_cast<std::size_t>(s); }

struct SpeciesInfo {
    Species species;
    std::string_view key;  // name of the slot value, "deer"
    int number;            // slot value, 1..15
    // Case-sensitive substrings of a killed animal's object name; the second may be empty.
    std::array<std::string_view, 2> fragments;
    int test_order;                // 1 is tested first
    std::string_view event_label;  // passed with the tally in the objective-type event
    // The tally stops at the record's target instead of counting every kill.
    bool capped;
    // Field and operation names.
    std::string_view flag;         // objective flag of the record
    std::string_view target;       // target count of the record
    std::string_view tally;        // tally counter of the hunt tally
    std::string_view icon;         // quest-panel row
    std::string_view target_text;  // quest-panel target count
    std::string_view total_text;   // quest-panel running count
    std::string_view tally_op;     // the species' tally operation
    // The tally operation's log line: prefix, tally, middle, target.
    std::string_view log_prefix;
    std::string_view log_middle;
};

inline constexpr std::string_view kLogPrefix = "totalst----";
inline constexpr std::string_view kLogMiddle = "-----Targetst----";

// In slot-number order, so kSpecies[index_of(s)].species == s.
// clang-format off
inline constexpr std::array<SpeciesInfo, kSpeciesCount> kSpecies{{
    {Species::deer, "deer", 1, {"Gazelle", ""}, 1, "Deers", true,
     "IsFight_Deer_Target", "Deer_Target", "total_Deer_Hunt", "Deer_Iocn", "Target_deer_t",
     "Total_deer_t", "Update_Deer_Hunt_Status", "totalwoods----", "-----TargetWood----"},
    {Species::giraffe, "giraffe", 2, {"Giraffe", ""}, 11, "Giraffe", true,
     "IsFight_Giraffe_Target", "Giraffe_Target", "total_giraffe_Hunt", "Giraffe_Iocn",
     "Target_giraffe_t", "Total_giraffe_t", "Update_Giraffe_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::zebra, "zebra", 3, {"Zebra", ""}, 12, "Zebra", true,
     "IsFight_Zebra_Target", "Zebra_Target", "total_zebra_Hunt", "Zebra_Iocn", "Target_zebra_t",
     "Total_zebra_t", "Update_Zebra_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::lion, "lion", 4, {"LionSV", ""}, 2, "Lion", false,
     "IsFight_Lion_Target", "Lion_Target", "total_lion_Hunt", "Lion_Iocn", "Target_lion_t",
     "Total_lion_t", "Update_Lion_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::lioness, "lioness", 5, {"lioness", ""}, 7, "Lioness", false,
     "IsFight_Lioness_Target", "Lioness_Target", "total_lioness_Hunt", "Lioness_Iocn",
     "Target_lioness_t", "Total_lioness_t", "Update_Lioness_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::tiger, "tiger", 6, {"Tiger", "Jaguar"}, 5, "Tiger", false,
     "IsFight_Tiger_Target", "Tiger_Target", "total_tiger_Hunt", "Tiger_Iocn", "Target_tiger_t",
     "Total_tiger_t", "Update_Tiger_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::cheetah, "cheetah", 7, {"cheetah", ""}, 3, "Cheetah", false,
     "IsFight_Cheetah_Target", "Cheetah_Target", "total_cheetah_Hunt", "Cheetah_Iocn1",
     "Target_cheetah_t", "Total_cheetah_t", "Update_Cheetah_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::buffalo, "buffalo", 8, {"Buffalo", ""}, 10, "Buffalo", false,
     "IsFight_Buffalo_Target", "Buffalo_Target", "total_buffalo_Hunt", "Buffalo_Iocn",
     "Target_buffalo_t", "Total_buffalo_t", "Update_Buffalo_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::hipo, "hipo", 9, {"Hippo", ""}, 9, "Hipo", false,
     "IsFight_Hipo_Target", "Hipo_Target", "total_hipo_Hunt", "Hipo_Iocn", "Target_hipo_t",
     "Total_hipo_t", "Update_Hipo_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::heyna, "heyna", 10, {"Hyena", ""}, 4, "Heyna", false,
     "IsFight_Heyna_Target", "Heyna_Target", "total_heyna_Hunt", "Heyna_Iocn", "Target_heyna_t",
     "Total_heyna_t", "Update_Heyna_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::gorilla, "gorilla", 11, {"Gorilla", ""}, 6, "Gorilla", false,
     "IsFight_Gorrila_Target", "Gorrila_Target", "total_gorilla_Hunt", "Gorrila_Iocn",
     "Target_gorilla_t", "Total_gorilla_t", "Update_Gorilla_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::elephant, "elephant", 12, {"Elephant", ""}, 8, "Elephant", false,
     "IsFight_Elephant_Target", "Elephant_Target", "total_elephant_Hunt", "Elephant_Iocn",
     "Target_elephant_t", "Total_elephant_t", "Update_Elephant_Hunt_Status", kLogPrefix,
     kLogMiddle},
    {Species::shark, "shark", 13, {"PA_Shark", "Killer_whale"}, 13, "Shark", false,
     "IsFight_Shark_Target", "Shark_Target", "total_shark_Hunt", "shark_Iocn", "Target_shark_t",
     "Total_shark_t", "Update_Shark_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::dino, "dino", 14, {"Comp", ""}, 15, "Dino", false,
     "IsFight_dino_Target", "Dino_Target", "total_dino_Hunt", "dino_Iocn", "Target_dino_t",
     "Total_dino_t", "Update_Dino_Hunt_Status", kLogPrefix, kLogMiddle},
    {Species::croco, "croco", 15, {"crocodile", ""}, 14, "Croco", false,
     "IsFight_croco_Target", "Croco_Target", "total_croco_Hunt", "croco_Iocn", "Target_croco_t",
     "Total_croco_t", "Update_Croco_Hunt_Status", kLogPrefix, kLogMiddle},
}};
// clang-format on

constexpr const SpeciesInfo& info(Species s) { return kSpecies[index_of(s)]; }

// Orders in which the components declare (and the scenes list) their
// per-species fields, and in which the quest panel is walked. They differ
// from the slot order and from each other; scene files follow them.
using SpeciesOrder = std::array<Species, kSpeciesCount>;
// clang-format off
namespace order {
using enum Species;
// The record's objective flags and target counts.
inline constexpr SpeciesOrder record_fields{
    deer, zebra, giraffe, lion, lioness, buffalo, cheetah, tiger,
    gorilla, hipo, heyna, elephant, shark, dino, croco};
// The tally's counters.
inline constexpr SpeciesOrder tally_counters{
    deer, giraffe, zebra, lion, lioness, cheetah, tiger, buffalo,
    hipo, gorilla, elephant, heyna, shark, dino, croco};
// The tally's target and total texts.
inline constexpr SpeciesOrder tally_texts{
    deer, giraffe, zebra, lion, lioness, cheetah, tiger, buffalo,
    hipo, elephant, gorilla, heyna, shark, dino, croco};
// The tally's icon rows.
inline constexpr SpeciesOrder tally_icons{
    deer, zebra, giraffe, lion, lioness, buffalo, cheetah, tiger,
    gorilla, hipo, heyna, elephant, shark, croco, dino};
// Filling the quest panel.
inline constexpr SpeciesOrder panel_fill{
    deer, giraffe, zebra, lion, lioness, cheetah, tiger, buffalo,
    hipo, elephant, heyna, gorilla, shark, dino, croco};
// Refreshing the running counts after a kill.
inline constexpr SpeciesOrder count_refresh{
    deer, giraffe, zebra, lion, lioness, cheetah, tiger, buffalo,
    hipo, heyna, elephant, gorilla, shark, dino, croco};
}  // namespace order
// clang-format on

// The species whose fragment first matches `object_name`, testing species in
// their test order; none when no fragment is a substring of the name.
std::optional<Species> recognise(std::string_view object_name);

// The species of a slot value 1..15; none for 0 or anything else.
std::optional<Species> species_of_slot(int slot);

}  // namespace objectives
