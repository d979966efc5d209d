#pragma once

#include "core/shared_instances.h"
#include "engine/core/core.h"

/// The level start sequence on the level camera: the first start of a run glides the camera to a
/// framing pose for 9 s while a countdown shows "3", "2", "1" and "Go"; then (and on every later
/// start at once) the follow camera on the same object takes over. A level scene that goes before
/// its glide has handed over (a restart) has passed the glide, so the next start rides at once too.
class MoveCamera : public engine::Behaviour, public game::MoveCameraShared {
public:
    MoveCamera();

    /// Seconds of game time the first start of a run glides before the ride camera takes over.
    static constexpr float kGlideSeconds = 9;

    engine::Ref<engine::Object> Targetobj;  ///< the pose the camera glides to
    engine::Ref<engine::Object> bg;         ///< overlay shown during the intro, faded out at "Go"
    engine::Ref<engine::Object> textstart;  ///< the countdown label (a UI Text or a 3D TextMesh)
    int i = 3;                              ///< countdown value still to show

    /// Resets the shared angle, marks the glide as played, stops gliding and starts the ride.
    void enableCam();
    /// Clears the countdown text, flags the ride as started and switches the follow camera on.
    void startGame();
    /// One countdown tick; calls itself again a second later until "Go".
    void StartCountDown();
    /// Starts the ride at once; a pending countdown "startGame" is dropped. The 9-second
    /// `enableCam` still runs.
    void SkipIntro();

    void start() override;
    void update() override;
    void onDestroy() override;
};

namespace game {

/// Shows `text` on the object's UI Text, or else on its 3D TextMesh; nothing without either.
void setLabel(engine::Object& object, const std::string& text);

}  // namespace game
