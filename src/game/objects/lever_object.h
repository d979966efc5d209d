#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace engine {
class Collider3D;
class Material;
class Rigidbody3D;
}  // namespace engine

/// What a lever prop does; stored in scene files by name, in memory as a 32-bit integer.
enum class MyEnum : std::int32_t {
    RotateIT = 0,     ///< turns its target part once
    Fallingobj = 1,   ///< falling object, released a moment after the vehicle touches it
    hammer1 = 2,      ///< hammer that starts moving back and forth
    spinCircle = 3,   ///< loop section: tells the bike to stay stable in the circle
    booster = 4,      ///< booster
    swtch1 = 5,       ///< first switch of the pair
    switch2 = 6,      ///< second switch of the pair
    liftswitch1 = 7,  ///< moves its lift while the bike stands on it
    liftswitch2 = 8,  ///< moves its lift once the bike has stood on it for 2.5 s
    cubesSnd = 9,     ///< cubes: crash sound, then they vanish
};

/// The behaviour behind the interactive props: a 3D trigger volume whose kind (`ObjType`) decides
/// what entering, staying in and leaving it does. It acts on the world with tweens and material
/// swaps, on the bike with messages to the parent of its "BikeBody" collider, and on the player
/// with sounds and vibration (only while a sound manager exists).
///
/// The switch flags are class-wide, so a level has at most one working switch pair; once both are
/// pressed, every active prop with a `MTargetObj` moves it to `RotPos`, once.
class LeverObject : public engine::Behaviour {
public:
    LeverObject();

    /// Goal of the movement in the moved object's local space: a position (hammer, lifts, switch
    /// mechanism), or Euler angles in degrees (RotateIT).
    engine::Vec3 RotPos{};
    /// The part acted on: turned, swung, hidden when the object falls, or the button recoloured.
    engine::Ref<engine::Object> TargetObj;
    float falltime = 3;   ///< seconds the movement's tween takes
    float falldelay = 0;  ///< seconds before that tween starts
    /// The falling object's body, kinematic until released.
    engine::Ref<engine::Rigidbody3D> RgdBdy;
    /// The mechanism a switch pair or a lift moves (a gate, a platform).
    engine::Ref<engine::Object> MTargetObj;
    std::shared_ptr<engine::Material> BtnMaterial;     ///< the button while pressed
    std::shared_ptr<engine::Material> BtnOrgMaterial;  ///< the button when released
    MyEnum ObjType = MyEnum::RotateIT;
    float timer = 0;     ///< seconds the bike has stayed on a liftswitch2
    bool Ronce = false;  ///< this prop has started the switch pair's movement

    static inline bool S1 = false;  ///< the first switch of the pair is pressed
    static inline bool S2 = false;  ///< the second switch of the pair is pressed

    /// Lift that waits: the bike must stand this long (seconds) before it moves.
    static constexpr float kLiftWait = 2.5f;
    /// Seconds between touching a falling object and its fall.
    static constexpr float kFallDelay = 0.6f;

    /// Both switches start released when any prop starts (once, before its first frame).
    void start() override;
    void onTriggerEnter(engine::Collider3D& other) override;
    void onTriggerStay(engine::Collider3D& other) override;
    void onTriggerExit(engine::Collider3D& other) override;
    /// The switch pair: once both are pressed, moves `MTargetObj` (when set) to `RotPos`, once.
    void update() override;

    /// Turns `TargetObj` to the local Euler angles `RotPos` over `falltime` after `falldelay`.
    void RotateIt();
    /// Starts the routine "RemoveElement": after 0.6 s of game time `RgdBdy` falls under physics
    /// and `TargetObj` is hidden.
    void runRemoveElement();

private:
    engine::Routine RemoveElement();
    /// Moves `target` to the local position `RotPos`, linearly over `falltime` after `falldelay`.
    void tweenTo(engine::Object& target, engine::Loop loop);
    void setButton(const std::shared_ptr<engine::Material>& material);
    /// Steps the lift a fraction of the way to `RotPos`.
    void moveLift(float factor);
};
