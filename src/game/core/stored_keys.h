#pragma once
// The stored settings' keys and the scene names that more than one subsystem uses. A key is
// written and read under exactly these names: the store of a player's phone holds them.

#include <string>

namespace game::keys {

// Progress (integers).
inline const std::string leveldata = "leveldata";                      ///< the next level to play, 1 to 50
inline const std::string coinsdata = "coinsdata";                      ///< the coin total
inline const std::string selectedvehicledata = "selectedvehicledata";  ///< the chosen vehicle, 1-based
inline const std::string vehicledata = "vehicledata";                  ///< owned vehicles, one digit each
inline const std::string helpnum = "helpnum";                          ///< the tutorial hint has been shown
inline const std::string FBlikeEvent = "FBlikeEvent";                  ///< the like page was opened

// The garage's outfits: per garment the items owned, one "0"/"1" digit each from item 1 (absent:
// only item 1, which every rider has), and the item worn, 1-based (absent: none chosen yet).
inline const std::string helmetdata = "helmetdata";
inline const std::string jacketdata = "jacketdata";
inline const std::string pantdata = "pantdata";
inline const std::string selectedhelmetdata = "selectedhelmetdata";
inline const std::string selectedjacketdata = "selectedjacketdata";
inline const std::string selectedpantdata = "selectedpantdata";

// Settings (strings "on" / "off", or "true" / "false").
inline const std::string music = "music";
inline const std::string sounds = "sounds";
inline const std::string vibration = "vibration";
inline const std::string IsRated = "IsRated";  ///< "true" once the player has rated the game

}  // namespace game::keys

namespace game::scenes {

inline const std::string Menuscene = "Menu";
/// Every move between levels reloads this scene.
inline const std::string IngameScene = "ingame_kovel_@6";

}  // namespace game::scenes
