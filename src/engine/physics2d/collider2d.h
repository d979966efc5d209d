#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics2d/behaviour_cache.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Physics2D;
class Rigidbody2D;
struct Physics2DFields;
struct ShapeFrame;

/// The shape part of 2D physics. A collider belongs to the nearest Rigidbody2D on its object or up
/// its parent chain; without one it is static and follows its object when code moves it. The shape
/// takes the object's lossy scale (x, y) when it is built; changing a setting or the scale rebuilds
/// it. Disabling the collider or deactivating its object ends its contacts with an exit.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// A trigger reports enter/stay/exit but does not push.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    /// Shape offset in the object's local coordinates (scaled with the object).
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 local);
    /// Kilograms per square metre; with the body's mass it only weights how mass is spread.
    float density() const { return density_; }
    void setDensity(float density);
    float friction() const { return friction_; }
    void setFriction(float friction);
    /// Restitution, 0 (no bounce) to 1.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// The body this collider moves with, or null when it is static or not in a world.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    /// A number unique to this collider for the engine's life, given when it first joins a world;
    /// contacts are ordered by it. 0 before.
    std::uint64_t id() const { return id_; }

    void onEnable() override;
    void onDisable() override;

protected:
    /// The shape in the holding body's frame, or null (after a logged error naming the object)
    /// when the settings cannot make one.
    virtual std::unique_ptr<b2Shape> makeShape(const ShapeFrame& frame) const = 0;
    /// Call after a shape setting changed.
    void rebuild();
    /// Reports a bad shape setting of this collider: it fails the run if the collider never had a
    /// shape, and is logged otherwise.
    void reportBadShape(const char* what) const;

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    friend class ContactTracker2D;
    friend struct Physics2DFields;

    /// Attaches to the nearest body (or a static body of its own) and builds the fixture.
    void build();
    void destroyFixture();
    Rigidbody2D* findBody() const;
    /// Static colliders follow their object; any collider follows its scale.
    void beforeStep();

    bool isTrigger_ = false;
    Vec2 offset_{};
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    Physics2D* physics_ = nullptr;
    std::uint64_t id_ = 0;
    Rigidbody2D* attached_ = nullptr;
    b2Body* staticBody_ = nullptr;  // our own, while static
    b2Fixture* fixture_ = nullptr;
    bool hadShape_ = false;
    Vec3 builtScale_{1, 1, 1};
    Vec3 staticPosition_{};  // the object's pose when the static body was last placed
    Quat staticRotation_{};
    detail::BehaviourCache receivers_;  // this object's, for contact callbacks
};

/// A circle of `radius` (scaled by the larger of the object's x and y scale).
class CircleCollider2D : public Collider2D {
public:
    /// Metres before scaling; must be above zero.
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<b2Shape> makeShape(const ShapeFrame& frame) const override;

private:
    friend struct Physics2DFields;
    float radius_ = 0.5f;
};

/// A rectangle of `size`, centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    std::unique_ptr<b2Shape> makeShape(const ShapeFrame& frame) const override;

private:
    friend struct Physics2DFields;
    Vec2 size_{1, 1};
};

/// A convex polygon of 3 to 8 points in either winding; other outlines are a logged error and
/// build nothing.
class PolygonCollider2D : public Collider2D {
public:
    static constexpr std::size_t kMaxPoints = 8;
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

protected:
    std::unique_ptr<b2Shape> makeShape(const ShapeFrame& frame) const override;

private:
    friend struct Physics2DFields;
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// An open line of points for terrain, solid on its left when walked in list order: ground listed
/// from left to right is solid from above, a loop listed counter-clockwise is ridden on its inside.
/// Seams between segments do not snag.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

protected:
    std::unique_ptr<b2Shape> makeShape(const ShapeFrame& frame) const override;

private:
    friend struct Physics2DFields;
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
