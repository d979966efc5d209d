#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

class TweenObjects;

/// The one-time tutorial hints. The level start hands it the level number; on the first play of
/// level 1 (or, failing that, level 2) it shows the second hint and its items shrink away one
/// after another. Progress is the stored "helpnum": 0 nothing seen, 1 first hint done, 2 second
/// hint done; it only grows.
class helpmanager : public engine::Behaviour {
public:
    helpmanager();

    /// The hint panels: index 0 the first hint, index 1 the second.
    std::vector<engine::Ref<TweenObjects>> AllHelps;
    /// The hint's line of text, which says where the ride goes. It comes with the second hint,
    /// and at every start of a level ridden toward −x, whose direction surprises; its parent (the
    /// line's backing) is shown with it and shrinks away after `kRideHintTime`. Optional.
    engine::Ref<engine::Text> RideHint;

    static constexpr const char* kRideRight =
        "Hold GAS to ride right to the finish.\nBACK and FORWARD tilt the bike.";
    static constexpr const char* kRideLeft =
        "This track runs the other way:\nhold GAS to ride left to the finish.";

    /// Shows the hint due for `level`, if any.
    void CheckHelp(int level);
    /// Moves on to the next hint number (for a button in a hint panel).
    void IncreaseHelp();

    /// The hint number last handled; 1 for a new hint manager.
    int currentHelpNum() const { return CurrentHelpNum; }

    /// Takes the line of text and the second hint's markers away once the ride has ended, so
    /// they never show through the complete or fail page that comes up.
    void update() override;

    /// Seconds before the second hint's first item shrinks; each later item 1 s after the one before.
    static constexpr float kShrinkDelay = 2.5f;
    static constexpr float kShrinkStep = 1;
    static constexpr float kShrinkTime = 0.8f;
    /// Seconds the line of text stays before it shrinks away.
    static constexpr float kRideHintTime = 5;

private:
    void showSecondHint();
    /// Shows the line of text for the level being started.
    void showRideHint();
    /// The line of text on a level ridden toward −x, where no second hint is due.
    void showRideHintOnReversedLevel();

    int CurrentHelpNum = 1;
};
