#pragma once
// Whether an animal has died: its own health (AnimalHealth) reached
// death, or its death on the shared bar (SharedBarHealth) has begun. The
// movers ask it every frame so a dead animal stays where it fell; its body
// is removed later by its health.

namespace host {
class GameObject;
}

namespace wildlife {

bool is_corpse(const host::GameObject& animal);

}  // namespace wildlife
