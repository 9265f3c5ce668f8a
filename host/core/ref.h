#pragma once
// Non-owning references that read as empty once their target is gone, so a
// designer reference, a process-wide pointer or an event handler can never
// dangle across a destruction or a scene load.

#include <memory>

namespace host {

// Shared by an object and every reference to it; cleared when the object dies.
struct Lifeline {
    bool alive = true;
};

// Base of everything a Ref may point at.
class Tracked {
public:
    Tracked() : lifeline_(std::make_shared<Lifeline>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

protected:
    // Not virtual and not public: nothing is ever deleted through this base.
    ~Tracked() { lifeline_->alive = false; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), lifeline_(target ? target->lifeline() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return lifeline_ && lifeline_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        lifeline_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<Lifeline> lifeline_;
};

}  // namespace host
