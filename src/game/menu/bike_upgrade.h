#pragma once

#include <memory>
#include <vector>

#include "core/shared_instances.h"
#include "engine/core/core.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"

/// The garage: the player's choice of bike and outfit (class-wide, so it outlives the menu scene),
/// the chosen bike model shown, and the race-start countdown "1", "2", "3", "Go" on a label.
///
/// The chosen outfit's textures are handed over class-wide when the garage is created and
/// whenever ShowBike runs, and the level's bike puts them on at start-up.
class BikeUpgrade : public engine::Behaviour, public game::BikeUpgradeShared {
public:
    BikeUpgrade();

    /// The bike models, one per selectable bike.
    std::vector<engine::Ref<engine::Object>> bikes = std::vector<engine::Ref<engine::Object>>(7);
    /// The model ShowBike made visible.
    engine::Ref<engine::Object> Bike;
    std::vector<std::shared_ptr<engine::Texture>> helmets = std::vector<std::shared_ptr<engine::Texture>>(10);
    std::vector<std::shared_ptr<engine::Texture>> jackets = std::vector<std::shared_ptr<engine::Texture>>(10);
    std::vector<std::shared_ptr<engine::Texture>> pants = std::vector<std::shared_ptr<engine::Texture>>(10);
    /// Shows the waiting text and the countdown.
    engine::Ref<engine::Text> StartText;

    /// Activates the chosen bike model and keeps it in Bike; hands the chosen outfit over.
    void ShowBike();
    /// ShowStart after 1 s, then every 1 s until the countdown reaches "Go".
    void StartGame();
    /// One countdown step.
    void ShowStart();
    /// One step of "WAITING." / "WAITING.." / "WAITING...".
    void waitingAnim();

    /// The countdown step (0 to 4) and the waiting text step (0 to 2), for tests.
    int countdownStep() const { return startVal; }

    void awake() override;

private:
    /// The chosen outfit's textures into the class-wide hand-over (an index out of range: none).
    void handOverOutfit() const;

    int count = 0;
    int startVal = 0;
};
