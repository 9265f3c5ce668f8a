// The rules and custom checks of scene files, run once every value is in place: a
// field's value is set, then its registered rules (required, minimum size, starts
// inactive) are checked, then each component's own checks run.
#include <optional>

#include "host/scene/scene_loader.h"

namespace host::scene_file {
namespace {

// Decides what counts as unset for the required rule. Kinds not named here count as set, so a
// number 0 passes. An empty list field passes too, since the caller looks only at its entries;
// min_size is what refuses it.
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

// The object a value points at, either directly or as the owner of a component. A null reference
// gives null, and so do the other kinds, bindings included, so starts_inactive does not look at a
// binding's target.
const GameObject* value_object(const FieldValue& value) {
    if (auto* o = std::get_if<GameObject*>(&value.value)) return *o;
    if (auto* c = std::get_if<Component*>(&value.value)) return *c ? &(*c)->object() : nullptr;
    return nullptr;
}

}  // namespace

// Must run before check_rules and run_checks. A value that fails goes into two sets:
// failed_fields_ silences the rules of that one field, failed_components_ holds back the
// component's own checks.
void Loader::set_fields() {
    // An upper bound: values that fail below are not recorded.
    if (recorder_) recorder_->expect_fields(pending_.size());
    for (const Pending& p : pending_) {
        GameObject& owner = p.component->object();
        FieldValue value;
        std::string error;
        bool ok = convert(p.field->type, *p.value, owner, value, error);
        // The setter is not called after a failed conversion, so the converter's own message is
        // the one reported.
        if (ok && !p.field->set(*p.component, value)) {
            ok = false;
            error = "the value does not fit a " + p.field->type.describe();
        }
        // Recorded only once the setter has accepted the value, so a replay repeats just the calls
        // that worked.
        if (ok && recorder_) recorder_->field(p.built, *p.component, *p.field, value);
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
            // Its failure is already reported; checking the rules as well would report one mistake
            // twice.
            if (failed_fields_.count({b.component, &field})) continue;
            // problem_count_ also counts problems past the listing limit. With 1000 listed, the
            // next one still moves it from 1000 to 1001, so the component is marked as failed.
            const std::size_t before = problem_count_;
            check_field_rules(b, field);
            if (problem_count_ != before) failed_components_.insert(b.component);
        }
    }
}

void Loader::check_field_rules(const Built& b, const FieldInfo& field) {
    const FieldRules& rules = field.rules;
    const GameObject& owner = b.component->object();
    auto problem = [&](std::string message) {
        report(&owner, b.type->name + "." + field.name, std::move(message), b.prefab);
    };
    // For a single value, or for a list's entry `index`.
    auto value_rules = [&](const FieldValue& v, std::optional<std::size_t> index) {
        // Reads the index unchecked, so call it only where index is known to be set.
        auto entry = [&] { return "entry " + std::to_string(*index); };
        if (rules.required && value_empty(v)) {
            problem(index ? entry() + " is empty; every entry must be set"
                          : "is required but not set (give it a " + field.type.describe() + ")");
        }
        const GameObject* o = value_object(v);
        if (rules.starts_inactive && o && o->active_self()) {
            problem((index ? entry() + ", " : std::string()) + object_path(*o) +
                    " must start inactive (give it \"active\": false)");
        }
    };
    // Read back from the component, not from the file, so a field the file leaves out is checked
    // too.
    const FieldValue value = field.get(*b.component);
    if (const auto* list = std::get_if<FieldList>(&value.value)) {
        // A short list still has its entries checked. With min_size 3, required set and a null
        // second entry out of two, it reports "needs at least 3 entries, has 2" and then "entry 1
        // is empty".
        if (list->size() < rules.min_size) {
            problem("needs at least " + std::to_string(rules.min_size) + " entries, has " +
                    std::to_string(list->size()));
        }
        for (std::size_t i = 0; i < list->size(); ++i) value_rules((*list)[i], i);
    } else {
        value_rules(value, std::nullopt);
    }
}

void Loader::run_checks() {
    // A component's own checks may rely on its fields having loaded and met their rules.
    for (const Built& b : built_) {
        // The set is complete only after set_fields and check_rules. Problems found below do not
        // add to it, so one check's findings do not stop the component's next check.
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

}  // namespace host::scene_file
