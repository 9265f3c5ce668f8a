/*
 * Finds a species by a killed animal's object name, slot value or picture; the name search follows
 * an order worked out at compile time.
 */
#include "game/species_catalogue.h"

namespace game {
namespace {

// Species in the order their fragments are tested.
constexpr std::array<Species, kSpeciesCount> by_test_order() {
    std::array<Species, kSpeciesCount> out{};
    std::array<bool, kSpeciesCount> seen{};
    for (const SpeciesInfo& s : kSpecies) {
        // A test_order of 0 wraps to a huge value, so the upper bound check also refuses places
        // below 1.
        const auto place = static_cast<std::size_t>(s.test_order - 1);
        if (place >= kSpeciesCount || seen[place]) throw "test orders must be 1..15, once each";
        seen[place] = true;
        out[place] = s.species;
    }
    return out;
}
constexpr auto kTestOrder = by_test_order();

}  // namespace

std::optional<Species> recognise(std::string_view object_name) {
    for (Species s : kTestOrder) {
        for (std::string_view fragment : info(s).fragments) {
            // An empty fragment is found in every name, so unless skipped it would make its
            // species match everything.
            if (!fragment.empty() && object_name.find(fragment) != std::string_view::npos) return s;
        }
    }
    return std::nullopt;
}

std::optional<Species> species_of_slot(int slot) {
    if (slot < 1 || slot > int(kSpeciesCount)) return std::nullopt;
    return static_cast<Species>(slot - 1);
}

const SpeciesInfo* species_of_picture(std::string_view sprite) {
    for (const SpeciesInfo& s : kSpecies) {
        if (s.picture == sprite) return &s;
    }
    return nullptr;
}

}  // namespace game
