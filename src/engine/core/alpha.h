#pragma once

namespace engine {

/// A component whose opacity can be faded (labels, images, materials); alpha tweens drive it.
class HasAlpha {
public:
    virtual ~HasAlpha() = default;
    /// 0 (invisible) to 1 (opaque).
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
};

}  // namespace engine
