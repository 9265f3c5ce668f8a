#pragma once
// Every saved-progress key in one place, spelled letter for letter as the store holds it: odd
// capitals and doubled underscores are the real keys, and existing stores rely on them.
// Each constant is named after its own text, so a key found in a store is found here by name.
//
// Every key is always read with the type it is written with, and no key is ever deleted. An
// absent key reads as its type's empty value (0, 0.0, ""); several rules depend on that.

#include <string>
#include <string_view>

namespace prefs_keys {

// int, absent 0. The level chosen for play, 1 to 20. Written by LevelGrid (flushed); read
// by PlayController, LevelCountdown, RouteGuideTrigger, HuntTally, SharkWaves, PlayerVitality,
// TypedCaption, WeaponScreen and ResultScreen.
inline constexpr std::string_view Level = "Level";
// int, absent 0. The highest unlocked level, 1 to 20. Written by LevelGrid (1 on a fresh
// store) and ResultScreen (raised after a completion); read by both.
inline constexpr std::string_view unlocking_no_pref = "unlocking_no_pref";
// float, absent 0.0. The wallet balance in coins. Written by CoinWallet, ItemButton (automatic
// unlock) and ResultScreen (payout); read by the same for their tests and texts.
inline constexpr std::string_view TotalCoins = "TotalCoins";
// int, absent 0. 1 once the starting balance was granted. Written and read by CoinWallet.
inline constexpr std::string_view First__Time_Cash = "First__Time_Cash";
// string, absent "". Scene-object name of the item chosen to play with. Written by
// WeaponScreen and SidearmScreen (flushed); read by the weapon set-up of each play.
inline constexpr std::string_view SelectedCArs = "SelectedCArs";
// int, absent 0. Position of that item in the selection list, 0-based. Written by
// WeaponScreen with SelectedCArs; read by nobody.
inline constexpr std::string_view SelectedCArsIndex = "SelectedCArsIndex";
// string, absent "". Outcome of the last play: GameOver or complete, "" while one is under way.
// Written by LevelCountdown and PlayController (flushed); read by ResultScreen.
inline constexpr std::string_view LevelEnd = "LevelEnd";
// int, absent 0. 1 = the last play failed because its countdown ran out. Written by LevelCountdown
// (flushed); read by ResultScreen in the failure view.
inline constexpr std::string_view timeUp = "timeUp";
// int, absent 0. 1 = the player accepted the rate dialogue. Written and read by
// ResultScreen.
inline constexpr std::string_view rate = "rate";
// int, absent 0. 1 = the tutorial panel of levels 1 to 4 was shown once. Written and read by
// PlayController.
inline constexpr std::string_view tutorial_first = "tutorial_first";
// int, absent 0. 1 = the tutorial panel of levels 5 to 20 was shown once. Written and read by
// PlayController.
inline constexpr std::string_view tutorial = "tutorial";
// int, absent 0. 1 = the route indicator of level 5 was shown once. Written and read by
// RouteGuideTrigger.
inline constexpr std::string_view indication_ = "indication_";
// int, absent 0. 0 while the boot scene waits, 1 once it loads the main menu. Written by BootScreen
// (flushed); read by nobody.
inline constexpr std::string_view cb_loading = "cb_loading";
// string, absent "". Unlock mark of entry 1 of the alternative selection list (Comp_Azad =
// unlocked). Read by SidearmScreen; written by nobody, so the entry stays locked.
inline constexpr std::string_view Comp_Lock = "Comp_Lock";
// string, absent "". Unlock mark of entry 2 of that list (carotourus_azad = unlocked). Read by
// SidearmScreen; written by nobody.
inline constexpr std::string_view Carotourus_Lock = "Carotourus_Lock";
// int, absent 0. The first-person kit's own menu setting; the game neither reads nor writes it.
inline constexpr std::string_view Game_Type = "Game Type";

// Keys composed from a scene object's name. Two objects of the same name share their keys.

// int, absent 0. 1 = the item is unlocked (bought or unlocked automatically). Written by
// CoinWallet and ItemButton (flushed); read by ItemButton for an item bought with coins.
inline std::string Item_Cash(std::string_view item) { return std::string(item) + "_Item_Cash"; }
// int, absent 0. 1 = the item was unlocked by a watched rewarded video. Written by CoinWallet
// (flushed); read by ItemButton for a rewarded item.
inline std::string Item_video(std::string_view item) { return std::string(item) + "_Item_video"; }
// int, absent 0. 1 = the item was bought with coins. Written by CoinWallet; read by nobody.
inline std::string Item_Status(std::string_view item) { return std::string(item) + "_Item_Status"; }
// int, absent 0. Debug read-out of KeyReadout, which also reads the bare object name as an int
// key; neither carries game meaning and nothing writes them.
inline std::string Text_Cash(std::string_view object) {
    return std::string(object) + "__Text_Cash";
}

}  // namespace prefs_keys

// The front end's own keys (window/settings/): the player's settings, never read by the game.
// Every one begins with "frontend/": no game key does, and no composed key can, since those end
// in a fixed suffix or are a bare object name, and no scene object is named with a slash (the
// slash separates the names of a path). A test checks every scene's names against them.
namespace frontend_keys {

inline constexpr std::string_view prefix = "frontend/";
// int, absent 0. 1 once the settings were saved; until then every setting reads its default.
inline constexpr std::string_view settings = "frontend/settings";
// float, 0 to 1. Loudness of everything heard.
inline constexpr std::string_view volume = "frontend/volume";
// float, 0.1 to 5. Mouse look speed, a factor on the standard speed.
inline constexpr std::string_view mouse_sensitivity = "frontend/mouse_sensitivity";
// int, 0 or 1. 1 = moving the mouse (or the look stick) up looks down.
inline constexpr std::string_view invert_look = "frontend/invert_look";
// int, 0 or 1. 1 = the window fills the screen.
inline constexpr std::string_view fullscreen = "frontend/fullscreen";
// int, 640 to 7680 and 360 to 4320. The window's size in pixels when not full screen.
inline constexpr std::string_view window_width = "frontend/window_width";
inline constexpr std::string_view window_height = "frontend/window_height";
// int, absent 0. 1 once the key bindings were shown beside a briefing: the first play shows them.
inline constexpr std::string_view bindings_shown = "frontend/bindings_shown";

}  // namespace frontend_keys

// The values the game compares these keys with, letter for letter.
namespace prefs_values {

inline constexpr std::string_view GameOver = "GameOver";    // LevelEnd: the last play failed
inline constexpr std::string_view complete = "complete";    // LevelEnd: the last play completed
inline constexpr std::string_view Comp_Azad = "Comp_Azad";  // Comp_Lock: unlocked
inline constexpr std::string_view carotourus_azad = "carotourus_azad";  // Carotourus_Lock: unlocked

}  // namespace prefs_values
