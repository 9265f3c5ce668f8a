/*
 * Holds the checks behind individual `expect` words and the table that finds them.
 * find_expectation turns the word after `expect` into a function pointer, and the caller then runs
 * that function with the scene and the whole word list. A check returns true when the state
 * matches, or false with the reason in error. Position and distance are passed on to functions
 * declared elsewhere.
 */
#include "app/script/script_expectations.h"

#include "app/script/script_compare.h"
#include "app/script/script_path.h"
#include "app/script/script_places.h"
#include "host/audio/audio.h"
#include "host/scene/shared_values.h"

namespace app {
namespace {

// The count covers the whole line, `expect` and the name of the check included, so arguments start
// at w[2]. The checks call this first because they index w without further tests.
bool usage(const std::vector<Word>& w, std::size_t count, const char* form, std::string& error) {
    if (w.size() == count) return true;
    error = std::string("expected `") + form + "`";
    return false;
}

bool expect_playing(const host::Scene& scene, const std::vector<Word>& w, std::string& error) {
    if (!usage(w, 4, "expect playing PATH true|false", error)) return false;
    Found found;
    host::SoundSource* source = nullptr;
    if (!resolve_path(w[2], scene, found, error) ||
        !need_component_of(found, "SoundSource", source, error))
        return false;
    bool want = false;
    if (!read_bool(w[3].text, want))
        return error = "expected true or false, not " + in_quotes(w[3].text), false;
    const bool playing = source->is_playing();
    if (playing == want) return true;
    const std::string clip =
        source->clip.name.empty() ? "" : " (" + in_quotes(source->clip.name) + ")";
    error = "expected " + shown_component(*source) + clip + " playing " +
            (want ? "true" : "false") + ", got " + (playing ? "true" : "false");
    return false;
}

bool expect_static(const host::Scene&, const std::vector<Word>& w, std::string& error) {
    if (!usage(w, 5, "expect static NAME OP VALUE", error)) return false;
    const std::string& name = w[2].text;
    const host::SharedValueInfo* value = host::SharedValues::instance().find(name);
    if (!value) {
        error = "no process-wide value is registered as " + in_quotes(name) +
                " (write Class.member when two classes have the member)";
        return false;
    }
    // A field description is made up from the shared value's name and type, so that compare_field
    // can read and compare it like a component's field.
    host::FieldInfo field;
    field.name = value->name;
    field.type = value->type;
    return compare_field(value->name, field, value->get(), w[3], w[4], error);
}

struct Row {
    std::string_view what;
    Expectation check;
};
// The lambdas only swap the argument order: Expectation takes the scene first, these two functions
// take the words first.
constexpr Row kExpectations[] = {
    {"playing", &expect_playing},
    {"static", &expect_static},
    {"position", [](const host::Scene& scene, const std::vector<Word>& w,
                    std::string& error) { return expect_position(w, scene, error); }},
    {"distance", [](const host::Scene& scene, const std::vector<Word>& w,
                    std::string& error) { return expect_distance(w, scene, error); }},
};

}  // namespace

Expectation find_expectation(std::string_view what) {
    for (const Row& row : kExpectations) {
        if (row.what == what) return row.check;
    }
    return nullptr;
}

}  // namespace app
