#pragma once

#include <vector>

#include "engine/core/core.h"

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

    /// Shows the hint due for `level`, if any.
    void CheckHelp(int level);
    /// Moves on to the next hint number (for a button in a hint panel).
    void IncreaseHelp();

    /// The hint number last handled; 1 for a new hint manager.
    int currentHelpNum() const { return CurrentHelpNum; }

    /// Seconds before the second hint's first item shrinks; each later item 1 s after the one before.
    static constexpr float kShrinkDelay = 2.5f;
    static constexpr float kShrinkStep = 1;
    static constexpr float kShrinkTime = 0.8f;

private:
    void showSecondHint();

    int CurrentHelpNum = 1;
};
