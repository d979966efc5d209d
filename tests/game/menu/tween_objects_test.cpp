#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game_world.h"
#include "menu/info_text.h"
#include "menu/tween_objects.h"

namespace {

using engine::Vec3;

// A hand-built scene; behaviours are added to sleeping objects and woken once their fields are
// set, as a scene file does. `at(t)` runs frames until t seconds after `clockStart()`.
class Presentation : public ::testing::Test {
protected:
    Presentation() : scene_(world_.engine().newScene("presentation")) {}

    engine::Object& object(const std::string& name, Vec3 position = {}, Vec3 scale = {1, 1, 1}) {
        engine::Object& o = scene_.createObject(name);
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        return o;
    }

    void clockStart() { start_ = world_.engine().time().preciseTime(); }
    double now() { return world_.engine().time().preciseTime() - start_; }
    void at(double seconds) {
        while (now() + 1e-9 < seconds) world_.frame();
    }
    // Runs until `until` and returns, per probe, the first time its reading left the reading at
    // the start (−1 if it never did).
    std::vector<double> firstChanges(const std::vector<std::function<float()>>& probes, double until) {
        std::vector<float> initial;
        for (const auto& p : probes) initial.push_back(p());
        std::vector<double> first(probes.size(), -1);
        while (now() + 1e-9 < until) {
            world_.frame();
            for (std::size_t i = 0; i < probes.size(); ++i)
                if (first[i] < 0 && probes[i]() != initial[i]) first[i] = now();
        }
        return first;
    }

    fixtures::GameWorld world_;
    engine::Scene& scene_;
    double start_ = 0;
};

constexpr double kFrame = fixtures::GameWorld::kFrame;

TEST_F(Presentation, EntranceStaggersEachGroupOnItsOwnClock) {
    std::vector<engine::Object*> grow, slide;
    for (int i = 0; i < 3; ++i) grow.push_back(&object("Grow" + std::to_string(i), {}, {2, 3, 4}));
    for (int i = 0; i < 2; ++i) slide.push_back(&object("Slide" + std::to_string(i), {300, 7, 1}));
    engine::Object& screen = object("Screen");
    std::vector<engine::Image*> fills;
    for (int i = 0; i < 2; ++i) {
        auto& image = object("Fill" + std::to_string(i)).addComponent<engine::Image>();
        image.fillAmount = 0;
        fills.push_back(&image);
    }
    screen.setActive(false);
    auto& tweens = screen.addComponent<TweenObjects>();
    for (auto* o : grow) tweens.scalObjs.push_back(o);
    for (auto* o : slide) tweens.DownObjs.push_back(o);
    for (auto* image : fills) tweens.valueObjs.push_back(image);

    clockStart();
    screen.setActive(true);
    // The entrance's "from" values apply at once, before any delay.
    for (auto* o : grow) EXPECT_EQ(o->transform().localScale(), (Vec3{0, 0, 0}));
    for (auto* o : slide) EXPECT_EQ(o->transform().position(), (Vec3{-500, 7, 1}));

    std::vector<std::function<float()>> probes;
    for (auto* o : grow) probes.push_back([o] { return o->transform().localScale().x; });
    for (auto* image : fills) probes.push_back([image] { return image->fillAmount; });
    for (auto* o : slide) probes.push_back([o] { return o->transform().position().x; });
    const std::vector<double> starts = firstChanges(probes, 8);
    // Growing from 0.5 s, 0.4 s apart; filling from 0.4 s whatever came before, 1 s apart; sliding
    // from 4.5 s whatever came before, 1 s apart.
    const std::vector<double> expected = {0.5, 0.9, 1.3, 0.4, 1.4, 4.5, 5.5};
    ASSERT_EQ(starts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GT(starts[i], expected[i] - 1e-6) << "probe " << i;
        EXPECT_LE(starts[i], expected[i] + kFrame + 1e-6) << "probe " << i;
    }
    EXPECT_FLOAT_EQ(tweens._delay, 6.5f);

    // Everything lands where the scene put it, full.
    for (auto* o : grow) EXPECT_EQ(o->transform().localScale(), (Vec3{2, 3, 4}));
    for (auto* o : slide) EXPECT_EQ(o->transform().position(), (Vec3{300, 7, 1}));
    for (auto* image : fills) EXPECT_EQ(image->fillAmount, 1);
}

TEST_F(Presentation, GrowingObjectsTakeHalfASecondAndTheEntrancePlaysOnce) {
    engine::Object& item = object("Item", {}, {2, 2, 2});
    engine::Object& panel = object("Panel");
    panel.setActive(false);
    auto& tweens = panel.addComponent<TweenObjects>();
    tweens._delay = 0;
    tweens.scalObjs.push_back(&item);
    clockStart();
    panel.setActive(true);
    at(0.45);
    EXPECT_GT(item.transform().localScale().x, 1.9f);
    EXPECT_LT(item.transform().localScale().x, 2);
    at(0.5 + kFrame);
    EXPECT_EQ(item.transform().localScale().x, 2);

    // Showing the panel again does not replay the entrance.
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(item.transform().localScale().x, 2);
    EXPECT_FALSE(world_.engine().find<engine::Tweens>()->isTweening(item));
}

TEST_F(Presentation, EmptyListsRequestNothingAndStillResetTheDelay) {
    engine::Object& panel = object("Panel");
    panel.setActive(false);
    auto& tweens = panel.addComponent<TweenObjects>();
    panel.setActive(true);
    EXPECT_EQ(world_.engine().find<engine::Tweens>()->count(), 0u);
    EXPECT_FLOAT_EQ(tweens._delay, 4.5f);
}

TEST_F(Presentation, FillReceiversSetTheirOwnImageAndOnlyFiveImagesFill) {
    engine::Object& panel = object("Panel");
    panel.setActive(false);
    auto& tweens = panel.addComponent<TweenObjects>();
    std::vector<engine::Image*> images;
    for (int i = 0; i < 6; ++i) {
        images.push_back(&object("Img" + std::to_string(i)).addComponent<engine::Image>());
        images.back()->fillAmount = 0;
        tweens.valueObjs.push_back(images.back());
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(tweens.call("changeMotionBlur" + std::to_string(i), 0.25f + 0.1f * i));
        for (int j = 0; j < 6; ++j)
            EXPECT_FLOAT_EQ(images[j]->fillAmount, j <= i ? 0.25f + 0.1f * j : 0) << i << " " << j;
    }

    engine::log::Capture log;
    panel.setActive(true);
    EXPECT_TRUE(log.contains("fills only its first 5 valueObjs"));
    EXPECT_EQ(world_.engine().find<engine::Tweens>()->count(), 5u);
}

// An info text: a label whose alpha the fades drive, at local (3, 1, 2) under a parent.
class InfoTextCycle : public Presentation {
protected:
    void SetUp() override {
        engine::Object& parent = object("Hud", {10, 10, 0});
        engine::Object& o = scene_.createObject("Info", &parent);
        o.transform().setLocalPosition({3, 1, 2});
        o.setActive(false);
        label = &o.addComponent<engine::Text>();
        info = &o.addComponent<InfoText>();
        clockStart();
        o.setActive(true);
    }
    Vec3 local() const { return info->transform().localPosition(); }

    engine::Text* label = nullptr;
    InfoText* info = nullptr;
};

TEST_F(InfoTextCycle, StartsInvisibleThenShowsHidesAndParks) {
    EXPECT_EQ(InfoText::obj.get(), info);
    at(1 + kFrame);
    EXPECT_EQ(label->alpha(), 0);
    EXPECT_EQ(local(), (Vec3{3, 1, 2}));

    clockStart();
    info->ShowText();
    EXPECT_EQ(local(), (Vec3{3, 4.27f, 2}));
    at(1.4);
    EXPECT_EQ(label->alpha(), 1);
    at(1.6);
    EXPECT_LT(label->alpha(), 1);
    EXPECT_EQ(local().y, 4.27f);
    at(2.5 + 2 * kFrame);
    EXPECT_EQ(label->alpha(), 0);
    EXPECT_EQ(local(), (Vec3{3, 6, 2}));
}

TEST_F(InfoTextCycle, EveryShowSchedulesItsOwnHide) {
    at(1 + kFrame);
    clockStart();
    info->ShowText();
    at(1);
    info->ShowText();
    // The first hide comes 1.5 s after the first show, although the second show came since.
    at(2);
    EXPECT_LT(label->alpha(), 0.1f);
    EXPECT_TRUE(info->isInvoking("Hidee"));
    at(2.5 + kFrame);
    EXPECT_FALSE(info->isInvoking("Hidee"));
    // The second hide's fade ends at 3.5 s and parks the text again after it was moved away.
    at(3);
    info->transform().setLocalPosition({3, 0, 2});
    at(3.5 + 2 * kFrame);
    EXPECT_EQ(local(), (Vec3{3, 6, 2}));
}

}  // namespace
