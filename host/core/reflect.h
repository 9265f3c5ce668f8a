#pragma once
// One registry of component types, their designer fields and their bindable
// operations. It serves the scene loader (create by type name, set fields),
// UI bindings (a button calls an operation with an argument) and scenario
// scripts (call operations, read and set fields by name).
//
// Registration sits next to the class, in its source file:
//
//   static const host::Reflect<Timer> reflect_timer =
//       host::Reflect<Timer>("Timer")
//           .field("game_contr", &Timer::game_contr).required()
//           .op("TimesUp", &Timer::TimesUp);

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "host/core/arg.h"
#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/core/ref.h"

namespace host {

// Names of an enumeration's values, for scene files ("deer") and scripts.
// Specialise for each enumeration a field uses:
//   template <> struct host::EnumNames<Positions> {
//       static constexpr std::string_view type_name = "Positions";
//       static constexpr std::pair<int, std::string_view> entries[] = {{0, "none"}, ...};
//   };
template <class E>
struct EnumNames;

struct EnumInfo {
    std::string type_name;
    std::vector<std::pair<int, std::string>> entries;
    const std::string* name_of(int value) const;
    const int* value_of(std::string_view name) const;
};

// A bindable operation: no argument, or one bool, int, float or string.
struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(host::Component&, const Arg&)> call;
};

// True when `arg` is what an operation taking `kind` needs.
bool arg_fits(ArgKind kind, const Arg& arg);

// A bound call: what a UI button or a scene relay runs. Scene files resolve
// the operation against the registry when they load, never at run time.
struct Binding {
    Ref<host::Component> target;
    const OpInfo* op = nullptr;
    Arg arg;
    // Runs the call; false when the target is gone.
    bool run() const;
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    Object,     // Ref<GameObject>
    Component,  // Ref<T> of a component type
    Sprite,
    Clip,
    Material,
    List,
    Binding,  // host::Binding (buttons' press and release lists)
};
std::string_view field_kind_name(FieldKind kind);

struct FieldType {
    FieldKind kind = FieldKind::Int;
    const EnumInfo* enum_info = nullptr;                // Enum
    std::type_index component = typeid(void);           // Component
    bool (*accepts)(const host::Component&) = nullptr;  // Component: of the right type?
    std::shared_ptr<const FieldType> element;           // List
    std::string describe() const;                       // "list of Text", "Positions", ...
    static FieldType of(FieldKind k) {
        FieldType t;
        t.kind = k;
        return t;
    }
};

// A field's value in a form every user of the registry understands.
struct FieldValue;
using FieldList = std::vector<FieldValue>;
struct FieldValue {
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, GameObject*,
                 host::Component*, FieldList, Binding>
        value;
};

// What a component's scene data must satisfy, checked by loading and `hunt check`.
struct FieldRules {
    bool required = false;         // a reference that must be set (lists: every entry)
    std::size_t min_size = 0;      // lists: at least this many entries
    bool starts_inactive = false;  // the referenced object(s) must start inactive
};

struct FieldInfo {
    std::string name;
    FieldType type;
    FieldRules rules;
    std::function<FieldValue(const host::Component&)> get;
    // False when the value does not fit the field's type.
    std::function<bool(host::Component&, const FieldValue&)> set;
};

// Problems found in a component's data by a custom check.
using CheckReport = std::vector<std::string>;

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<host::Component>()> create;
    bool (*is_instance)(const host::Component&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<std::function<void(const host::Component&, CheckReport&)>> checks;

    const FieldInfo* field(std::string_view field_name) const;
    const OpInfo* op(std::string_view op_name) const;
};

class Registry {
public:
    static Registry& instance();

    ComponentType& add(std::string name, std::type_index type);
    // `type` answers for the interface `face`: a reference to the face describes itself by the
    // type's name ("has no GameController", not "has no component").
    void add_face(std::type_index face, ComponentType& type);
    const ComponentType* find(std::string_view name) const;
    // The type registered for a class, or the one answering for an interface.
    const ComponentType* find(std::type_index type) const;
    const ComponentType* type_of(const host::Component& component) const;
    std::vector<const ComponentType*> all() const;

private:
    std::deque<ComponentType> types_;
    std::map<std::string, ComponentType*, std::less<>> by_name_;
    std::map<std::type_index, ComponentType*> by_type_;
    std::map<std::type_index, ComponentType*> by_face_;
};

// Calls `op` with `arg`; false (and logged) when the argument does not fit.
bool invoke(host::Component& component, const OpInfo& op, const Arg& arg);
// Calls the operation on every component of the object that has it; returns
// how many had it. This is "send a message by name".
int send_message(GameObject& object, std::string_view op, const Arg& arg = {});

// --- field traits -------------------------------------------------------------

template <class M, class = void>
struct FieldTraits;

template <class M>
concept Reflectable = requires {
    FieldTraits<M>::type();
};

template <>
struct FieldTraits<bool> {
    static FieldType type() { return FieldType::of(FieldKind::Bool); }
    static FieldValue get(const bool& v) { return {v}; }
    static bool set(bool& m, const FieldValue& v) {
        if (auto* b = std::get_if<bool>(&v.value)) return m = *b, true;
        return false;
    }
};
template <>
struct FieldTraits<int> {
    static FieldType type() { return FieldType::of(FieldKind::Int); }
    static FieldValue get(const int& v) { return {v}; }
    static bool set(int& m, const FieldValue& v) {
        if (auto* i = std::get_if<int>(&v.value)) return m = *i, true;
        return false;
    }
};
template <>
struct FieldTraits<float> {
    static FieldType type() { return FieldType::of(FieldKind::Float); }
    static FieldValue get(const float& v) { return {v}; }
    static bool set(float& m, const FieldValue& v) {
        if (auto* f = std::get_if<float>(&v.value)) return m = *f, true;
        if (auto* i = std::get_if<int>(&v.value)) return m = static_cast<float>(*i), true;
        return false;
    }
};
template <>
struct FieldTraits<std::string> {
    static FieldType type() { return FieldType::of(FieldKind::String); }
    static FieldValue get(const std::string& v) { return {v}; }
    static bool set(std::string& m, const FieldValue& v) {
        if (auto* s = std::get_if<std::string>(&v.value)) return m = *s, true;
        return false;
    }
};
template <class M, FieldKind K>
struct PlainFieldTraits {
    static FieldType type() { return FieldType::of(K); }
    static FieldValue get(const M& v) { return {v}; }
    static bool set(M& m, const FieldValue& v) {
        if (auto* x = std::get_if<M>(&v.value)) return m = *x, true;
        return false;
    }
};
template <>
struct FieldTraits<Vec2> : PlainFieldTraits<Vec2, FieldKind::Vec2> {};
template <>
struct FieldTraits<Vec3> : PlainFieldTraits<Vec3, FieldKind::Vec3> {};
template <>
struct FieldTraits<Color> : PlainFieldTraits<Color, FieldKind::Color> {};

template <class Tag, FieldKind K>
struct AssetFieldTraits {
    static FieldType type() { return FieldType::of(K); }
    static FieldValue get(const AssetName<Tag>& v) { return {v.name}; }
    static bool set(AssetName<Tag>& m, const FieldValue& v) {
        if (auto* s = std::get_if<std::string>(&v.value)) return m.name = *s, true;
        if (std::holds_alternative<std::monostate>(v.value)) return m.name.clear(), true;
        return false;
    }
};
template <>
struct FieldTraits<Sprite> : AssetFieldTraits<struct SpriteTag, FieldKind::Sprite> {};
template <>
struct FieldTraits<SoundClip> : AssetFieldTraits<struct SoundClipTag, FieldKind::Clip> {};
template <>
struct FieldTraits<Material> : AssetFieldTraits<struct MaterialTag, FieldKind::Material> {};

template <class E>
const EnumInfo& enum_info() {
    static const EnumInfo info = [] {
        EnumInfo i;
        i.type_name = EnumNames<E>::type_name;
        for (const auto& [value, name] : EnumNames<E>::entries) i.entries.emplace_back(value, name);
        return i;
    }();
    return info;
}

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType type() {
        FieldType t = FieldType::of(FieldKind::Enum);
        t.enum_info = &enum_info<E>();
        return t;
    }
    static FieldValue get(const E& v) { return {static_cast<int>(v)}; }
    static bool set(E& m, const FieldValue& v) {
        const int* i = std::get_if<int>(&v.value);
        if (!i || !enum_info<E>().name_of(*i)) return false;
        m = static_cast<E>(*i);
        return true;
    }
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static FieldType type() { return FieldType::of(FieldKind::Object); }
    static FieldValue get(const Ref<GameObject>& v) { return {v.get()}; }
    static bool set(Ref<GameObject>& m, const FieldValue& v) {
        if (auto* o = std::get_if<GameObject*>(&v.value)) return m = Ref<GameObject>(*o), true;
        if (std::holds_alternative<std::monostate>(v.value)) return m.reset(), true;
        return false;
    }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<host::Component, C>>> {
    static FieldType type() {
        FieldType t = FieldType::of(FieldKind::Component);
        t.component = typeid(C);
        t.accepts = [](const host::Component& c) {
            // A reference to any component accepts every component.
            if constexpr (std::is_same_v<C, host::Component>)
                return ((void)c, true);
            else
                return dynamic_cast<const C*>(&c) != nullptr;
        };
        return t;
    }
    static FieldValue get(const Ref<C>& v) { return {static_cast<host::Component*>(v.get())}; }
    static bool set(Ref<C>& m, const FieldValue& v) {
        if (auto* c = std::get_if<host::Component*>(&v.value)) {
            if (!*c) return m.reset(), true;
            C* typed = dynamic_cast<C*>(*c);
            if (!typed) return false;
            m = Ref<C>(typed);
            return true;
        }
        if (std::holds_alternative<std::monostate>(v.value)) return m.reset(), true;
        return false;
    }
};

template <>
struct FieldTraits<Binding> : PlainFieldTraits<Binding, FieldKind::Binding> {};

template <class X>
struct FieldTraits<std::vector<X>> {
    static FieldType type() {
        FieldType t = FieldType::of(FieldKind::List);
        t.element = std::make_shared<const FieldType>(FieldTraits<X>::type());
        return t;
    }
    static FieldValue get(const std::vector<X>& v) {
        FieldList list;
        list.reserve(v.size());
        for (const auto& x : v) list.push_back(FieldTraits<X>::get(x));
        return {std::move(list)};
    }
    static bool set(std::vector<X>& m, const FieldValue& v) {
        const auto* list = std::get_if<FieldList>(&v.value);
        if (!list) return false;
        std::vector<X> out(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!FieldTraits<X>::set(out[i], (*list)[i])) return false;
        }
        m = std::move(out);
        return true;
    }
};

// --- the registration builder -------------------------------------------------

template <class A>
struct ArgOf;
template <>
struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
};

template <class T>
class Reflect {
    static_assert(std::is_base_of_v<host::Component, T>);

public:
    explicit Reflect(std::string name)
        : type_(&Registry::instance().add(std::move(name), typeid(T))) {
        if constexpr (std::is_default_constructible_v<T>) {
            type_->create = [] { return std::make_unique<T>(); };
        }
        type_->is_instance = [](const host::Component& c) {
            return dynamic_cast<const T*>(&c) != nullptr;
        };
    }

    // A designer field; `member` may belong to a base class of T.
    template <class M, class C>
    Reflect& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return add_field<M>(
            std::move(name), [member](const T& t) -> const M& { return t.*member; },
            [member](T& t, const FieldValue& v) { return FieldTraits<M>::set(t.*member, v); });
    }
    // A designer field read and written through accessors (e.g. a value the
    // component must clamp).
    template <class M, class C, class S>
    Reflect& property(std::string name, M (C::*getter)() const, void (S::*setter)(M)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<S, T>);
        return add_field<M>(
            std::move(name), [getter](const T& t) { return (t.*getter)(); },
            [setter](T& t, const FieldValue& v) {
                M value{};
                if (!FieldTraits<M>::set(value, v)) return false;
                (t.*setter)(value);
                return true;
            });
    }
    // A designer field held in one element of an array member, so data kept
    // per species (or per weapon) registers each element under its own name.
    template <class M, std::size_t N, class C>
    Reflect& field_at(std::string name, std::array<M, N> C::*array, std::size_t index) {
        static_assert(std::is_base_of_v<C, T>);
        return add_field<M>(
            std::move(name),
            [array, index](const T& t) -> const M& { return (t.*array).at(index); },
            [array, index](T& t, const FieldValue& v) {
                return FieldTraits<M>::set((t.*array).at(index), v);
            });
    }
    // T answers for the interface Face (a base that is not registered itself), so references
    // to the face name T in their messages.
    template <class Face>
    Reflect& answers_for() {
        static_assert(std::is_base_of_v<Face, T> && !std::is_same_v<Face, T>);
        Registry::instance().add_face(typeid(Face), *type_);
        return *this;
    }
    // Rules for the field registered last.
    Reflect& required() { return last().rules.required = true, *this; }
    Reflect& min_size(std::size_t n) { return last().rules.min_size = n, *this; }
    Reflect& starts_inactive() { return last().rules.starts_inactive = true, *this; }

    template <class C>
    Reflect& op(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_->ops.push_back({std::move(name), ArgKind::None, [fn](host::Component& c, const Arg&) {
                                  (static_cast<T&>(c).*fn)();
                              }});
        return *this;
    }
    template <class C, class A>
    Reflect& op(std::string name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Plain = std::remove_cvref_t<A>;
        type_->ops.push_back(
            {std::move(name), ArgOf<Plain>::kind, [fn](host::Component& c, const Arg& arg) {
                 (static_cast<T&>(c).*fn)(std::get<Plain>(arg));
             }});
        return *this;
    }
    // A rule on the whole component's data; report problems in plain words.
    Reflect& check(std::function<void(const T&, CheckReport&)> fn) {
        type_->checks.push_back([fn = std::move(fn)](const host::Component& c, CheckReport& r) {
            fn(static_cast<const T&>(c), r);
        });
        return *this;
    }

    const ComponentType& type() const { return *type_; }

private:
    // `get` reads the value from a T; `set` stores a FieldValue into one,
    // false when it does not fit.
    template <class M, class Get, class Set>
    Reflect& add_field(std::string name, Get get, Set set) {
        FieldInfo info;
        info.name = std::move(name);
        info.type = FieldTraits<M>::type();
        info.get = [get](const host::Component& c) {
            return FieldTraits<M>::get(get(static_cast<const T&>(c)));
        };
        info.set = [set](host::Component& c, const FieldValue& v) {
            return set(static_cast<T&>(c), v);
        };
        type_->fields.push_back(std::move(info));
        return *this;
    }
    FieldInfo& last() { return type_->fields.back(); }
    ComponentType* type_;
};

}  // namespace host
