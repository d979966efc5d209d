#pragma once

#include "core/shared_instances.h"
#include "engine/core/core.h"

/// A short-lived text: fades in at local y 4.27, stays, fades out and parks at local y 6, out of
/// view. Driven from the scene (`ShowText`). The fade acts on every faded component of the object
/// and its children (a 3D text mesh, a label).
class InfoText : public engine::Behaviour, public game::InfoTextShared {
public:
    InfoText();

    /// The most recently started info text.

    /// Shows the text at once and starts hiding it 1.5 s later. Each call schedules its own hide.
    void ShowText();
    /// Jumps to local y 4.27 and fades in over 1 s.
    void Showw();
    /// Fades out over 1 s, then parks (ResetVal).
    void Hidee();
    /// Jumps to local y 6.
    void ResetVal();

    /// On the first enable: records the local position and fades out, so the text starts invisible.
    void onEnable() override;

private:
    void moveToHeight(float y);

    engine::Vec3 pos;  // the local position recorded at start; only its y changes afterwards
    bool started_ = false;
};
