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

// A mover that stops for good when its animal dies. The animal's health marks every such
// component of its object once, at the death, so a mover's frame reads a flag of its own
// instead of searching its object's components for the healths every frame.
class CorpseAware {
public:
    bool corpse() const { return corpse_; }

private:
    friend void mark_corpse(host::GameObject& animal);
    bool corpse_ = false;
};

// Called by the animal's health at its death.
void mark_corpse(host::GameObject& animal);

}  // namespace wildlife
