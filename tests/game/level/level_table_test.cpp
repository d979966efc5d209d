/*
 * Compares the lookup of a level's vehicle, engine sound, reversed controls, opponent and raise
 * power with a table written out by hand, then tries numbers outside it. Optional results are read
 * with -1 as the fallback, so an empty one can be compared like a number.
 */
#include "level/level_table.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The vehicle and engine sound of every level; -1 keeps the sound configured on the controller.
const std::map<int, std::pair<int, int>> kTable = {
    {1, {1, 0}},   {2, {2, 0}},   {3, {3, 1}},    {4, {4, 1}},   {5, {1, 0}},    {6, {5, 0}},   {7, {2, 0}},
    {8, {6, 2}},   {9, {7, 0}},   {10, {1, 0}},   {11, {8, 3}},  {12, {9, 2}},   {13, {7, 0}},  {14, {10, 0}},
    {15, {11, 0}}, {16, {11, 0}}, {17, {11, 0}},  {18, {4, 1}},  {19, {6, 2}},   {20, {1, 0}},  {21, {4, 1}},
    {22, {1, 0}},  {23, {12, 3}}, {24, {7, 0}},   {25, {9, 2}},  {26, {13, -1}}, {27, {1, 0}},  {28, {5, -1}},
    {29, {4, 1}},  {30, {10, 0}}, {31, {1, 0}},   {32, {5, 0}},  {33, {5, 0}},   {34, {10, 0}}, {35, {3, 1}},
    {36, {2, 0}},  {37, {1, 0}},  {38, {7, 0}},   {39, {10, 0}}, {40, {11, 0}},  {41, {4, 1}},  {42, {1, 0}},
    {43, {1, 0}},  {44, {7, 0}},  {45, {13, -1}}, {46, {5, -1}}, {47, {10, 0}},  {48, {5, 0}},  {49, {5, 0}},
    {50, {10, 0}},
};

TEST(LevelTable, EveryLevelHasItsVehicleAndEngineSound) {
    // A map silently drops a repeated key, so a level entered twice above would show up as a count
    // below 50.
    ASSERT_EQ(kTable.size(), 50u);
    for (const auto& [level, expected] : kTable) {
        game::LevelVehicle v = game::levelVehicle(level);
        EXPECT_EQ(v.vehicle, expected.first) << "level " << level;
        EXPECT_EQ(v.sound.value_or(-1), expected.second) << "level " << level;
        EXPECT_EQ(v.reversedControls, level == 2 || level == 7 || level == 36) << "level " << level;
        EXPECT_EQ(v.opponent, level == 12) << "level " << level;
        // Only level 15 sets a value; elsewhere it must be empty, so the vehicle's own setting is
        // kept.
        EXPECT_EQ(v.raisepower.value_or(-1), level == 15 ? 10 : -1) << "level " << level;
    }
}

TEST(LevelTable, NumbersOutsideTheTableRideTheFirstVehicle) {
    for (int level : {0, 51, 99}) {
        game::LevelVehicle v = game::levelVehicle(level);
        EXPECT_EQ(v.vehicle, 1);
        // Sound 0 is a real choice here, unlike -1, which would keep the configured sound.
        EXPECT_EQ(v.sound.value_or(-1), 0);
        EXPECT_FALSE(v.reversedControls);
    }
}

}  // namespace
