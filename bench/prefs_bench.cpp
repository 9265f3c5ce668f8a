// The saved progress: what a save of a typical burst of changes costs on this disk, and what the
// game pays for reads, which it makes freely every frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/session/scratch_folder.h"
#include "game/prefs_keys.h"
#include "host/store/prefs_file.h"

namespace {

class ScratchStore {
public:
    ScratchStore() {
        if (!folder_.path().empty())
            prefs_ = host::PrefsFile::open(folder_.path() / "progress.db").prefs;
    }
    host::PrefsFile* prefs() { return prefs_.get(); }

private:
    app::ScratchFolder folder_{"hunt-bench"};
    std::unique_ptr<host::PrefsFile> prefs_;  // closed before its folder is removed
};

void FlushOf100ChangedKeys(benchmark::State& state) {
    ScratchStore store;
    if (!store.prefs()) {
        state.SkipWithError("cannot open a store");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back(prefs_keys::Item_Cash("item" + std::to_string(i)));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& key : keys) store.prefs()->set_int(key, round);
        if (!store.prefs()->save()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(FlushOf100ChangedKeys)->Unit(benchmark::kMicrosecond);

void MillionReads(benchmark::State& state) {
    ScratchStore store;
    if (!store.prefs()) {
        state.SkipWithError("cannot open a store");
        return;
    }
    host::Prefs& prefs = *store.prefs();
    // A store as a player's looks after a while: the fixed keys and the unlock keys of some items.
    for (int i = 0; i < 60; ++i)
        prefs.set_int(prefs_keys::Item_Cash("item" + std::to_string(i)), 1);
    prefs.set_int(prefs_keys::Level, 7);
    prefs.set_int(prefs_keys::unlocking_no_pref, 12);
    prefs.set_float(prefs_keys::TotalCoins, 10500.f);
    prefs.set_string(prefs_keys::SelectedCArs, "Pickup_Sniper");
    prefs.save();
    const std::string item_key = prefs_keys::Item_Cash("item42");
    for (auto _ : state) {
        for (int i = 0; i < 250000; ++i) {
            benchmark::DoNotOptimize(prefs.get_int(prefs_keys::Level));
            benchmark::DoNotOptimize(prefs.get_int(item_key));
            benchmark::DoNotOptimize(prefs.get_float(prefs_keys::TotalCoins));
            benchmark::DoNotOptimize(prefs.get_int(prefs_keys::tutorial));  // absent
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(MillionReads)->Unit(benchmark::kMillisecond);

}  // namespace
