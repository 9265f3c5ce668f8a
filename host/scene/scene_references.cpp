// References and bindings of scene files: "path", "path:Type" or {"object": ..., "component":
// ...} resolved against the whole tree (so a reference may point anywhere, forward included),
// and a button's {"target", "op", "arg"} checked against the registry.
#include <algorithm>

#include "host/scene/scene_loader.h"

namespace host::scene_file {
namespace {

// The result holds views of the registered names, not copies, so it is good only while `type`
// keeps its operations. Here it just feeds the hints in error messages.
std::vector<std::string_view> op_names(const ComponentType& type) {
    std::vector<std::string_view> out;
    for (const OpInfo& op : type.ops) out.push_back(op.name);
    return out;
}

const std::string kBindingShape =
    "{\"target\": \"path:Type\", \"op\": \"Operation\", \"arg\": ...}";

// The binding's object with its only keys; `target` and `op_name` point into it.
bool binding_shape(const Json& value, const Json*& target, const Json*& op_name,
                   std::string& error) {
    if (!value.is_object()) {
        error = "expects a binding " + kBindingShape + ", got " + describe(value);
        return false;
    }
    // Unknown keys are looked for before missing ones, so {"targt": "Door", "op": "Open"} is
    // reported by its misspelt key and not as a binding without a target.
    for (const auto& [key, v] : value.items()) {
        if (key != "target" && key != "op" && key != "arg") {
            error = "a binding has an unknown key \"" + key + "\" (known keys: target, op, arg)";
            return false;
        }
    }
    auto t = value.find("target");
    auto o = value.find("op");
    // `target` only has to be present, because reference_parts() checks its form later. `op` must
    // be a string already here, since convert_binding() reads it as one without a further test.
    if (t == value.end() || o == value.end() || !o->is_string()) {
        error = "a binding needs a \"target\" and an \"op\": " + kBindingShape;
        return false;
    }
    target = &*t;
    op_name = &*o;
    return true;
}

// The operation `name` of the component named, or of the object's only component that has it.
bool find_operation(const GameObject& object, Component*& component, const std::string& name,
                    const OpInfo*& op, const ComponentType*& type, std::string& error) {
    // A target written with a type settles the component, so an operation that only another
    // component of the object has is still an error. A component without a registered type has no
    // operations to offer and gets the "none" list.
    if (component) {
        type = Registry::instance().type_of(*component);
        op = type ? type->op(name) : nullptr;
        if (op) return true;
        const std::vector<std::string_view> known =
            type ? op_names(*type) : std::vector<std::string_view>{};
        error = std::string(type ? type->name : "the component") + " has no operation \"" + name +
                "\"" + did_you_mean(name, known) + "; its operations: " + list_names(known);
        return false;
    }
    // The first match is kept while the rest are only counted, and it is accepted only if the
    // count ends at 1. Two components of the same type count as 2, so the choice never depends on
    // component order.
    int found = 0;
    for (const auto& c : object.components()) {
        const ComponentType* t = Registry::instance().type_of(*c);
        if (const OpInfo* o = t ? t->op(name) : nullptr) {
            if (found++ == 0) component = c.get(), op = o, type = t;
        }
    }
    if (found == 1) return true;
    error = found == 0
                ? "no component on " + object_path(object) + " has an operation \"" + name + "\""
                : std::to_string(found) + " components on " + object_path(object) +
                      " have an operation \"" + name + "\"; name one with \"path:Type\"";
    return false;
}

// The argument an operation takes, of its kind; `call` ("Type.Op") names it in messages.
bool read_arg(const OpInfo& op, const std::string& call, const Json* given, Arg& arg,
              std::string& error) {
    // An operation without an argument leaves `arg` as the caller made it, and refuses a given
    // value instead of dropping it silently.
    if (op.arg == ArgKind::None) {
        if (!given) return true;
        error = call + " takes no argument, got " + describe(*given);
        return false;
    }
    if (!given) {
        error = call + " takes " + std::string(arg_kind_name(op.arg)) + "; give it an \"arg\"";
        return false;
    }
    // The readers' own reason is thrown away, because the message at the end names the operation,
    // the kind it takes and what was given.
    std::string ignored;
    const Json& a = *given;
    // Stays false unless a case accepts the value, so every mismatch ends in the same message.
    // Nothing is converted between kinds: the text "true" does not fit a Bool, nor does the number
    // 1.
    bool fits = false;
    switch (op.arg) {
        case ArgKind::Bool:
            if ((fits = a.is_boolean())) arg = a.get<bool>();
            break;
        case ArgKind::Int: {
            int i = 0;
            if ((fits = read_int(a, i, ignored))) arg = i;
            break;
        }
        case ArgKind::Float: {
            float f = 0;
            if ((fits = read_float(a, f, ignored))) arg = f;
            break;
        }
        case ArgKind::String:
            if ((fits = a.is_string())) arg = a.get<std::string>();
            break;
        case ArgKind::None:
            break;
    }
    if (fits) return true;
    error = call + " takes " + std::string(arg_kind_name(op.arg)) + ", got " + describe(a);
    return false;
}

// A reference's object path and component type name, from "path", "path:Type" or
// {"object": "path", "component": "Type"}.
bool reference_parts(const Json& reference, std::string& path, std::string& type_name,
                     std::string& error) {
    if (reference.is_string()) {
        path = reference.get<std::string>();
        // The last colon splits off the type: "Menu/Start:Button" gives the path "Menu/Start" and
        // the type "Button". An object whose own name has a colon can be reached through the
        // {"object": ...} form, which takes the path unsplit.
        if (auto colon = path.rfind(':'); colon != std::string::npos) {
            type_name = path.substr(colon + 1);
            path.erase(colon);
            if (type_name.empty()) {
                error =
                    "\"" + reference.get<std::string>() + "\" names no component type after ':'";
                return false;
            }
        }
        return true;
    }
    if (!reference.is_object()) {
        error =
            "expects a reference (an object path, \"path:Type\" or {\"object\": \"path\", "
            "\"component\": \"Type\"}), got " +
            describe(reference);
        return false;
    }
    for (const auto& [key, v] : reference.items()) {
        if (key != "object" && key != "component") {
            error =
                "a reference has an unknown key \"" + key + "\" (known keys: object, component)";
            return false;
        }
    }
    auto o = reference.find("object");
    auto c = reference.find("component");
    if (o == reference.end() || !o->is_string() || (c != reference.end() && !c->is_string())) {
        error =
            "a reference object needs {\"object\": \"path\"} and may add \"component\": "
            "\"Type\"";
        return false;
    }
    path = o->get<std::string>();
    // Without a "component" key `type_name` stays as passed in, so the caller must hand over an
    // empty string, which resolve() takes as "no type named".
    if (c != reference.end()) type_name = c->get<std::string>();
    return true;
}

// The object's first component of the type named.
bool component_named(GameObject& object, const std::string& type_name, Component*& component,
                     std::string& error) {
    const ComponentType* type = Registry::instance().find(type_name);
    if (!type) {
        error =
            "unknown component type \"" + type_name + "\"" + did_you_mean(type_name, type_names());
        return false;
    }
    for (const auto& c : object.components()) {
        // A type registered without an is_instance test matches nothing, and the search then ends
        // in the "has no" error.
        if (type->is_instance && type->is_instance(*c)) {
            component = c.get();
            return true;
        }
    }
    error = object_path(object) + " has no " + type_name;
    return false;
}

}  // namespace

// Turns a reference into what the field's kind wants, an object or a component. JSON null is a
// valid value and stores an empty reference; on failure `out` is left untouched.
bool Loader::convert_reference(const FieldType& type, const Json& value, GameObject& owner,
                               FieldValue& out, std::string& error) {
    if (value.is_null()) {
        out.value = std::monostate{};
        return true;
    }
    GameObject* object = nullptr;
    Component* component = nullptr;
    if (!resolve(value, owner, object, component, error)) return false;
    // An object field given "path:Type" still needs that component to exist, as resolve() fails
    // otherwise, but stores only the object.
    if (type.kind == FieldKind::Object) {
        out.value = object;
        return true;
    }
    if (component) {
        if (type.accepts && !type.accepts(*component)) {
            error = "the " + std::string(component->type_name()) + " on " + object_path(*object) +
                    " is not a " + type.describe();
            return false;
        }
        out.value = component;
        return true;
    }
    // No type was named, so the field's own type picks the component: exactly one on the object
    // must fit. A field type without an `accepts` test takes any component, so the object must
    // then have just one.
    std::vector<Component*> fitting;
    for (const auto& c : object->components()) {
        if (!type.accepts || type.accepts(*c)) fitting.push_back(c.get());
    }
    if (fitting.size() != 1) {
        const std::string needed = type.describe();
        error = fitting.empty()
                    ? object_path(*object) + " has no " + needed
                    : object_path(*object) + " has " + std::to_string(fitting.size()) +
                          " components that are a " + needed + "; name one with \"path:Type\"";
        return false;
    }
    out.value = fitting.front();
    return true;
}

// Works in order, each step needing the one before: the shape, the target, the operation on it,
// then the argument that operation takes. `out` is written only once all four succeed.
bool Loader::convert_binding(const Json& value, GameObject& owner, FieldValue& out,
                             std::string& error) {
    const Json* target = nullptr;
    const Json* op_name = nullptr;
    if (!binding_shape(value, target, op_name, error)) return false;
    GameObject* object = nullptr;
    Component* component = nullptr;
    if (!resolve(*target, owner, object, component, error)) return false;
    const OpInfo* op = nullptr;
    const ComponentType* type = nullptr;
    // get_ref() throws on another JSON type; binding_shape() has already made sure this is a
    // string.
    const std::string& name = op_name->get_ref<const std::string&>();
    if (!find_operation(*object, component, name, op, type, error)) return false;
    // "arg": null counts as no argument, so it is accepted for an operation that takes none and
    // reported as missing for one that does.
    auto arg_json = value.find("arg");
    const bool given = arg_json != value.end() && !arg_json->is_null();
    Arg arg;
    if (!read_arg(*op, type->name + "." + op->name, given ? &*arg_json : nullptr, arg, error)) {
        return false;
    }
    // `component` is set by now even if the target named only an object, because find_operation()
    // filled it in. `op` goes in as a pointer to the registered operation.
    out.value = Binding{Ref<Component>(component), op, std::move(arg)};
    return true;
}

// On success `object` is set, while `component` is null when the reference names no type; both
// callers rely on that null to choose a component themselves.
bool Loader::resolve(const Json& reference, GameObject& owner, GameObject*& object,
                     Component*& component, std::string& error) {
    std::string path, type_name;
    if (!reference_parts(reference, path, type_name, error)) return false;
    object = resolve_path(path, owner, error);
    if (!object) {
        // The steps below describe only what went wrong, so the path as a whole is put in front:
        // "\"/\": the path has an empty name".
        error = "\"" + path + "\": " + error;
        return false;
    }
    component = nullptr;
    if (type_name.empty()) return true;
    return component_named(*object, type_name, component, error);
}

// Walks the path name by name. It starts at `owner` only if the first name is "." or "..";
// otherwise it starts at the scene's roots, so "Menu/Start" and "/Menu/Start" name the same
// object.
GameObject* Loader::resolve_path(std::string_view path, GameObject& owner, std::string& error) {
    if (path.empty()) {
        error = "an empty path";
        return nullptr;
    }
    GameObject* current = nullptr;  // null: the scene's roots
    std::size_t pos = 0;
    if (path.front() == '/') {
        pos = 1;
    } else {
        const std::string_view first = path.substr(0, path.find('/'));
        if (first == "." || first == "..") current = &owner;
    }
    // Tells "standing at the roots" apart from "at an object" and must change together with
    // `current`, which is null at the roots.
    bool at_roots = current == nullptr;
    // `<=` gives a trailing slash one more round with an empty name: for "Menu/" (size 5) `pos`
    // becomes 5 after "Menu", and the error is raised instead of the slash being ignored.
    while (pos <= path.size()) {
        const std::size_t end = std::min(path.find('/', pos), path.size());
        const std::string_view name = path.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) {
            error = "the path has an empty name";
            return nullptr;
        }
        if (name == ".") continue;
        // From a root object ".." leads to the roots, so "../Door" finds another root object. One
        // more ".." from there is an error.
        if (name == "..") {
            if (at_roots) {
                error = "the path goes above the scene's root objects";
                return nullptr;
            }
            current = current->parent();
            at_roots = current == nullptr;
            continue;
        }
        current = child_named(at_roots ? nullptr : current, name, error);
        if (!current) return nullptr;
        at_roots = false;
    }
    // Reached by paths that end at the roots, such as "/." or ".." from a root object.
    if (at_roots) {
        error = "the path names no object";
        return nullptr;
    }
    return current;
}

// Finds a child by name through an index built on the first lookup under each parent. Children
// added or renamed after that would not be seen, and the keys are views of the names, so the tree
// must be finished and stay unchanged while references are resolved.
GameObject* Loader::child_named(GameObject* parent, std::string_view name, std::string& error) {
    auto [it, fresh] = name_index_.try_emplace(parent);
    NameIndex& index = it->second;
    // A parent without children also gets its empty index only once, as `fresh` tells a new entry
    // from an empty one.
    if (fresh) {
        const auto& children = parent ? parent->children() : scene_.roots();
        index.reserve(children.size());
        for (const auto& child : children) {
            // Duplicates keep the first object and raise the count: three children named "Slot"
            // give a count of 3. That is an error only when a path asks for the name, so
            // duplicates nobody refers to do no harm.
            NameEntry& entry = index[child->name()];
            if (entry.count++ == 0) entry.object = child.get();
        }
    }
    auto found = index.find(name);
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (found == index.end()) {
        error = parent ? object_path(*parent) + " has no child named " + quoted
                       : "no root object is named " + quoted;
        return nullptr;
    }
    if (found->second.count > 1) {
        const std::string count = std::to_string(found->second.count);
        error = (parent ? object_path(*parent) + " has " + count + " children named "
                        : count + " root objects are named ") +
                quoted + ", so the path is ambiguous (rename one)";
        return nullptr;
    }
    return found->second.object;
}

}  // namespace host::scene_file
