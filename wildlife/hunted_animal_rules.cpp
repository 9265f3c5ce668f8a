// Designer rule for hunted animals wherever they stand (in a level, in a
// follow-up objective, under a territory or a herd): the tally knows an
// animal's species only by a fragment of its object name, so an animal whose
// name holds none dies without counting for any objective.
#include <string>

#include "game/species_catalogue.h"
#include "host/scene/scene_files.h"
#include "wildlife/AnimalHealth.h"

namespace {

const host::SceneRuleRegistration hunted_animal_names(
    "hunted animal names", [](const host::SceneRuleContext& c) {
        for (const AnimalHealth* animal : c.scene.find_all<AnimalHealth>(true)) {
            const std::string& name = animal->object().name();
            if (game::recognise(name)) continue;
            c.report(&animal->object(), "Health_Bar_Decreas",
                     "\"" + name +
                         "\" holds no species fragment, so its kill is never tallied; name it "
                         "after its species, like \"Gazelle (1)\", \"LionSV\" or \"crocodile\"");
        }
    });

}  // namespace
