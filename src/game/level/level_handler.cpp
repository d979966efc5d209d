/*
 * Sets up a level from the stored progress: it picks the level root and the vehicle, activates
 * both, places the bike at the start point and then starts hint, sound and camera. start() runs
 * once per scene load, and since moves between levels reload the scene, it is also the path for
 * retry and next. Other behaviours reach the controller through the shared mee field, so that is
 * set before anything is activated. The level's theme comes back in through ChangeFogColor().
 */
#include "level/level_handler.h"

#include <string>

#include "bike/rbike.h"
#include "cameras/camera_follow.h"
#include "cameras/smooth_follow_cs.h"
#include "core/stored_keys.h"
#include "engine/physics2d/physics2d.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "level/helpmanager.h"
#include "level/level_data.h"
#include "level/level_table.h"
#include "menu/sound_manger.h"

namespace {
constexpr int kLastLevel = 50;

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// Takes the lowest y of all edge collider points in world space, so the placing of each edge
// object counts: a point at local y -2 on an unrotated, unscaled object at height 5 gives 3.
// Without edge colliders there is no value, which differs from a lowest point of 0.
std::optional<float> lowestEdgePoint(const engine::Object& level) {
    std::optional<float> lowest;
    for (const engine::EdgeCollider2D* edge : level.getComponentsInChildren<engine::EdgeCollider2D>())
        for (engine::Vec2 p : edge->points()) {
            const float y = edge->transform().transformPoint({p.x, p.y, 0}).y;
            if (!lowest || y < *lowest) lowest = y;
        }
    return lowest;
}
}  // namespace

// These strings are how operations are found by name; SkipThisLevel() passes "newskip" to
// invoke(), so a rename has to be made in both places.
LevelHandler::LevelHandler() {
    operation("ChangeFogColor", &LevelHandler::ChangeFogColor);
    operation("showLC", &LevelHandler::showLC);
    operation("failpage", &LevelHandler::failpage);
    operation("callratepopup", &LevelHandler::callratepopup);
    operation("PausePage", &LevelHandler::PausePage);
    operation("CloseSettings", &LevelHandler::CloseSettings);
    operation("SetTexturesMusicThings", &LevelHandler::SetTexturesMusicThings);
    operation("SwitchOnOffMusic", &LevelHandler::SwitchOnOffMusic);
    operation("SwitchOnOffSound", &LevelHandler::SwitchOnOffSound);
    operation("SwitchOnOffVibration", &LevelHandler::SwitchOnOffVibration);
    operation("RestLvlIngame", &LevelHandler::RestLvlIngame);
    operation("RestLvlPause", &LevelHandler::RestLvlPause);
    operation("RestLvl", &LevelHandler::RestLvl);
    operation("RestLvlFail", &LevelHandler::RestLvlFail);
    operation("OnNextClick", &LevelHandler::OnNextClick);
    operation("Onfinalrest", &LevelHandler::Onfinalrest);
    operation("SkipLevel", &LevelHandler::SkipLevel);
    operation("watch1000Coins", &LevelHandler::watch1000Coins);
    operation("SkipThisLevel", &LevelHandler::SkipThisLevel);
    operation("CoinsReward", &LevelHandler::CoinsReward);
    operation("newskip", &LevelHandler::newskip);
    operation("RateUs", &LevelHandler::RateUs);
    operation("fblike", &LevelHandler::fblike);
    operation("PolicyLink", &LevelHandler::PolicyLink);
}

// The store must be registered with the engine before a level starts; there is no fallback, as the
// level number comes from it.
engine::Store& LevelHandler::store() const {
    return *engine().find<engine::Store>();
}
engine::Tweens& LevelHandler::tweens() const {
    return *engine().find<engine::Tweens>();
}

void LevelHandler::showCoins() {
    setText(LcCoinsTxt, std::to_string(tcoins));
    setText(LfCoinsTxt, std::to_string(tcoins));
}

void LevelHandler::start() {
    // These flags are static and outlive the scene, so without the reset levelEnded() would report
    // a new attempt as already over.
    IsComplete = false;
    IsFail = false;
    mee = this;

    engine::Store& s = store();
    tcoins = s.getInt(game::keys::coinsdata);
    showCoins();

    needReverseControls = false;
    if (IngameUi) IngameUi->setActive(true);

    // A level outside 1 to 50 cannot index the level list: past the last level the game wraps to
    // the first, and a value below 1 (never written by the game itself) is taken the same way.
    int stored = s.getInt(game::keys::leveldata);
    if (stored > kLastLevel || stored < 1) s.setInt(game::keys::leveldata, 1);
    lvlNum = s.getInt(game::keys::leveldata);
    vehNum = s.getInt(game::keys::selectedvehicledata);

    game::LevelVehicle plan = game::levelVehicle(lvlNum);
    vehNum = plan.vehicle;
    // A plan without a sound leaves the scene's vehiclsndnum in force.
    if (plan.sound) vehiclsndnum = *plan.sound;
    if (plan.opponent && Aivehicle.size() > 1 && Aivehicle[1]) Aivehicle[1]->setActive(true);
    // Vehicle numbers start at 1, so 3 picks AllVehicles[2]. A number past the list gives null,
    // which is reported further down.
    RBike* bike = vehNum <= static_cast<int>(AllVehicles.size()) ? AllVehicles[vehNum - 1].get() : nullptr;
    // Set while the bike has yet to be activated below.
    if (plan.raisepower && bike) bike->Raisepower = *plan.raisepower;
    if (plan.reversedControls) needReverseControls = true;

    setText(lvlNumtxt, "Level " + std::to_string(lvlNum));

    engine::Object* level =
        lvlNum <= static_cast<int>(AllLevels.size()) ? AllLevels[lvlNum - 1].get() : nullptr;
    // Content that cannot make a ride is broken content: the run stops naming it, as for a bad file,
    // instead of going on with nothing to ride.
    const std::string where = "LevelHandler on '" + object().path() + "': ";
    if (!level)
        engine().fail(where + "no level root for level " + std::to_string(lvlNum) + " (AllLevels holds " +
                      std::to_string(AllLevels.size()) + ")");
    if (!bike)
        engine().fail(where + "no vehicle " + std::to_string(vehNum) + " (AllVehicles holds " +
                      std::to_string(AllVehicles.size()) + ")");
    if (level) level->setActive(true);  // a level built only when played is built here
    if (level && level->childCount() == 0)
        engine().fail(where + "level root '" + level->path() + "' has no start point (its first child)");
    // Measured only after the activation above, since a level built on demand has no colliders
    // before it.
    lowestGround = level ? lowestEdgePoint(*level) : std::nullopt;
    if (bike) {
        // A reversed level is ridden toward −x: its vehicle is turned round to face that way
        // before its bodies are made, so they are made mirrored.
        if (needReverseControls) bike->object().transform().setRotation(engine::Quat::euler(0, 180, 0));
        bike->object().setActive(true);
        if (CameraFollow* chase = CameraFollow::mee.get()) chase->target = &bike->object();
        // The start point is the level root's first child, so the order of children in the scene
        // matters.
        if (level && level->childCount() > 0)
            bike->object().transform().setPosition(level->child(0).transform().position());
    }

    // Comes after needReverseControls is settled, because the help manager reads it through mee to
    // choose between the ride-left and ride-right text.
    if (helpObj) helpObj->CheckHelp(lvlNum);
    if (soundManger* sound = soundManger::mee.get()) sound->playSound(sound->playsnd, sound->mainSource);
    if (SmoothFollowCs* follow = SmoothFollowCs::mee.get()) follow->ChangeCam();
}

// Called by LevelData::start() once the theme has registered itself; with no theme registered, the
// colours stay as they are. Each target is optional, so a scene without a finish camera still gets
// its fog.
void LevelHandler::ChangeFogColor() {
    LevelData* theme = LevelData::mee.get();
    if (!theme) return;
    if (auto* render = engine().find<engine::Render>()) render->fog().colour = theme->fogColor;
    if (mCam) mCam->backgroundColor = theme->CameraColor;
    // The finish camera shows the same sky.
    auto* finish = FinalCam ? FinalCam->getComponent<engine::Camera>() : nullptr;
    if (finish) finish->backgroundColor = theme->CameraColor;
}
