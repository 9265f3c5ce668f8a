/*
 * Resolves a written path against a scene by walking it from left to right. resolve_path lets a
 * head function choose the starting object or component, then step picks a handler by the next
 * punctuation mark until the word is used up. The handlers share one Walk: each reads its operand,
 * moves the index past it and replaces the Found with what it reached, so the next one starts from
 * there. The need_ functions turn a Found into the object, component, field or operation wanted,
 * both for the handlers and for outside callers. The first failure ends the walk with its reason
 * in error.
 */
#include "app/script/script_path.h"

#include <charconv>

#include "host/scene/scene_files.h"

namespace app {
namespace {

bool special(char c) {
    return c == '.' || c == '[' || c == ']' || c == '#' || c == ':' || c == '/' || c == '@';
}

// Reads a name: quoted characters, or plain ones that are not path punctuation.
std::size_t read_name(const Word& w, std::size_t i, std::string& name, bool& quoted) {
    name.clear();
    quoted = false;
    // A quoted character is taken whatever it is, so with A.B in quotes and then /C, the name is
    // A.B and reading stops at the slash. The index returned is that of the first character not
    // taken; the name stays empty if there was none.
    while (i < w.text.size() && (w.quoted[i] || !special(w.text[i]))) {
        // One quoted character is enough to mark the whole name as quoted.
        quoted = quoted || w.quoted[i];
        name += w.text[i++];
    }
    return i;
}

// Reads unquoted digits only, so a sign ends the number before it starts and n is never negative.
// The returned index is past the digits even when ok is false.
std::size_t read_number(const Word& w, std::size_t i, long& n, bool& ok) {
    const char* begin = w.text.data() + i;
    const char* end = w.text.data() + w.text.size();
    std::size_t len = 0;
    while (begin + len < end && begin[len] >= '0' && begin[len] <= '9' && !w.quoted[i + len]) ++len;
    // At most nine digits are accepted: 999999999 still fits a 32-bit long, which is what long is
    // on some platforms.
    ok = len > 0 && len < 10 && std::from_chars(begin, begin + len, n).ec == std::errc();
    return i + len;
}

const host::ComponentType* find_type(std::string_view name) {
    return host::Registry::instance().find(name);
}

// A field value turned into what it refers to.
bool from_value(host::FieldValue value, const host::FieldType& type, const std::string& shown,
                Found& out, std::string& error) {
    out.shown = shown;
    if (auto* o = std::get_if<host::GameObject*>(&value.value)) {
        // A reference that points nowhere ends the path here, so the steps that follow can use the
        // pointer without a null test.
        if (!*o) return error = shown + " is empty", false;
        out.kind = Found::Kind::Object;
        out.object = *o;
        out.component = nullptr;
        return true;
    }
    if (auto* c = std::get_if<host::Component*>(&value.value)) {
        if (!*c) return error = shown + " is empty", false;
        out.kind = Found::Kind::Component;
        out.component = *c;
        // The owner is kept along with the component, so that steps such as /Name or #N can go on
        // from a component.
        out.object = &(*c)->object();
        return true;
    }
    // A field of a reference type that holds no value at all counts as an empty reference too. For
    // other types the missing value passes through as a Value.
    if (std::holds_alternative<std::monostate>(value.value) &&
        (type.kind == host::FieldKind::Object || type.kind == host::FieldKind::Component)) {
        return error = shown + " is empty", false;
    }
    out.kind = Found::Kind::Value;
    out.value = std::move(value);
    out.type = type;
    // Found is reused from step to step, so the pointers of the previous step are cleared when a
    // plain value replaces them.
    out.component = nullptr;
    out.object = nullptr;
    return true;
}

// Searches below root; root itself is not tested. Returns null when nothing fits.
host::GameObject* first_descendant(const host::GameObject& root,
                                   const std::function<bool(const host::GameObject&)>& fits) {
    // Depth first in child order; an explicit stack, as deep scenes may be deep.
    std::vector<host::GameObject*> stack;
    // Children are pushed last to first so that the first child is popped first. With children A
    // and B, A comes off, its own children go on top of B, and B waits until everything under A
    // was seen.
    for (auto it = root.children().rbegin(); it != root.children().rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        host::GameObject* o = stack.back();
        stack.pop_back();
        if (fits(*o)) return o;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return nullptr;
}

// The first match in component order, passing over components that are being destroyed. A type
// without an is_instance function matches nothing.
host::Component* component_of(const host::GameObject& object, const host::ComponentType& type) {
    for (const auto& c : object.components()) {
        if (!c->destroying() && type.is_instance && type.is_instance(*c)) return c.get();
    }
    return nullptr;
}

}  // namespace

std::string shown_object(const host::GameObject& object) { return host::object_path(object); }

std::string shown_component(const host::Component& component) {
    return shown_object(component.object()) + ":" + std::string(component.type_name());
}

// A found component yields the object that owns it. On failure the output pointer is left as it
// was.
bool need_object(const Found& found, host::GameObject*& object, std::string& error) {
    if (found.kind == Found::Kind::Value) {
        error = found.shown + " is a value, not an object";
        return false;
    }
    object = found.object;
    return true;
}

// A component that was found directly is judged by itself, whereas an object is searched for a
// single fitting component.
bool need_component(const Found& found, const std::function<bool(const host::Component&)>& fits,
                    const std::string& kind, host::Component*& component, std::string& error) {
    if (found.kind == Found::Kind::Value) {
        error = found.shown + " is a value, not a " + kind;
        return false;
    }
    if (found.kind == Found::Kind::Component) {
        // The path already chose this component, so its siblings are not tried when it does not
        // fit.
        if (!fits(*found.component)) {
            error = found.shown + " is a " + std::string(found.component->type_name()) +
                    ", not a " + kind;
            return false;
        }
        component = found.component;
        return true;
    }
    // All fitting components are collected, not just the first, because two or more are refused as
    // ambiguous and the message gives their number.
    std::vector<host::Component*> fitting;
    for (const auto& c : found.object->components()) {
        if (!c->destroying() && fits(*c)) fitting.push_back(c.get());
    }
    if (fitting.size() != 1) {
        error = fitting.empty()
                    ? shown_object(*found.object) + " has no " + kind
                    : shown_object(*found.object) + " has " + std::to_string(fitting.size()) +
                          " of " + kind + "; name one with :Type";
        return false;
    }
    component = fitting.front();
    return true;
}

// Only components whose registered type has the field count as fitting. Two components on one
// object with a field of the same name therefore make the name ambiguous until the path adds
// :Type.
bool need_field(const Found& found, const std::string& name, host::Component*& component,
                const host::FieldInfo*& field, std::string& error) {
    const auto has_field = [&](const host::Component& c) {
        const host::ComponentType* type = host::Registry::instance().type_of(c);
        return type && type->field(name);
    };
    if (!need_component(found, has_field, "component with a field \"" + name + "\"", component,
                        error)) {
        return false;
    }
    // type_of is not null here, since has_field accepted this component only after finding its
    // type and the field.
    field = host::Registry::instance().type_of(*component)->field(name);
    return true;
}

// Works as need_field does, with the operation table of the type in place of its fields.
bool need_op(const Found& found, const std::string& name, host::Component*& component,
             const host::OpInfo*& op, std::string& error) {
    const auto has_op = [&](const host::Component& c) {
        const host::ComponentType* type = host::Registry::instance().type_of(c);
        return type && type->op(name);
    };
    if (!need_component(found, has_op, "component with an operation \"" + name + "\"", component,
                        error)) {
        return false;
    }
    op = host::Registry::instance().type_of(*component)->op(name);
    return true;
}

// Cuts at the last unquoted dot: A/B.c.d gives the head A/B.c and the field d. It works on the
// text alone and does not look at the scene.
bool split_field(const Word& path, Word& head, std::string& field, std::string& error) {
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < path.text.size(); ++i) {
        if (path.text[i] == '.' && !path.quoted[i]) dot = i;
    }
    // A dot at index 0 would leave an empty head, so it is refused like a missing one.
    if (dot == std::string::npos || dot == 0) {
        error = "\"" + path.text + "\" does not end in .FIELD";
        return false;
    }
    // Unquoted punctuation after the last dot means the path goes on past the field. A.items[0] is
    // refused for this reason, as it ends in a list entry.
    for (std::size_t i = dot + 1; i < path.text.size(); ++i) {
        if (!path.quoted[i] && special(path.text[i])) {
            error = "\"" + path.text + "\" does not end in .FIELD";
            return false;
        }
    }
    field = path.text.substr(dot + 1);
    if (field.empty()) {
        error = "\"" + path.text + "\" ends in an empty field name";
        return false;
    }
    head.text = path.text.substr(0, dot);
    // There is one quoted flag per character, so the flags are cut to the same length as the text;
    // the path functions index both with the same i.
    head.quoted.assign(path.quoted.begin(), path.quoted.begin() + static_cast<long>(dot));
    head.any_quoted = path.any_quoted;
    return true;
}

namespace {

// One step of a path: the word, where the step starts, and the path found so far.
struct Walk {
    const Word& w;
    // Index of the first character not yet read; a handler finds its own punctuation mark here.
    std::size_t i = 0;
    // Input and output of each step: what the path has reached so far, overwritten by the next
    // step.
    Found& found;
    std::string& error;

    const std::string& text() const { return w.text; }
    std::string shown_to(std::size_t end) const { return w.text.substr(0, end); }
    // Sets the reason and returns false, so that a handler can fail in one return statement.
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
};

// @Type: the scene's first component of that type.
bool head_type(Walk& walk, const host::Scene& scene) {
    std::string name;
    bool quoted = false;
    // Starts at 1 to pass over the @.
    walk.i = read_name(walk.w, 1, name, quoted);
    const host::ComponentType* type = find_type(name);
    if (!type) return walk.fail("no component type is named \"" + name + "\"");
    host::Component* first = nullptr;
    // first is assigned anew at each object, so the callback asks to go on only while it is still
    // null.
    scene.visit([&](host::GameObject& o) {
        first = component_of(o, *type);
        return first == nullptr;
    });
    if (!first) return walk.fail("the scene has no " + name);
    walk.found = {Found::Kind::Component, &first->object(), first, {}, {}, "@" + name};
    return true;
}

// Name: any object of that name; Name/...: the root object of that name.
bool head_object(Walk& walk, const host::Scene& scene) {
    std::string name;
    bool quoted = false;
    const std::string& t = walk.text();
    walk.i = read_name(walk.w, 0, name, quoted);
    const std::size_t i = walk.i;
    if (name.empty()) return walk.fail("\"" + t + "\" does not start with @Type or an object name");
    host::GameObject* object = nullptr;
    // A single slash after the first name ties that name to the scene's roots: A/B starts at a
    // root A. A alone, A.x and A//B look for A anywhere. A/ with nothing after it is not rooted
    // either and fails later, in step_child, for its empty name.
    const bool rooted = i + 1 < t.size() && t[i] == '/' && !walk.w.quoted[i] && t[i + 1] != '/';
    if (rooted) {
        for (const auto& root : scene.roots()) {
            if (root->name() == name) {
                object = root.get();
                // When several roots share the name, the first one is taken.
                break;
            }
        }
        if (!object) return walk.fail("no root object is named \"" + name + "\"");
    } else {
        object = scene.find_including_inactive(name);
        if (!object) return walk.fail("no object is named \"" + name + "\"");
    }
    walk.found = {Found::Kind::Object, object, nullptr, {}, {}, t.substr(0, i)};
    return true;
}

// .field: the field's value, or what it refers to.
bool step_field(Walk& walk) {
    std::string name;
    bool quoted = false;
    walk.i = read_name(walk.w, walk.i + 1, name, quoted);
    if (name.empty()) return walk.fail("an empty field name in \"" + walk.text() + "\"");
    // Only an object or component has fields. A field that refers to an object became an Object in
    // from_value, so A.target/B works, while a second field after a plain number stops here.
    if (walk.found.kind == Found::Kind::Value) {
        return walk.fail(walk.found.shown + " is a value; it has no field \"" + name + "\"");
    }
    const host::FieldInfo* field = nullptr;
    host::Component* owner = nullptr;
    // The field may be named straight after an object; need_field then finds which of its
    // components has it.
    if (!need_field(walk.found, name, owner, field, walk.error)) return false;
    return from_value(field->get(*owner), field->type, walk.shown_to(walk.i), walk.found,
                      walk.error);
}

// [i]: an entry of a list value.
bool step_index(Walk& walk) {
    const std::string& t = walk.text();
    long index = 0;
    bool ok = false;
    walk.i = read_number(walk.w, walk.i + 1, index, ok);
    // read_number stops at the first character that is not a digit, which has to be the closing
    // bracket. In A.items[2] the bracket opens at 7, the digit is at 8 and reading stops at 9; the
    // increment below moves to 10, the end of the word.
    if (!ok || walk.i >= t.size() || t[walk.i] != ']') {
        return walk.fail("\"" + t + "\": [ takes a list index, [0], [1], ...");
    }
    ++walk.i;
    Found& found = walk.found;
    const auto* list = found.kind == Found::Kind::Value
                           ? std::get_if<host::FieldList>(&found.value.value)
                           : nullptr;
    if (!list) return walk.fail(found.shown + " is not a list");
    // The index cannot be negative, so the cast keeps its value. A list of 3 entries accepts 0 to
    // 2.
    if (static_cast<std::size_t>(index) >= list->size()) {
        return walk.fail(found.shown + " has " + std::to_string(list->size()) + " entries, no [" +
                         std::to_string(index) + "]");
    }
    // The element type and the entry are copied out first, because from_value overwrites found,
    // which holds the list and its type. A list type without an element type gives a default one.
    const host::FieldType element = found.type.element ? *found.type.element : host::FieldType{};
    host::FieldValue value = (*list)[static_cast<std::size_t>(index)];
    return from_value(std::move(value), element, walk.shown_to(walk.i), found, walk.error);
}

// #N: the object's child number N.
bool step_child_number(Walk& walk) {
    long index = 0;
    bool ok = false;
    walk.i = read_number(walk.w, walk.i + 1, index, ok);
    if (!ok) return walk.fail("\"" + walk.text() + "\": # takes a child number, #0, #1, ...");
    // A component works here as well: the children counted are those of its object.
    host::GameObject* object = nullptr;
    if (!need_object(walk.found, object, walk.error)) return false;
    host::GameObject* child = object->child_or_null(static_cast<std::size_t>(index));
    if (!child) {
        return walk.fail(shown_object(*object) + " has " + std::to_string(object->child_count()) +
                         " children, no #" + std::to_string(index));
    }
    walk.found = {Found::Kind::Object, child, nullptr, {}, {}, walk.shown_to(walk.i)};
    return true;
}

// :Type: the object's component of that type.
bool step_component(Walk& walk) {
    std::string name;
    bool quoted = false;
    walk.i = read_name(walk.w, walk.i + 1, name, quoted);
    const host::ComponentType* type = find_type(name);
    if (!type) return walk.fail("no component type is named \"" + name + "\"");
    host::GameObject* object = nullptr;
    if (!need_object(walk.found, object, walk.error)) return false;
    // Takes the first component of the type. Unlike need_component, it does not refuse an object
    // that has several.
    host::Component* comp = component_of(*object, *type);
    if (!comp) return walk.fail(shown_object(*object) + " has no " + name);
    walk.found = {Found::Kind::Component, object, comp, {}, {}, walk.shown_to(walk.i)};
    return true;
}

// //Type or //Name: the first descendant with such a component, or of that name. A quoted
// name is always a name.
bool step_descendant(Walk& walk) {
    std::string name;
    bool quoted = false;
    // Adds 2 to pass over both slashes.
    walk.i = read_name(walk.w, walk.i + 2, name, quoted);
    if (name.empty()) return walk.fail("\"" + walk.text() + "\": // takes a type or a name");
    host::GameObject* object = nullptr;
    if (!need_object(walk.found, object, walk.error)) return false;
    const std::string shown = walk.shown_to(walk.i);
    // A registered type name wins over an object of the same name; quoting the name skips the type
    // lookup. An unquoted name that is no type is searched for as an object name.
    if (const host::ComponentType* type = quoted ? nullptr : find_type(name)) {
        host::GameObject* holder = first_descendant(
            *object, [&](const host::GameObject& o) { return component_of(o, *type); });
        if (!holder) {
            return walk.fail("no descendant of " + shown_object(*object) + " has a " + name);
        }
        // component_of finds a component again here, because the search accepted holder by the
        // same test.
        walk.found = {Found::Kind::Component, holder, component_of(*holder, *type), {}, {}, shown};
        return true;
    }
    host::GameObject* named =
        first_descendant(*object, [&](const host::GameObject& o) { return o.name() == name; });
    if (!named) {
        return walk.fail("no descendant of " + shown_object(*object) + " is named \"" + name +
                         "\"");
    }
    walk.found = {Found::Kind::Object, named, nullptr, {}, {}, shown};
    return true;
}

// /Name: the object's child of that name.
bool step_child(Walk& walk) {
    std::string name;
    bool quoted = false;
    walk.i = read_name(walk.w, walk.i + 1, name, quoted);
    if (name.empty()) return walk.fail("an empty name in \"" + walk.text() + "\"");
    host::GameObject* object = nullptr;
    if (!need_object(walk.found, object, walk.error)) return false;
    // Looks at direct children only, and the first of several with the same name is taken.
    for (const auto& child : object->children()) {
        if (child->name() == name) {
            walk.found = {Found::Kind::Object, child.get(), nullptr, {}, {}, walk.shown_to(walk.i)};
            return true;
        }
    }
    return walk.fail(shown_object(*object) + " has no child named \"" + name + "\"");
}

// The step that starts at walk.i, by its punctuation.
bool step(Walk& walk) {
    const std::string& t = walk.text();
    const std::size_t i = walk.i;
    switch (t[i]) {
        case '.':
            return step_field(walk);
        case '[':
            return step_index(walk);
        case '#':
            return step_child_number(walk);
        case ':':
            return step_component(walk);
        case '/':
            // The second slash has to be tested before treating this as a child step, or //Name
            // would be read as a child with an empty name.
            if (i + 1 < t.size() && t[i + 1] == '/' && !walk.w.quoted[i + 1]) {
                return step_descendant(walk);
            }
            return step_child(walk);
        // Reached when something other than a step follows a finished one: in A#1b the child step
        // reads 1 and leaves b here.
        default:
            return walk.fail("\"" + t + "\": unexpected '" + std::string(1, t[i]) + "'");
    }
}

}  // namespace

bool resolve_path(const Word& w, const host::Scene& scene, Found& found, std::string& error) {
    if (w.text.empty()) {
        error = "an empty path";
        return false;
    }
    Walk walk{w, 0, found, error};
    // A quoted @ is part of an ordinary object name, not the mark of a type.
    const bool type_head = w.text[0] == '@' && !w.quoted[0];
    if (!(type_head ? head_type(walk, scene) : head_object(walk, scene))) return false;
    while (walk.i < w.text.size()) {
        const std::size_t step_start = walk.i;
        if (!step(walk)) return false;
        // A step that succeeded without moving the index would be repeated for ever, so it ends
        // the walk as an error.
        if (walk.i == step_start) return walk.fail("\"" + w.text + "\" cannot be read");
    }
    return true;
}

}  // namespace app
