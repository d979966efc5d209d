// The garage: selection, the chosen model, the countdown and the waiting text.

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "menu/bike_upgrade.h"

namespace {

// Builds garages in code in a bare scene. The selection, the outfit and the paused flag are static
// members of BikeUpgrade, so they are reset before and after each test to keep one test's choice
// out of the next.
class Garage : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetSharedInstances();
        engine_.emplace<engine::Tweens>();
        engine_.newScene("menu");
    }
    void TearDown() override { game::resetSharedInstances(); }

    /// A garage with seven inactive models, ten textures of each garment and a label.
    BikeUpgrade& makeGarage() {
        engine::Scene& scene = engine_.activeScene();
        engine::Object& o = scene.createObject("Garage");
        // The object stays inactive while its lists and label are filled in; activating it at the
        // end lets the component start with everything in place.
        o.setActive(false);
        auto& garage = o.addComponent<BikeUpgrade>();
        for (int i = 0; i < 7; ++i) {
            engine::Object& model = scene.createObject("Bike" + std::to_string(i + 1), &o);
            model.setActive(false);
            // Names count from 1 and the array from 0, so "Bike7" sits at index 6; the garments
            // follow the same scheme.
            garage.bikes[static_cast<std::size_t>(i)] = &model;
        }
        for (int i = 0; i < 10; ++i) {
            garage.helmets[static_cast<std::size_t>(i)] =
                engine::Texture::solid("helmet" + std::to_string(i + 1), 1, 1, {});
            garage.jackets[static_cast<std::size_t>(i)] =
                engine::Texture::solid("jacket" + std::to_string(i + 1), 1, 1, {});
            garage.pants[static_cast<std::size_t>(i)] =
                engine::Texture::solid("pant" + std::to_string(i + 1), 1, 1, {});
        }
        label_ = &scene.createObject("StartText").addComponent<engine::Text>();
        // `label_` follows the garage made last, so after a second call the first garage's label
        // is no longer reached through it.
        garage.StartText = label_;
        o.setActive(true);
        return garage;
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest whole frame instead of cutting: 1.2 seconds become
        // 72 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine_.frame(1.0f / 60);
    }

    engine::Engine engine_;
    engine::Text* label_ = nullptr;
};

TEST_F(Garage, CreationShowsTheChosenModelAndHandsTheOutfitOver) {
    BikeUpgrade& first = makeGarage();
    EXPECT_EQ(BikeUpgrade::Instance.get(), &first);
    ASSERT_TRUE(first.Bike);
    EXPECT_EQ(first.Bike->name(), "Bike1");
    EXPECT_TRUE(first.Bike->activeSelf());
    EXPECT_FALSE(first.bikes[1]->activeSelf()) << "the other models stay as the scene has them";
    EXPECT_EQ(BikeUpgrade::chosenHelmet->name(), "helmet1");

    // The selection is class-wide: a later garage (a new scene load) shows the same choice.
    BikeUpgrade::current_bike = 7;
    // Selections count from 1 as well: helmet 3 is index 2, and jacket 10 is the last of its list.
    BikeUpgrade::current_helmet = 3;
    BikeUpgrade::current_jacket = 10;
    BikeUpgrade::current_pant = 2;
    BikeUpgrade& second = makeGarage();
    // The first garage still exists, but the shared instance moves to the newest one.
    EXPECT_EQ(BikeUpgrade::Instance.get(), &second);
    EXPECT_EQ(second.Bike->name(), "Bike7");
    EXPECT_EQ(BikeUpgrade::chosenHelmet->name(), "helmet3");
    EXPECT_EQ(BikeUpgrade::chosenJacket->name(), "jacket10");
    EXPECT_EQ(BikeUpgrade::chosenPant->name(), "pant2");
}

TEST_F(Garage, ABikeOutsideTheListIsAnErrorNotACrash) {
    // Chosen before the garage is made, because the model is looked up when it becomes active.
    // With seven models, 8 is the first number past the end.
    BikeUpgrade::current_bike = 8;
    engine::log::Capture log;
    BikeUpgrade& garage = makeGarage();
    EXPECT_FALSE(garage.Bike);
    EXPECT_TRUE(log.contains("no bike model 8 of 7"));
}

TEST_F(Garage, StartGameCountsOneTwoThreeGoAndStops) {
    BikeUpgrade& garage = makeGarage();
    // Set by hand so that the countdown has a pause to lift.
    BikeUpgrade::IsGamePaused = true;
    garage.StartGame();
    std::vector<std::string> shown;
    // Six seconds of frames, longer than the countdown needs, so a step after "Go" would be caught
    // as well.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        const std::string before = label_->text;
        engine_.frame(1.0f / 60);
        // Only changes are recorded, since each text stays up for many frames.
        if (label_->text != before) shown.push_back(label_->text);
        if (label_->text == "3") {
            EXPECT_TRUE(BikeUpgrade::IsGamePaused) << "paused until Go";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "Go"}));
    EXPECT_FALSE(BikeUpgrade::IsGamePaused);
    EXPECT_FALSE(garage.isInvoking("ShowStart"));
    // The timed countdown stops at "Go" and leaves the label visible; hiding it takes one more
    // step, which this run must not make.
    EXPECT_TRUE(label_->object().activeSelf());
    EXPECT_EQ(label_->alignment, engine::TextAnchor::MiddleCenter);
}

TEST_F(Garage, FiveDirectStepsEndByHidingTheLabel) {
    BikeUpgrade& garage = makeGarage();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        garage.ShowStart();
        shown.push_back(label_->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "Go"}));
    EXPECT_TRUE(label_->object().activeSelf());
    // The fifth call hides the label instead of showing a text, and the step counter stays at 4.
    garage.ShowStart();
    EXPECT_FALSE(label_->object().activeSelf());
    EXPECT_EQ(garage.countdownStep(), 4);
}

TEST_F(Garage, WaitingTextCyclesAndAStepStopsIt) {
    BikeUpgrade& garage = makeGarage();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        garage.waitingAnim();
        shown.push_back(label_->text);
    }
    // After three dots the text goes back to one, so the fourth call repeats the first.
    EXPECT_EQ(shown, (std::vector<std::string>{"WAITING.", "WAITING..", "WAITING...", "WAITING."}));

    garage.invokeRepeating("waitingAnim", 0.5f, 0.5f);
    // A countdown step has to cancel the repeating waiting text, as both write to the same label.
    garage.ShowStart();
    EXPECT_FALSE(garage.isInvoking("waitingAnim"));
    // Long enough for the ticks at 0.5 and 1.0 seconds, so a repeat that survived would have
    // overwritten the "1".
    run(1.2f);
    EXPECT_EQ(label_->text, "1") << "no waiting text after the first number";
}

}  // namespace
