#pragma once
// The saved-progress store as the game sees it: one flat namespace of text keys, each holding a
// 32-bit integer, a 32-bit float or a string. The game needs exactly these seven operations and
// nothing else: no delete, no existence test, no read with a default of its own.
//
// Read rules every implementation keeps:
// - an absent key reads 0, 0.0f or "" by the type asked for;
// - values are typed: a key read with another type than it was last written with reads as absent
//   (it is never reinterpreted, so an integer read of "TotalCoins" gives 0, not the balance);
// - a write is visible to every later read at once; save() makes all pending writes durable
//   against a crash of the program, save_and_sync() against a power cut as well.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace host {

class Prefs {
public:
    virtual ~Prefs() = default;

    virtual int get_int(std::string_view key) const = 0;
    virtual void set_int(std::string_view key, int value) = 0;
    virtual float get_float(std::string_view key) const = 0;
    virtual void set_float(std::string_view key, float value) = 0;
    virtual std::string get_string(std::string_view key) const = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    // Makes every pending write durable; false when that failed (the writes are then still
    // pending and visible, and the next save tries again).
    virtual bool save() = 0;
    // As save(), and then everything saved so far is on the disk itself, safe from a power cut:
    // for the moments a player's progress turns (a level completed or failed, a purchase, the
    // end of a run). Between them a power cut may take the progress back to the last one.
    virtual bool save_and_sync() { return save(); }
};

// One stored value; the alternative held is its type.
using PrefValue = std::variant<int, float, std::string>;
// Every stored value by key, in byte order of the keys.
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

// Where a store's warnings go (a damaged file set aside, a failed save): one plain sentence each,
// meant for the person playing. The host log or a terminal, whatever the owner chooses.
using WarningSink = std::function<void(std::string_view message)>;

// A store that lives only as long as the process: tests, and runs that must leave no trace.
// save() has nothing to do and always succeeds.
class MemoryPrefs final : public Prefs {
public:
    MemoryPrefs() = default;
    explicit MemoryPrefs(PrefValues values) : values_(std::move(values)) {}

    int get_int(std::string_view key) const override;
    void set_int(std::string_view key, int value) override;
    float get_float(std::string_view key) const override;
    void set_float(std::string_view key, float value) override;
    std::string get_string(std::string_view key) const override;
    void set_string(std::string_view key, std::string_view value) override;
    bool save() override { return true; }

    const PrefValues& values() const { return values_; }

private:
    void put(std::string_view key, PrefValue value);

    PrefValues values_;
};

}  // namespace host
