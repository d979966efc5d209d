#pragma once

#include <optional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "level/ride_file.h"

namespace engine {
class MeshRenderer;
}

/// The ghost of the level's best ride: a translucent copy of the bike's and rider's meshes that
/// rides the recorded poses (interpolated) alongside the player. It has no bodies or colliders,
/// so it never touches the ride. Shown while the stored "ghost" setting is not "off"; the pause
/// page's switch flips it.
class RideGhost : public engine::Behaviour {
public:
    engine::Ref<engine::Text> switchLabel;  ///< the pause page switch's label: "Ghost on" / "Ghost off"
    engine::Color tint{0.7f, 0.85f, 1, 0.4f};

    RideGhost();
    void start() override;
    void lateUpdate() override;

    /// The pause page's switch.
    void ToggleGhost();
    /// Whether the ghost setting is on (absent counts as on).
    bool shown() const;
    /// The ghost's root, once it has been built for a best ride; null before and without one.
    engine::Object* ghost() const { return root_.get(); }

private:
    enum class Anchor { Body, Front, Back };
    struct Part {
        engine::Ref<engine::Object> object;
        Anchor anchor;
        engine::Vec3 offset;  // from its anchor, in the anchor's frame
        engine::Quat turn;
    };
    void build();
    void showLabel() const;

    std::optional<RideFile> best_;
    bool looked_ = false;
    engine::Ref<engine::Object> root_;
    std::vector<Part> parts_;
};
