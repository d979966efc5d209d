#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bike/rider_lean.h"
#include "core/shared_instances.h"
#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"

/// One ridable vehicle: the side-view bike driven by 2D physics, with its rider. The behaviour
/// sits on the bike body; its parent is the whole vehicle set. It is not driven by wheel motors:
/// forces along the bike's axis move it and its angular velocity is set directly.
class RBike : public engine::Behaviour, public game::RBikeShared {
public:
    RBike();

    // --- The rig (scene references) ---------------------------------------------------------
    engine::Ref<engine::Rigidbody2D> body;  ///< the bike body; found on the own object at start-up
    engine::Ref<engine::Rigidbody2D> frontwheel, backwheel;
    engine::Ref<engine::Rigidbody2D> back2wheel;  ///< three-wheelers only; may be absent
    engine::Ref<engine::WheelJoint2D> backwheeljoint, frontwheeljoint;
    engine::Ref<engine::WheelJoint2D> back2wheeljoint;  ///< may be absent
    engine::Ref<engine::Object> FSuspension;            ///< visual fork, kept on the front wheel
    engine::Ref<engine::Object> BWheelRod;              ///< visual swing arm, turned toward the back wheel
    engine::Ref<engine::Object> COM;                    ///< centre-of-mass marker, a child of the body
    engine::Ref<engine::Object> AnChar;                 ///< the animated rider
    engine::Ref<engine::Object> PhChar;                 ///< the ragdoll rider; its hips child is "Hips001"
    engine::Ref<engine::Object> bike3d_col;  ///< the 3D bike: kinematic while riding, the wreck after
    /// The rider's hips (a 3D rigid body) and the four holders whose hinges keep the ragdoll on.
    engine::Ref<engine::Object> Hipp, rightLeg, leftleg, righthand, lefthand;
    /// Garment renderers of the animated and of the ragdoll rider (outfit textures).
    engine::Ref<engine::MeshRenderer> anim_helmet, ragdoll_helmet, anim_jacket, ragdoll_jacket, anim_pant,
        ragdoll_pant;

    // --- Settings ---------------------------------------------------------------------------
    int movingforce = 1500;  ///< drive force magnitude along the bike, newtons
    int Raisepower = 100;    ///< nose-up angular velocity per unit of throttle at low speed, degrees/s
    float BoostSpeed = 57;   ///< booster gain: force per unit of speed

    // --- State ------------------------------------------------------------------------------
    engine::Ref<engine::Object> UiControls;  ///< the controls set, made at start-up
    engine::Ref<engine::Camera> UICamera;    ///< its camera; the touch rays go through it
    engine::Ref<engine::Object> LeanJoyStick;
    engine::Ref<engine::Object> fullset;  ///< the body's parent, recorded at the crash
    int holded = 0;                       ///< 0 riding, 1 rider thrown off, 2 crash settled
    float _vertical = 0;                  ///< throttle, -1 to 1
    float _horizontal = 0;                ///< lean, -1 to 1 (negative turns counter-clockwise)
    engine::Vec2 BikeDirection{};         ///< unit vector from the back wheel to the front wheel
    engine::RaycastHit3D hit{};           ///< last touch-ray hit on the controls
    /// What this step's touches hit on the controls, for the ride recorder (it only reads them).
    struct SampledTouch {
        int fingerId;
        bool lifting;         ///< the touch ends this frame
        std::string control;  ///< the control object hit; empty for none
    };
    std::vector<SampledTouch> sampledTouches;
    std::uint64_t sampledStep = 0;  ///< the physics step they were sampled in
    float angvel = 0;               ///< wanted angular velocity of this step, degrees/s
    float wheelradius = 0;          ///< front wheel radius, sizes the ground probes
    std::optional<engine::RaycastHit2D> rayHit_front, rayHit_back;
    bool enableEnginesound = false;
    bool onPress = false;        ///< the lean stick is touched
    float initXpos = 0;          ///< pointer screen x when the lean stick was touched, pixels
    bool InCircleRot = false;    ///< loop mode
    float StruckForwardNum = 0;  ///< stuck counter; never reset within a ride
    int aa = 0;                  ///< horizontal magnitude of the rider posture force
    bool Isbooster = false;

    /// Matches the wheel joints on the body to their wheels (a scene file cannot tell apart
    /// several joints on one object).
    void awake() override;
    /// A vehicle at rest must answer its controls at once: its body and the wheels on its wheel
    /// joints never fall asleep.
    static void keepAwake(engine::Object& vehicle);
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerStay2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;

    /// Starts the engine loop (2.1 s after start-up).
    void startsounds();
    /// Per-frame engine volume and pitch.
    void VehicleSounds();
    void SetHelmetTexture(std::shared_ptr<engine::Texture> texture);
    void SetCharJacketTexture(std::shared_ptr<engine::Texture> texture);
    void SetCharPantTexture(std::shared_ptr<engine::Texture> texture);

    /// Message from a loop object: loop mode for 1 s of game time.
    void MakeStableinCircle();
    void disableRot();
    /// Message from a booster: a push of 100 frames when not already pushing and vx >= 5.
    void SetBoosterForce();
    engine::Routine AddBForce(float val);
    /// The ground drive: 500·V along the bike while -15 <= vx <= 13.
    void ApplyTorqueBike();
    /// Replaces the drive force magnitude for `delay` seconds of game time.
    void AddExtraForce(int totalforce, float delay);
    void ResetForce();

    /// Throws the rider off (the ragdoll comes loose; the 2D bike goes under its 3D wreck).
    void ConvertAnimToPhyChar();
    /// Wrecks the bike and fails the level; does nothing once the level has failed.
    void ConvertBodyTo3D();
    /// An explosion hit; ignored by a bike tagged "Opponent".
    void Exploid();
    /// Destroys the whole vehicle, its ragdoll and the controls set.
    void ClearBikeSet();
    engine::Routine NotifyLevelFail();
    /// The finish: stops the bike, freezes it at 0.4 s, the complete page at 1 s.
    engine::Routine completeDelay();

private:
    /// False, after failing the run with the missing part named, when the bike cannot ride.
    bool hasRideParts();
    // Operations that start the routines by name.
    void runNotifyLevelFail();
    void runCompleteDelay();
    void RemoveJoints();
    /// Fails the level, as a hazard does, once the bike has fallen far below the level's ground.
    void failBelowTheWorld();
    void driveDecision(float vx, float ez);
    void reversedDriveDecision(float vx, float ez);
    void cameraHints(float vx) const;
    void groundProbes();
    void attitude(float vx);
    void visualSuspension();
    /// The rider leans the way the lean controls tip the bike (drawn only).
    void showLean();
    void addDriveForce(float scale);
    void pushHips(engine::Vec3 force) const;
    engine::Rigidbody3D* wreckBody() const;

    RiderLean lean_;
};

namespace game {
/// True when the stored setting "sounds" is exactly "on" (absent counts as off).
bool soundsOn(const engine::Engine& engine);
}  // namespace game
