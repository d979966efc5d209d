/*
 * Runs the level's opening as timed calls: start() queues enableCam, while the countdown requeues
 * itself and at the end queues startGame. Both routes meet in startGame(), which hands over to the
 * follow camera on the same object. StartPrev outlives the scene and decides whether the glide
 * plays at all.
 */
#include "cameras/move_camera.h"

#include <string>

#include "cameras/smooth_follow_cs.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace {

constexpr float kResetAngle = 20;   // degrees: the ride camera swings in from the side
constexpr float kGlideRate = 0.8f;  // per second
constexpr float kTurnRate = 0.5f;   // per second
constexpr float kTurnWithin = 5;    // world units past the target's x where the camera turns
constexpr float kTickSeconds = 1;

}  // namespace

namespace game {

void setLabel(engine::Object& object, const std::string& text) {
    if (auto* label = object.getComponent<engine::Text>())
        label->text = text;
    else if (auto* mesh = object.getComponent<engine::TextMesh>())
        mesh->text = text;
}

}  // namespace game

MoveCamera::MoveCamera() {
    // invoke() and cancelInvoke() use these names, so a changed string must change at its callers
    // too, CountdownCue among them.
    operation("enableCam", &MoveCamera::enableCam);
    operation("startGame", &MoveCamera::startGame);
    operation("StartCountDown", &MoveCamera::StartCountDown);
    operation("SkipIntro", &MoveCamera::SkipIntro);
}

void MoveCamera::start() {
    mee = this;
    if (StartPrev) {
        enableCam();
        return;
    }
    if (bg) bg->setActive(true);
    invoke("enableCam", kGlideSeconds);
}

void MoveCamera::update() {
    if (StartPrev || !Targetobj) return;
    const float dt = time().deltaTime();
    engine::Transform& self = transform();
    const engine::Transform& goal = Targetobj->transform();
    // Each frame covers a share of the remaining gap, 1.6 % at 0.02 s, so the glide slows as it
    // nears; the clamp prevents overshoot on a long frame.
    self.setPosition(engine::Vec3::lerp(self.position(), goal.position(), engine::clamp01(kGlideRate * dt)));
    // With the goal at x = 10, turning waits until the camera's x has dropped to 15.
    if (self.position().x <= goal.position().x + kTurnWithin)
        self.setRotation(
            engine::Quat::slerp(self.rotation(), goal.rotation(), engine::clamp01(kTurnRate * dt)));
}

void MoveCamera::onDestroy() {
    // A retry goes straight to the attempt, as it does once the glide has been played.
    StartPrev = true;
}

void MoveCamera::enableCam() {
    SmoothFollowCs::angle = kResetAngle;
    StartPrev = true;
    setEnabled(false);
    startGame();
}

void MoveCamera::startGame() {
    if (textstart) game::setLabel(*textstart, "");
    Gamestarted = true;
    if (auto* follow = object().getComponent<SmoothFollowCs>()) follow->setEnabled(true);
}

void MoveCamera::StartCountDown() {
    engine::Tweens* tweens = engine().find<engine::Tweens>();
    // Values 3, 2 and 1 are shown and requeued; 0 falls through to "Go", so i must not start
    // negative.
    if (i != 0) {
        if (textstart) {
            game::setLabel(*textstart, std::to_string(i));
            if (tweens) tweens->start(engine::fadeFrom(*textstart, 0).withEase(engine::Ease::OutCirc));
        }
        --i;
        invoke("StartCountDown", kTickSeconds);
        return;
    }
    if (textstart) {
        game::setLabel(*textstart, "Go");
        if (tweens)
            tweens->start(engine::scaleFrom(*textstart, {.x = 0, .y = 0}).withEase(engine::Ease::OutCirc));
    }
    // Leaves "Go" up for one second, since startGame() also clears the label.
    invoke("startGame", kTickSeconds);
    if (bg && tweens) tweens->start(engine::fadeTo(*bg, 0).withEase(engine::Ease::OutCirc));
}

void MoveCamera::SkipIntro() {
    // A startGame is pending only after "Go"; before that there is nothing to cancel.
    cancelInvoke("startGame");
    startGame();
}
