/*
 * Supplies a typed key-value store, an in-memory implementation of it, and the key and value texts
 * used with it. The store and the key names are chosen separately: each is taken from its shared
 * header if that is found and defined here otherwise. Values are found by key text and type
 * together, so a writer and a reader must agree on both.
 */
#pragma once
// Interim: the store interface and the saved-key names the front end and the economy use, until
// the shared store (host/prefs.h) and its key catalogue (frontend/prefs_keys.h) are in the tree.
// Everything here keeps their names, so switching over is a change of includes only.

#if __has_include("host/prefs.h")
#include "host/prefs.h"
#else
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace host {

class Prefs {
public:
    // Virtual, so deleting an implementation through a Prefs pointer runs its own destructor.
    virtual ~Prefs() = default;

    // The getters have no way to say that a key is absent: in MemoryPrefs a missing key and a
    // stored 0 read the same.
    virtual int get_int(std::string_view key) const = 0;
    virtual void set_int(std::string_view key, int value) = 0;
    virtual float get_float(std::string_view key) const = 0;
    virtual void set_float(std::string_view key, float value) = 0;
    virtual std::string get_string(std::string_view key) const = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual bool save() = 0;
};

// Typed: a key read with another type than it was written with reads as absent.
class MemoryPrefs final : public Prefs {
public:
    int get_int(std::string_view key) const override { return read<int>(key, 0); }
    // Replaces the old value together with its type: after set_float on the same key, get_int
    // reads 0.
    void set_int(std::string_view key, int value) override { values_[std::string(key)] = value; }
    float get_float(std::string_view key) const override { return read<float>(key, 0.f); }
    void set_float(std::string_view key, float value) override {
        values_[std::string(key)] = value;
    }
    std::string get_string(std::string_view key) const override {
        return read<std::string>(key, std::string());
    }
    void set_string(std::string_view key, std::string_view value) override {
        // Stored as an own string, because the text behind the view may be gone after the call.
        values_[std::string(key)] = std::string(value);
    }
    // There is nothing to flush; the values last as long as this object.
    bool save() override { return true; }

private:
    template <class T>
    T read(std::string_view key, T absent) const {
        auto it = values_.find(key);
        if (it == values_.end()) return absent;
        // Null when the key holds another type, and no conversion is tried: after set_int("rate",
        // 1), get_float("rate") gives 0, not 1.
        const T* typed = std::get_if<T>(&it->second);
        return typed ? *typed : absent;
    }
    // std::less<> lets find take a string_view directly, without building a std::string for each
    // read.
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
};

}  // namespace host
#endif

#if __has_include("frontend/prefs_keys.h")
#include "frontend/prefs_keys.h"
#else
#include <string>
#include <string_view>

namespace prefs_keys {

// The texts identify the saved values, so changing one makes a value stored under the old text
// read as absent.
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view unlocking_no_pref = "unlocking_no_pref";
inline constexpr std::string_view TotalCoins = "TotalCoins";
inline constexpr std::string_view First__Time_Cash = "First__Time_Cash";
inline constexpr std::string_view SelectedCArs = "SelectedCArs";
inline constexpr std::string_view SelectedCArsIndex = "SelectedCArsIndex";
inline constexpr std::string_view LevelEnd = "LevelEnd";
inline constexpr std::string_view timeUp = "timeUp";
inline constexpr std::string_view rate = "rate";
inline constexpr std::string_view cb_loading = "cb_loading";
inline constexpr std::string_view Comp_Lock = "Comp_Lock";
inline constexpr std::string_view Carotourus_Lock = "Carotourus_Lock";

// Each item gets its own key, with the item name in front: "A" gives "A_Item_Cash". Two items with
// the same name would share one value.
inline std::string Item_Cash(std::string_view item) { return std::string(item) + "_Item_Cash"; }
inline std::string Item_video(std::string_view item) { return std::string(item) + "_Item_video"; }
inline std::string Item_Status(std::string_view item) {
    return std::string(item) + "_Item_Status";
}
// Two underscores here, unlike the item keys: "A" gives "A__Text_Cash".
inline std::string Text_Cash(std::string_view object) {
    return std::string(object) + "__Text_Cash";
}

}  // namespace prefs_keys

namespace prefs_values {

// The result screen compares "LevelEnd" with this whole text, so whoever stores a failure must use
// exactly this spelling.
inline constexpr std::string_view GameOver = "GameOver";
inline constexpr std::string_view Comp_Azad = "Comp_Azad";
inline constexpr std::string_view carotourus_azad = "carotourus_azad";

}  // namespace prefs_values
#endif
