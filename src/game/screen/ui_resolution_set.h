#pragma once

#include <vector>

#include "core/shared_instances.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "screen/object_custom.h"

/// Works out the UI correction factor for the device's aspect ratio.
///
/// On creation it compares the aspect ratio of `UICamera` (an orthographic camera; the camera
/// tagged "MainCamera" when empty) with that of `DefaultRes`, publishes the ratio of the two as
/// `Multiplier`, and, unless the screen has the design shape, corrects every entry of `UIObjects`.
class UIResolutionSet : public engine::Behaviour, public game::UIResolutionSetShared {
public:
    UIResolutionSet();

    engine::Ref<engine::Camera> UICamera;  ///< the orthographic UI camera; found by tag when empty
    engine::Vec2 DefaultRes{1280, 720};    ///< design resolution (width, height), both positive
    std::vector<engine::Ref<ObjectCustom>> UIObjects;  ///< corrections, applied in list order

    /// `Multiplier` × `posX`.
    static float newPosX(float posX);
    /// `Multiplier` × `scaleValue`.
    static float newScaleValue(float scaleValue);

    /// Corrects one entry by its property; an unknown property does nothing.
    void checkResolution(const ObjectCustom& entry);
    /// World position of the entry's object, on the entry's axes or on `direction`.
    void checkPosition(const ObjectCustom& entry);
    void checkPosition(const ObjectCustom& entry, Direction direction);
    /// Local rotation as Euler angles in degrees (0 to 360), on the entry's axes or on `direction`.
    void checkRotation(const ObjectCustom& entry);
    void checkRotation(const ObjectCustom& entry, Direction direction);
    /// Local scale, on the entry's axes or on `direction`.
    void checkScale(const ObjectCustom& entry);
    void checkScale(const ObjectCustom& entry, Direction direction);

    float currentAspect() const { return currentAspectRatio; }
    float defaultAspect() const { return defaultAspectRatio; }

    void awake() override;

private:
    float currentAspectRatio = 0;
    float defaultAspectRatio = 0;
};

namespace game {

/// A ratio brought to three decimals: widened to double, rounded with halves to even, narrowed.
float roundRatio(float ratio);

/// One corrected value `p` for factor `multiplier` and entry factor `k`:
/// t = multiplier × p, then t + (−1 ÷ multiplier) × (k × t), in single precision.
float correctedValue(float p, float multiplier, float k);

}  // namespace game
