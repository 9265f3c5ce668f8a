/*
 * Looks up component types, fields and operations by name or class, and calls operations with
 * checked arguments. Types enter the registry through add(), and lookups hand out pointers into
 * its entries. Both send_message() and Binding::run() end in invoke(), which compares the argument
 * with the operation's kind before calling; the first finds the operation by name at each call,
 * the second already holds it.
 */
#include "host/core/reflect.h"

#include "host/core/log.h"

namespace host {

// The names carry their article because invoke() places them after "takes" in its log line.
std::string_view arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

std::string_view field_kind_name(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vector2";
        case FieldKind::Vec3:
            return "vector3";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Enum:
            return "enumeration";
        case FieldKind::Object:
            return "object";
        case FieldKind::Component:
            return "component";
        case FieldKind::Sprite:
            return "sprite";
        case FieldKind::Clip:
            return "sound clip";
        case FieldKind::Material:
            return "material";
        case FieldKind::List:
            return "list";
        case FieldKind::Binding:
            return "binding";
    }
    return "?";
}

// Lists describe their element recursively, so a list of int lists reads "list of list of int". A
// component class unknown to the registry falls back to "component".
std::string FieldType::describe() const {
    switch (kind) {
        case FieldKind::Enum:
            return enum_info ? enum_info->type_name : "enumeration";
        case FieldKind::Component: {
            const ComponentType* t = Registry::instance().find(component);
            return t ? t->name : "component";
        }
        case FieldKind::List:
            return "list of " + (element ? element->describe() : "?");
        default:
            return std::string(field_kind_name(kind));
    }
}

// Null means the value is not listed, which the enumeration's field setter uses to reject a
// number. If two names share a value, the earlier entry wins.
const std::string* EnumInfo::name_of(int value) const {
    for (const auto& [v, name] : entries) {
        if (v == value) return &name;
    }
    return nullptr;
}

// Returns a pointer so that a listed value of 0 differs from an unknown name.
const int* EnumInfo::value_of(std::string_view name) const {
    for (const auto& [v, n] : entries) {
        if (n == name) return &v;
    }
    return nullptr;
}

const FieldInfo* ComponentType::field(std::string_view field_name) const {
    for (const auto& f : fields) {
        if (f.name == field_name) return &f;
    }
    return nullptr;
}

// The result points into the `ops` vector, and a Binding keeps such a pointer. Adding operations
// to the type afterwards may move them and leave it dangling.
const OpInfo* ComponentType::op(std::string_view op_name) const {
    for (const auto& o : ops) {
        if (o.name == op_name) return &o;
    }
    return nullptr;
}

Registry& Registry::instance() {
    // Built on first use, so static Reflect objects in different source files can register in
    // whatever order they are initialised.
    static Registry registry;
    return registry;
}

ComponentType& Registry::add(std::string name, std::type_index type) {
    if (auto it = by_name_.find(name); it != by_name_.end()) {
        // A second registration under one name is a programming error; keep the first.
        log("registry: component type \"", name, "\" registered twice");
        return *it->second;
    }
    // A deque keeps existing entries in place when it grows at the end, so the pointers held by
    // the maps and by Reflect stay valid.
    ComponentType& entry = types_.emplace_back();
    entry.name = std::move(name);
    entry.type = type;
    by_name_[entry.name] = &entry;
    by_type_[type] = &entry;
    return entry;
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

void Registry::add_face(std::type_index face, ComponentType& type) {
    // Two types answering for one face would make its messages name one at random: keep the first.
    if (!by_face_.emplace(face, &type).second) {
        log("registry: a second component type, \"", type.name, "\", answers for one interface");
    }
}

const ComponentType* Registry::find(std::type_index type) const {
    // A class registered itself comes before an interface answer. The match is exact: a class
    // derived from a registered one is not found through its base.
    if (auto it = by_type_.find(type); it != by_type_.end()) return it->second;
    auto face = by_face_.find(type);
    return face == by_face_.end() ? nullptr : face->second;
}

const ComponentType* Registry::type_of(const Component& component) const {
    return find(std::type_index(typeid(component)));
}

std::vector<const ComponentType*> Registry::all() const {
    std::vector<const ComponentType*> out;
    // The map is sorted, so the result is in name order whatever the registration order.
    for (const auto& [name, type] : by_name_) out.push_back(type);
    return out;
}

// No conversions here: an int does not fit an operation taking a float, although a float field
// does accept an int.
bool arg_fits(ArgKind kind, const Arg& arg) {
    switch (kind) {
        case ArgKind::None:
            return std::holds_alternative<std::monostate>(arg);
        case ArgKind::Bool:
            return std::holds_alternative<bool>(arg);
        case ArgKind::Int:
            return std::holds_alternative<int>(arg);
        case ArgKind::Float:
            return std::holds_alternative<float>(arg);
        case ArgKind::String:
            return std::holds_alternative<std::string>(arg);
    }
    return false;
}

bool invoke(Component& component, const OpInfo& op, const Arg& arg) {
    // An operation without an argument ignores one it is given, as a message would.
    if (op.arg != ArgKind::None && !arg_fits(op.arg, arg)) {
        log(op.name, " takes ", arg_kind_name(op.arg), "; the call was not made");
        return false;
    }
    // Operations registered through Reflect read the argument with std::get, which throws on
    // another type, so the check above has to come first.
    op.call(component, arg);
    return true;
}

int send_message(GameObject& object, std::string_view op_name, const Arg& arg) {
    int handled = 0;
    // An operation may add or destroy components, so the loop runs over a copy of references.
    // Destroyed targets read as null and are skipped; components added meanwhile are not called.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        const ComponentType* type = Registry::instance().type_of(*c);
        const OpInfo* op = type ? type->op(op_name) : nullptr;
        // Only calls actually made are counted, so a rejected argument adds nothing.
        if (op && invoke(*c, *op, arg)) ++handled;
    }
    return handled;
}

// Also false when no operation is set or the argument does not fit.
bool Binding::run() const {
    Component* c = target.get();
    if (!c || !op) return false;
    return invoke(*c, *op, arg);
}

}  // namespace host
