/*
 * Answers, for a level number, which vehicle is ridden and with which engine sound, control
 * direction, opponent and wheelie factor. It is a pure lookup with no state: levelVehicle starts
 * from the defaults in LevelVehicle and overrides what the level's branch names.
 */
#include "level/level_table.h"

#include <algorithm>
#include <initializer_list>

namespace game {

namespace {
bool among(int level, std::initializer_list<int> levels) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}
}  // namespace

LevelVehicle levelVehicle(int level) {
    LevelVehicle v;
    auto set = [&v](int vehicle, std::optional<int> sound) {
        v.vehicle = vehicle;
        v.sound = sound;
    };
    // The first matching list wins, so a level belongs in one list only. Levels in none, such as
    // 1, 5 or 10, keep vehicle 1 with sound 0.
    if (among(level, {2, 7, 36}))
        set(2, 0);
    else if (among(level, {3, 35}))
        set(3, 1);
    else if (among(level, {4, 18, 21, 29, 41}))
        set(4, 1);
    else if (among(level, {6, 32, 33, 48, 49}))
        set(5, 0);
    else if (among(level, {28, 46}))
        set(5, std::nullopt);
    else if (among(level, {8, 19}))
        set(6, 2);
    else if (among(level, {9, 13, 24, 38, 44}))
        set(7, 0);
    else if (level == 11)
        set(8, 3);
    else if (among(level, {12, 25}))
        set(9, 2);
    else if (among(level, {14, 30, 34, 39, 47, 50}))
        set(10, 0);
    else if (among(level, {15, 16, 17, 40}))
        set(11, 0);
    else if (level == 23)
        set(12, 3);
    else if (among(level, {26, 45}))
        set(13, std::nullopt);
    // The same three levels that get vehicle 2 above; a change to one list usually concerns the
    // other.
    v.reversedControls = among(level, {2, 7, 36});
    v.opponent = level == 12;
    if (level == 15) v.raisepower = 10;
    return v;
}

}  // namespace game
