// The species catalogue: recognition of killed animals by name, slot
// numbers, and the per-species names every scene and script uses.
#include "game/species_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/core/reflect.h"
#include "objectives/HuntTally.h"
#include "objectives/ObjectiveRecord.h"

namespace {

using game::Species;

// Recognition maps several fragments to one species: "Tiger" and "Jaguar" both give tiger,
// "PA_Shark" and "Killer_whale" both give shark. Text around the fragment, such as " (1)" or
// "_02", does not matter, and a name with no fragment gives nullopt.
TEST(SpeciesCatalogue, RecognisesEveryFragmentCaseSensitivelyFirstMatchWins) {
    struct Case {
        const char* name;
        std::optional<Species> expect;
    };
    // Where a name holds two fragments, their place in the name does not count: "Zebra Giraffe"
    // gives giraffe although Zebra stands first, because the giraffe fragment is tested before the
    // zebra one. Moving a species in the test order can therefore change these rows.
    const Case cases[] = {
        {"Gazelle (1)", Species::deer},
        {"Giraffe_02", Species::giraffe},
        {"Zebra", Species::zebra},
        {"LionSV", Species::lion},
        {"lioness 3", Species::lioness},
        {"Tiger", Species::tiger},
        {"Jaguar (2)", Species::tiger},
        {"cheetah", Species::cheetah},
        {"Buffalo", Species::buffalo},
        {"Hippo", Species::hipo},
        {"Hyena", Species::heyna},
        {"Gorilla", Species::gorilla},
        {"Elephant", Species::elephant},
        {"PA_Shark 1", Species::shark},
        {"Killer_whale", Species::shark},
        {"Comp_3", Species::dino},
        {"crocodile", Species::croco},
        // Test order decides between two fragments in one name.
        {"LionSV_lioness", Species::lion},
        {"cheetah Tiger", Species::cheetah},
        {"Hyena_Tiger", Species::heyna},
        {"Zebra Giraffe", Species::giraffe},
        {"crocodile Comp", Species::croco},
        {"Gazelle LionSV", Species::deer},
        // Misses: the match is a case-sensitive substring.
        {"Lioness", std::nullopt},
        {"gazelle", std::nullopt},
        {"Deer", std::nullopt},
        {"Lion", std::nullopt},
        {"Rock", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::recognise(c.name), c.expect) << c.name;
    }
}

// Ties three views of one numbering together: the reflected enum's names, position_of from species
// to slot, and species_of_slot from slot back to species.
TEST(SpeciesCatalogue, SlotValuesAreTheSpeciesNumbers) {
    const host::EnumInfo& slots = host::enum_info<ObjectiveRecord::Positions>();
    EXPECT_EQ(slots.type_name, "Positions");
    // Sixteen entries are "none" at 0 and fifteen species at 1 to 15, so 16 is the first number
    // past the end and species_of_slot refuses it just as it refuses 0.
    ASSERT_EQ(slots.entries.size(), 16u);
    EXPECT_EQ(*slots.value_of("none"), 0);
    EXPECT_EQ(*slots.value_of("deer"), 1);
    EXPECT_EQ(*slots.value_of("hipo"), 9);
    EXPECT_EQ(*slots.value_of("croco"), 15);
    EXPECT_EQ(static_cast<int>(ObjectiveRecord::position_of(game::Species::croco)), 15);
    EXPECT_EQ(game::species_of_slot(0), std::nullopt);
    EXPECT_EQ(game::species_of_slot(16), std::nullopt);
    EXPECT_EQ(game::species_of_slot(11), Species::gorilla);
}

// The position of each name among a component's registered fields.
std::vector<std::string> field_names(const char* type) {
    // The result of find is dereferenced unchecked, so type has to be a registered component name.
    // The names come back in registration order, which the index checks below depend on.
    std::vector<std::string> names;
    for (const auto& f : host::Registry::instance().find(type)->fields) names.push_back(f.name);
    return names;
}

// Checks that the names chosen by the member pointer stand in all in the given order. Other fields
// may lie between them: wanted {a, b} passes against {a, x, b}, but a missing, repeated or swapped
// name fails. The expectation inside is the check itself; callers here drop the returned list.
std::vector<std::string> subsequence(const std::vector<std::string>& all,
                                     const game::SpeciesOrder& order,
                                     std::string_view game::SpeciesInfo::*name) {
    std::vector<std::string> wanted;
    for (Species s : order) wanted.emplace_back(info(s).*name);
    std::vector<std::string> found;
    for (const auto& n : all) {
        if (std::find(wanted.begin(), wanted.end(), n) != wanted.end()) found.push_back(n);
    }
    EXPECT_EQ(found, wanted);
    return found;
}

// The orders the rows' numbers give are the ones the scene files were written in.
TEST(SpeciesCatalogue, TheRowsGiveTheOrdersTheScenesFollow) {
    using enum Species;
    // Each pair sets a computed order beside its literal one. Several differ in just a few places:
    // tally_icons is record_fields with croco before dino, and tally_texts is tally_counters with
    // elephant before gorilla, so one order cannot stand in for another.
    const std::pair<game::SpeciesOrder, game::SpeciesOrder> cases[] = {
        {game::order::record_fields,
         {deer, zebra, giraffe, lion, lioness, buffalo, cheetah, tiger, gorilla, hipo, heyna,
          elephant, shark, dino, croco}},
        {game::order::tally_counters,
         {deer, giraffe, zebra, lion, lioness, cheetah, tiger, buffalo, hipo, gorilla, elephant,
          heyna, shark, dino, croco}},
        {game::order::tally_texts,
         {deer, giraffe, zebra, lion, lioness, cheetah, tiger, buffalo, hipo, elephant, gorilla,
          heyna, shark, dino, croco}},
        {game::order::tally_icons,
         {deer, zebra, giraffe, lion, lioness, buffalo, cheetah, tiger, gorilla, hipo, heyna,
          elephant, shark, croco, dino}},
        {game::order::panel_fill,
         {deer, giraffe, zebra, lion, lioness, cheetah, tiger, buffalo, hipo, elephant, heyna,
          gorilla, shark, dino, croco}},
        {game::order::count_refresh,
         {deer, giraffe, zebra, lion, lioness, cheetah, tiger, buffalo, hipo, heyna, elephant,
          gorilla, shark, dino, croco}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].first, cases[i].second) << "order " << i;
    }
    // Picture names are matched by their exact spelling, "gorrila_icon" here, and the usual
    // spelling finds nothing. Comparing addresses shows that the lookup returns the catalogue's
    // own row and not a copy.
    EXPECT_EQ(game::species_of_picture("gorrila_icon"), &game::info(gorilla));
    EXPECT_EQ(game::species_of_picture("gorilla_icon"), nullptr);
    EXPECT_EQ(game::info(hipo).word, "hippo");
}

TEST(SpeciesCatalogue, EveryPerSpeciesNameIsRegisteredInDeclaredOrder) {
    using I = game::SpeciesInfo;
    namespace order = game::order;
    // Deer comes first among both the flags and the targets, so index 15 leaves room for fifteen
    // flags before the targets, and index 30 for fifteen targets before game_Controller.
    const auto record = field_names("Levels_Objectives");
    subsequence(record, order::record_fields, &I::flag);
    subsequence(record, order::record_fields, &I::target);
    EXPECT_EQ(record.front(), "IsFight_Deer_Target");
    EXPECT_EQ(record[15], "Deer_Target");
    EXPECT_EQ(record[30], "game_Controller");

    const auto tally = field_names("SurvivalLevelsManager");
    subsequence(tally, order::tally_counters, &I::tally);
    subsequence(tally, order::tally_texts, &I::target_text);
    subsequence(tally, order::tally_icons, &I::icon);
    // AllLevels at 15 follows the room for the fifteen counters. The next two entries show that a
    // Target_ name is followed directly by its Total_ name, which the order check on target texts
    // passes over.
    EXPECT_EQ(tally[15], "AllLevels");
    EXPECT_EQ(tally[16], "Target_deer_t");
    EXPECT_EQ(tally[17], "Total_deer_t");

    const host::ComponentType* type = host::Registry::instance().find("SurvivalLevelsManager");
    for (const auto& s : game::kSpecies) {
        // This has to be fatal, because the next line dereferences the same lookup.
        ASSERT_NE(type->op(s.tally_op), nullptr) << s.tally_op;
        EXPECT_EQ(type->op(s.tally_op)->arg, host::ArgKind::None);
    }
}

// Writes through the registered names and reads back through the typed accessors, so a name bound
// to another species' element would show.
TEST(SpeciesCatalogue, PerSpeciesFieldsReadAndWriteTheirOwnElement) {
    HuntTally tally;
    ObjectiveRecord record;
    const auto* tally_type = host::Registry::instance().find("SurvivalLevelsManager");
    const auto* record_type = host::Registry::instance().find("Levels_Objectives");

    ASSERT_TRUE(tally_type->field("total_hipo_Hunt")->set(tally, {4}));
    EXPECT_EQ(tally.total(Species::hipo), 4);
    EXPECT_EQ(tally.total(Species::heyna), 0);

    // The registered names spell it Gorrila, and the flag and the count are separate fields that
    // meet in one species. The croco target, which nothing here has written, reads -1.
    ASSERT_TRUE(record_type->field("Gorrila_Target")->set(record, {3}));
    ASSERT_TRUE(record_type->field("IsFight_Gorrila_Target")->set(record, {true}));
    EXPECT_TRUE(record.is_target(Species::gorilla));
    EXPECT_EQ(record.target(Species::gorilla), 3);
    EXPECT_EQ(std::get<int>(record_type->field("Croco_Target")->get(record).value), -1);

    const auto* slot = record_type->field("Icon_Position_3");
    // An enum field is set through its integer value. The field names count from 1 and the array
    // from 0, so Icon_Position_3 lands in panel_slots[2].
    EXPECT_TRUE(
        slot->set(record, {static_cast<int>(ObjectiveRecord::position_of(game::Species::lion))}));
    EXPECT_EQ(record.panel_slots[2], ObjectiveRecord::position_of(game::Species::lion));
    EXPECT_FALSE(slot->set(record, {16}));  // not a slot value
}

}  // namespace
