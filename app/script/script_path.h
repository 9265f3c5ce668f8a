#pragma once
// Addressing things in a loaded scene from a scenario script:
//   @Type  Name  A/B/C  .field  [i]  #N  :Type  //Type  //Name
// Searches include inactive objects, in scene order.

#include <functional>
#include <string>

#include "app/script/script_words.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"

namespace app {

// What a path reached: an object, a component, or a field's value.
struct Found {
    enum class Kind { Object, Component, Value } kind = Kind::Object;
    host::GameObject* object = nullptr;    // the object, or the component's object
    host::Component* component = nullptr;  // Component
    host::FieldValue value;                // Value: a list or a plain value
    host::FieldType type;                  // Value
    std::string shown;                     // the path as written, for messages
};

// Follows `path`; false with the reason when it resolves to nothing.
bool resolve_path(const Word& path, const host::Scene& scene, Found& found, std::string& error);

// Splits "PATH.FIELD" into PATH and FIELD; false when the word does not end in a field.
bool split_field(const Word& path, Word& head, std::string& field, std::string& error);

// The object of what was found (a component's object); false for a value.
bool need_object(const Found& found, host::GameObject*& object, std::string& error);

// A component of the kind `fits` accepts: the one found, or the object's only
// one of that kind. `kind` names the kind in messages.
bool need_component(const Found& found, const std::function<bool(const host::Component&)>& fits,
                    const std::string& kind, host::Component*& component, std::string& error);

// The same for a component of type T; `kind` names T in messages.
template <class T>
bool need_component_of(const Found& found, const std::string& kind, T*& component,
                       std::string& error) {
    host::Component* fitting = nullptr;
    const auto is_t = [](const host::Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    };
    if (!need_component(found, is_t, kind, fitting, error)) return false;
    component = static_cast<T*>(fitting);
    return true;
}

// The component found, or the object's only one, whose type registers the designer field
// `name`, and that field.
bool need_field(const Found& found, const std::string& name, host::Component*& component,
                const host::FieldInfo*& field, std::string& error);
// The same for a bindable operation.
bool need_op(const Found& found, const std::string& name, host::Component*& component,
             const host::OpInfo*& op, std::string& error);

// "/A/B", "/A/B:Type".
std::string shown_object(const host::GameObject& object);
std::string shown_component(const host::Component& component);

}  // namespace app
