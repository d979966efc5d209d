/*
 * Shows the chosen bike, hands the chosen outfit to class-wide fields, and runs the start
 * countdown. Waking runs ShowBike; StartGame schedules ShowStart by name, which works through
 * startVal and finally clears IsGamePaused. The names registered in the constructor must match
 * those used for scheduling and cancelling.
 */
#include "menu/bike_upgrade.h"

#include "engine/tween/tween.h"

namespace {

/// The entry at a 1-based index, or null when the index is outside the list.
template <class T>
T at(const std::vector<T>& list, int index) {
    // For a list of seven, index 1 gives the first entry and 7 the last, while 0 and 8 give an
    // empty value.
    return index >= 1 && index <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index - 1)]
                                                                : T{};
}

}  // namespace

BikeUpgrade::BikeUpgrade() {
    operation("ShowBike", &BikeUpgrade::ShowBike);
    operation("StartGame", &BikeUpgrade::StartGame);
    operation("ShowStart", &BikeUpgrade::ShowStart);
    operation("waitingAnim", &BikeUpgrade::waitingAnim);
}

void BikeUpgrade::awake() {
    Instance = this;
    ShowBike();
}

void BikeUpgrade::ShowBike() {
    engine::Ref<engine::Object> chosen = at(bikes, current_bike);
    if (!chosen) {
        engine::log::error("BikeUpgrade: no bike model " + std::to_string(current_bike) + " of " +
                           std::to_string(bikes.size()));
    } else {
        chosen->setActive(true);
        Bike = chosen;
    }
    // Runs even when no model was found, so a bad bike index does not hold back the outfit.
    handOverOutfit();
}

void BikeUpgrade::handOverOutfit() const {
    chosenHelmet = at(helmets, current_helmet);
    chosenJacket = at(jackets, current_jacket);
    chosenPant = at(pants, current_pant);
}

void BikeUpgrade::StartGame() {
    invokeRepeating("ShowStart", 1, 1);
}

void BikeUpgrade::ShowStart() {
    cancelInvoke("waitingAnim");
    // Without a label the step ends before startVal moves, so the countdown does not advance.
    if (!StartText) return;
    StartText->alignment = engine::TextAnchor::MiddleCenter;
    // Each new value pops in from three times its size, z left as it is.
    if (auto* tweens = engine().find<engine::Tweens>())
        tweens->start(engine::scaleFrom(StartText->object(), {.x = 3, .y = 3}));
    // Starting from 0, successive calls show "1", "2", "3" and "Go". The "Go" step cancels the
    // repetition, so state 4 is reached only by a further call, which hides the label.
    switch (startVal) {
        case 0:
        case 1:
        case 2:
            ++startVal;
            StartText->text = std::to_string(startVal);
            break;
        case 3:
            startVal = 4;
            StartText->text = "Go";
            cancelInvoke("ShowStart");
            IsGamePaused = false;
            break;
        case 4:
            IsGamePaused = false;
            StartText->object().setActive(false);
            break;
        default:
            break;
    }
}

void BikeUpgrade::waitingAnim() {
    static constexpr const char* kTexts[] = {"WAITING.", "WAITING..", "WAITING..."};
    if (StartText) StartText->text = kTexts[count];
    // The cycle length must equal the number of texts, as count indexes them directly.
    count = (count + 1) % 3;
}
