// Field values, references and bindings of scene files, and the rules and
// checks that run once every value is in place.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "host/scene/scene_loader.h"

namespace host::scene_file {
namespace {

// Levenshtein distance, ignoring case, for "did you mean" hints.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

bool whole_number(const Json& value, long long& out) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (value.is_number_integer()) return out = value.get<long long>(), true;
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9e15) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

bool read_int(const Json& value, int& out, std::string& error) {
    long long whole = 0;
    if (!whole_number(value, whole)) {
        error = "expects a whole number, got " + describe(value);
        return false;
    }
    if (whole < INT_MIN || whole > INT_MAX) {
        error = "expects a whole number that fits an int, got " + describe(value);
        return false;
    }
    out = static_cast<int>(whole);
    return true;
}

bool read_float(const Json& value, float& out, std::string& error) {
    if (!value.is_number()) {
        error = "expects a number, got " + describe(value);
        return false;
    }
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        error = "expects a number that fits a float, got " + describe(value);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool read_numbers(const Json& value, std::size_t min, std::size_t max, float* out) {
    if (!value.is_array() || value.size() < min || value.size() > max) return false;
    std::string ignored;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!read_float(value[i], out[i], ignored)) return false;
    }
    return true;
}

bool read_hex_colour(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                       : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool asset_name(const std::string& name) {
    if (name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

std::string list_names(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out.empty() ? "none" : out;
}

std::vector<std::string_view> op_names(const ComponentType& type) {
    std::vector<std::string_view> out;
    for (const OpInfo& op : type.ops) out.push_back(op.name);
    return out;
}

bool value_empty(const FieldValue& value) {
    return std::visit(
        [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return true;
            else if constexpr (std::is_same_v<V, GameObject*> || std::is_same_v<V, Component*>)
                return v == nullptr;
            else if constexpr (std::is_same_v<V, std::string>)
                return v.empty();
            else if constexpr (std::is_same_v<V, Binding>)
                return !v.target;
            else
                return false;
        },
        value.value);
}

const GameObject* value_object(const FieldValue& value) {
    if (auto* o = std::get_if<GameObject*>(&value.value)) return *o;
    if (auto* c = std::get_if<Component*>(&value.value)) return *c ? &(*c)->object() : nullptr;
    return nullptr;
}

}  // namespace

std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + value.dump();
        case Json::value_t::string: {
            std::string text = value.get<std::string>();
            if (text.size() > 40) text = text.substr(0, 37) + "...";
            // Replacing broken characters keeps a cut multi-byte character printable.
            return "the text " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

std::string closest(std::string_view name, const std::vector<std::string_view>& candidates) {
    if (name.size() > 64) return {};
    std::string_view best;
    std::size_t best_distance = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (std::string_view c : candidates) {
        if (c.size() > 64) continue;
        const std::size_t d = distance(name, c);
        if (d < best_distance) best = c, best_distance = d;
    }
    return std::string(best);
}

std::string did_you_mean(std::string_view name, const std::vector<std::string_view>& candidates) {
    const std::string hint = closest(name, candidates);
    return hint.empty() ? std::string() : " (did you mean \"" + hint + "\"?)";
}

void Loader::set_fields() {
    for (const Pending& p : pending_) {
        GameObject& owner = p.component->object();
        FieldValue value;
        std::string error;
        bool ok = convert(p.field->type, *p.value, owner, value, error);
        if (ok && !p.field->set(*p.component, value)) {
            ok = false;
            error = "the value does not fit a " + p.field->type.describe();
        }
        if (!ok) {
            report(&owner, p.type->name + "." + p.field->name, error, p.prefab);
            failed_fields_.insert({p.component, p.field});
            failed_components_.insert(p.component);
        }
    }
}

void Loader::check_rules() {
    for (const Built& b : built_) {
        for (const FieldInfo& field : b.type->fields) {
            const FieldRules& rules = field.rules;
            if (!rules.required && rules.min_size == 0 && !rules.starts_inactive) continue;
            if (failed_fields_.count({b.component, &field})) continue;
            const GameObject& owner = b.component->object();
            const std::size_t before = problems_.size();
            auto problem = [&](std::string message) {
                report(&owner, b.type->name + "." + field.name, std::move(message), b.prefab);
            };
            // For a single value, or for a list's entry `index`.
            auto value_rules = [&](const FieldValue& v, std::optional<std::size_t> index) {
                auto entry = [&] { return "entry " + std::to_string(*index); };
                if (rules.required && value_empty(v)) {
                    problem(index ? entry() + " is empty; every entry must be set"
                                  : "is required but not set (give it a " + field.type.describe() +
                                        ")");
                }
                const GameObject* o = value_object(v);
                if (rules.starts_inactive && o && o->active_self()) {
                    problem((index ? entry() + ", " : std::string()) + object_path(*o) +
                            " must start inactive (give it \"active\": false)");
                }
            };
            const FieldValue value = field.get(*b.component);
            if (const auto* list = std::get_if<FieldList>(&value.value)) {
                if (list->size() < rules.min_size) {
                    problem("needs at least " + std::to_string(rules.min_size) + " entries, has " +
                            std::to_string(list->size()));
                }
                for (std::size_t i = 0; i < list->size(); ++i) value_rules((*list)[i], i);
            } else {
                value_rules(value, std::nullopt);
            }
            if (problems_.size() != before) failed_components_.insert(b.component);
        }
    }
}

void Loader::run_checks() {
    // A component's own checks may rely on its fields having loaded and met their rules.
    for (const Built& b : built_) {
        if (failed_components_.count(b.component)) continue;
        for (const auto& check : b.type->checks) {
            CheckReport found;
            check(*b.component, found);
            for (std::string& message : found) {
                report(&b.component->object(), b.type->name, std::move(message), b.prefab);
            }
        }
    }
}

bool Loader::convert(const FieldType& type, const Json& value, GameObject& owner, FieldValue& out,
                     std::string& error) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) {
                error = "expects true or false, got " + describe(value);
                return false;
            }
            out.value = value.get<bool>();
            return true;
        case FieldKind::Int: {
            int i = 0;
            if (!read_int(value, i, error)) return false;
            out.value = i;
            return true;
        }
        case FieldKind::Float: {
            float f = 0;
            if (!read_float(value, f, error)) return false;
            out.value = f;
            return true;
        }
        case FieldKind::String:
            if (!value.is_string()) {
                error = "expects a text, got " + describe(value);
                return false;
            }
            out.value = value.get<std::string>();
            return true;
        case FieldKind::Vec2: {
            float v[2];
            if (!read_numbers(value, 2, 2, v)) {
                error = "expects [x, y], got " + describe(value);
                return false;
            }
            out.value = Vec2{v[0], v[1]};
            return true;
        }
        case FieldKind::Vec3: {
            float v[3];
            if (!read_numbers(value, 3, 3, v)) {
                error = "expects [x, y, z], got " + describe(value);
                return false;
            }
            out.value = Vec3{v[0], v[1], v[2]};
            return true;
        }
        case FieldKind::Color: {
            float v[4] = {1, 1, 1, 1};
            Color c;
            if (value.is_string() && read_hex_colour(value.get<std::string>(), c)) {
                out.value = c;
                return true;
            }
            if (!read_numbers(value, 3, 4, v)) {
                error = "expects a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\", got " +
                        describe(value);
                return false;
            }
            out.value = Color{v[0], v[1], v[2], v[3]};
            return true;
        }
        case FieldKind::Enum: {
            const EnumInfo* info = type.enum_info;
            // " (Beast: deer, bear, stag)", for messages only.
            auto expected = [info] {
                std::vector<std::string_view> names;
                if (info) {
                    for (const auto& [v, n] : info->entries) names.push_back(n);
                }
                return " (" + (info ? info->type_name : std::string("?")) + ": " +
                       list_names(names) + ")";
            };
            if (value.is_string() && info) {
                if (const int* v = info->value_of(value.get_ref<const std::string&>())) {
                    out.value = *v;
                    return true;
                }
                error = "unknown value " + describe(value) + expected();
                return false;
            }
            long long whole = 0;
            if (whole_number(value, whole) && info && whole >= INT_MIN && whole <= INT_MAX &&
                info->name_of(static_cast<int>(whole))) {
                out.value = static_cast<int>(whole);
                return true;
            }
            error =
                "expects one of the names or numbers of" + expected() + ", got " + describe(value);
            return false;
        }
        case FieldKind::Object:
        case FieldKind::Component:
            return convert_reference(type, value, owner, out, error);
        case FieldKind::Sprite:
        case FieldKind::Material:
        case FieldKind::Clip: {
            const std::string_view what = field_kind_name(type.kind);
            if (value.is_null()) {
                out.value = std::monostate{};
                return true;
            }
            if (!value.is_string()) {
                error = "expects a " + std::string(what) + " name, got " + describe(value);
                return false;
            }
            const std::string& name = value.get_ref<const std::string&>();
            if (!asset_name(name)) {
                error = describe(value) + " is not an asset name (a name, never a path)";
                return false;
            }
            if (type.kind == FieldKind::Clip && !name.empty() && !clips_.count(name)) {
                error = "clip \"" + name + "\" is not in the scene's clip table (add \"" + name +
                        "\": LENGTH_IN_SECONDS to \"assets\": {\"clips\": {...}})";
                return false;
            }
            out.value = name;
            return true;
        }
        case FieldKind::List: {
            if (!value.is_array()) {
                error = "expects a list, got " + describe(value);
                return false;
            }
            if (!type.element) {
                error = "the field's entry type is unknown";
                return false;
            }
            FieldList list;
            list.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                FieldValue element;
                std::string element_error;
                if (!convert(*type.element, value[i], owner, element, element_error)) {
                    error = "entry " + std::to_string(i) + ": " + element_error;
                    return false;
                }
                list.push_back(std::move(element));
            }
            out.value = std::move(list);
            return true;
        }
        case FieldKind::Binding:
            return convert_binding(value, owner, out, error);
    }
    error = "the field's type is unknown";
    return false;
}

bool Loader::convert_reference(const FieldType& type, const Json& value, GameObject& owner,
                               FieldValue& out, std::string& error) {
    if (value.is_null()) {
        out.value = std::monostate{};
        return true;
    }
    GameObject* object = nullptr;
    Component* component = nullptr;
    if (!resolve(value, owner, object, component, error)) return false;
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

bool Loader::convert_binding(const Json& value, GameObject& owner, FieldValue& out,
                             std::string& error) {
    const std::string shape = "{\"target\": \"path:Type\", \"op\": \"Operation\", \"arg\": ...}";
    if (!value.is_object()) {
        error = "expects a binding " + shape + ", got " + describe(value);
        return false;
    }
    for (const auto& [key, v] : value.items()) {
        if (key != "target" && key != "op" && key != "arg") {
            error = "a binding has an unknown key \"" + key + "\" (known keys: target, op, arg)";
            return false;
        }
    }
    auto target = value.find("target");
    auto op_name = value.find("op");
    if (target == value.end() || op_name == value.end() || !op_name->is_string()) {
        error = "a binding needs a \"target\" and an \"op\": " + shape;
        return false;
    }
    GameObject* object = nullptr;
    Component* component = nullptr;
    if (!resolve(*target, owner, object, component, error)) return false;
    const std::string& name = op_name->get_ref<const std::string&>();
    const OpInfo* op = nullptr;
    const ComponentType* type = nullptr;
    if (component) {
        type = Registry::instance().type_of(*component);
        op = type ? type->op(name) : nullptr;
        if (!op) {
            const std::vector<std::string_view> known =
                type ? op_names(*type) : std::vector<std::string_view>{};
            error = std::string(type ? type->name : "the component") + " has no operation \"" +
                    name + "\"" + did_you_mean(name, known) +
                    "; its operations: " + list_names(known);
            return false;
        }
    } else {
        int found = 0;
        for (const auto& c : object->components()) {
            const ComponentType* t = Registry::instance().type_of(*c);
            if (const OpInfo* o = t ? t->op(name) : nullptr) {
                if (found++ == 0) component = c.get(), op = o, type = t;
            }
        }
        if (found != 1) {
            error = found == 0
                        ? "no component on " + object_path(*object) + " has an operation \"" +
                              name + "\""
                        : std::to_string(found) + " components on " + object_path(*object) +
                              " have an operation \"" + name + "\"; name one with \"path:Type\"";
            return false;
        }
    }
    const std::string call = type->name + "." + op->name;
    auto arg_json = value.find("arg");
    const bool given = arg_json != value.end() && !arg_json->is_null();
    Arg arg;
    if (op->arg == ArgKind::None) {
        if (given) {
            error = call + " takes no argument, got " + describe(*arg_json);
            return false;
        }
    } else if (!given) {
        error = call + " takes " + std::string(arg_kind_name(op->arg)) + "; give it an \"arg\"";
        return false;
    } else {
        std::string ignored;
        const Json& a = *arg_json;
        bool fits = false;
        switch (op->arg) {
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
        if (!fits) {
            error = call + " takes " + std::string(arg_kind_name(op->arg)) + ", got " + describe(a);
            return false;
        }
    }
    out.value = Binding{Ref<Component>(component), op, std::move(arg)};
    return true;
}

bool Loader::resolve(const Json& reference, GameObject& owner, GameObject*& object,
                     Component*& component, std::string& error) {
    std::string path, type_name;
    if (reference.is_string()) {
        path = reference.get<std::string>();
        if (auto colon = path.rfind(':'); colon != std::string::npos) {
            type_name = path.substr(colon + 1);
            path.erase(colon);
            if (type_name.empty()) {
                error =
                    "\"" + reference.get<std::string>() + "\" names no component type after ':'";
                return false;
            }
        }
    } else if (reference.is_object()) {
        for (const auto& [key, v] : reference.items()) {
            if (key != "object" && key != "component") {
                error = "a reference has an unknown key \"" + key +
                        "\" (known keys: object, component)";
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
        if (c != reference.end()) type_name = c->get<std::string>();
    } else {
        error =
            "expects a reference (an object path, \"path:Type\" or {\"object\": \"path\", "
            "\"component\": \"Type\"}), got " +
            describe(reference);
        return false;
    }
    object = resolve_path(path, owner, error);
    if (!object) {
        error = "\"" + path + "\": " + error;
        return false;
    }
    component = nullptr;
    if (type_name.empty()) return true;
    const ComponentType* type = Registry::instance().find(type_name);
    if (!type) {
        error =
            "unknown component type \"" + type_name + "\"" + did_you_mean(type_name, type_names());
        return false;
    }
    for (const auto& c : object->components()) {
        if (type->is_instance && type->is_instance(*c)) {
            component = c.get();
            return true;
        }
    }
    error = object_path(*object) + " has no " + type_name;
    return false;
}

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
    bool at_roots = current == nullptr;
    while (pos <= path.size()) {
        const std::size_t end = std::min(path.find('/', pos), path.size());
        const std::string_view name = path.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) {
            error = "the path has an empty name";
            return nullptr;
        }
        if (name == ".") continue;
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
    if (at_roots) {
        error = "the path names no object";
        return nullptr;
    }
    return current;
}

GameObject* Loader::child_named(GameObject* parent, std::string_view name, std::string& error) {
    auto [it, fresh] = name_index_.try_emplace(parent);
    NameIndex& index = it->second;
    if (fresh) {
        const auto& children = parent ? parent->children() : scene_.roots();
        index.reserve(children.size());
        for (const auto& child : children) {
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
