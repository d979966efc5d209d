/*
 * Plays a level's opening in two forms and checks when each hands over to the ride. In the first,
 * MoveCamera glides the level camera to a goal pose, with a countdown and a skip, then enables the
 * follow camera and disables itself. In the second, Introcam flies another camera along waypoints
 * while the main camera and controls are hidden, then restores them and removes itself. Both keep
 * static state that outlives a rebuilt scene, so a finished glide or a skipped flight shortens the
 * next one. Times passed to runUntil() and textsUntil() are absolute game times, not durations.
 */
#include <string>
#include <vector>

#include "camera_world.h"
#include "cameras/countdown_cue.h"
#include "cameras/tap_to_skip.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

using camtest::CameraWorld;
using engine::Vec3;

/// The level camera with its start sequence, as the level scene holds it.
class StartSequence : public CameraWorld {
protected:
    // The camera stays asleep until the sequence has its goal, backdrop and label, because
    // activation runs creation code. The follow camera starts disabled, which lets the tests see
    // the sequence enable it.
    void build() {
        scene();
        engine::Object& goal = awake("GlideTarget", {-2, 4, -18});
        goal.transform().setEulerAngles({8, 0, 0});
        backdrop = &awake("Backdrop");
        backdrop->addComponent<engine::Image>().color = {0, 0, 0, 0.3f};
        // Hidden at first, so finding it active later shows that the sequence turned it on.
        backdrop->setActive(false);
        label = &awake("CountText").addComponent<engine::Text>();
        camera = &asleep("LevelCamera", {40, 12, -34});
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        follow = &camera->addComponent<SmoothFollowCs>();
        follow->setEnabled(false);
        sequence = &camera->addComponent<MoveCamera>();
        sequence->Targetobj = &goal;
        sequence->bg = backdrop;
        sequence->textstart = &label->object();
        camera->setActive(true);
    }
    /// Every label text shown, each time it changes, until `gameSeconds`.
    std::vector<std::string> textsUntil(double gameSeconds) {
        std::vector<std::string> shown;
        // The small margin keeps rounding in the summed time from adding a frame at the limit.
        while (engine().time().preciseTime() + 1e-9 < gameSeconds) {
            frame();
            // The first frame's text is recorded even when empty, so a list can begin with "". A
            // text that comes and goes within one frame is not seen.
            if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
        }
        return shown;
    }

    engine::Object* camera = nullptr;
    engine::Object* backdrop = nullptr;
    engine::Text* label = nullptr;
    SmoothFollowCs* follow = nullptr;
    MoveCamera* sequence = nullptr;
};

TEST_F(StartSequence, FirstStartGlidesNineSecondsThenLaterStartsRideAtOnce) {
    build();
    frame();
    EXPECT_EQ(MoveCamera::mee.get(), sequence);
    EXPECT_TRUE(backdrop->activeSelf());
    const Vec3 start = camera->transform().position();
    runUntil(MoveCamera::kGlideSeconds - 0.1);
    SmoothFollowCs::angle = 3;  // where a ride leaves it
    EXPECT_FALSE(follow->enabled());
    EXPECT_FALSE(MoveCamera::Gamestarted);
    // The goal lies 42 units away in x, from 40 to -2, and nearly all of that is covered by now.
    EXPECT_LT(camera->transform().position().x, start.x - 30);  // well on its way to the target
    runUntil(MoveCamera::kGlideSeconds + 0.05);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(sequence->enabled());
    EXPECT_TRUE(MoveCamera::Gamestarted);
    EXPECT_TRUE(MoveCamera::StartPrev);
    // Back at 20, and since pulled towards the ride view's 0 for a frame or two.
    EXPECT_GT(SmoothFollowCs::angle, 19);

    // Moved off 20 again, so the last check can only pass if the second start resets it too.
    SmoothFollowCs::angle = 3;
    build();
    frame();
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(sequence->enabled());
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_GT(SmoothFollowCs::angle, 19);
}

TEST_F(StartSequence, GlideCoversFourFifthsPerSecondOfTheWayLeft) {
    build();
    const Vec3 goal = engine().findOrNull("GlideTarget")->transform().position();
    Vec3 expected = camera->transform().position();
    for (int f = 0; f < 5; ++f) {
        frame();
        // Each frame closes 0.8 times the step of what is left: with 0.02 s, x goes from 40 to 40
        // - 42 * 0.016 = 39.328.
        expected = expected + (goal - expected) * (0.8f * engine().time().deltaTime());
        EXPECT_NEAR(Vec3::distance(camera->transform().position(), expected), 0, 1e-3f) << "frame " << f;
    }
}

TEST_F(StartSequence, SkipDuringTheGlideStartsTheRideButTheGlideRunsToNineSeconds) {
    build();
    runUntil(2);
    sequence->SkipIntro();
    EXPECT_TRUE(follow->enabled());
    EXPECT_TRUE(MoveCamera::Gamestarted);
    // Skipping enables the follow camera but leaves the sequence running; it disables itself only
    // when the glide time is up.
    EXPECT_TRUE(sequence->enabled());
    const Vec3 atSkip = camera->transform().position();
    runUntil(3);
    EXPECT_NE(camera->transform().position(), atSkip);  // still gliding (the follow camera has no target)
    runUntil(MoveCamera::kGlideSeconds + 0.05);
    EXPECT_FALSE(sequence->enabled());
}

TEST_F(StartSequence, CountdownShowsEveryTickAndClearsASecondAfterGoEvenWhenSkipped) {
    build();
    runUntil(1);
    sequence->call("StartCountDown");
    EXPECT_EQ(label->text, "3");
    std::vector<std::string> shown = textsUntil(2.5);  // "2" came at 2 s
    // The skip blanks the label but does not stop the ticks, so "1" and "Go" still appear at their
    // times.
    sequence->SkipIntro();
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(label->text, "");
    std::vector<std::string> rest = textsUntil(4.5);  // "1" at 3 s, "Go" at 4 s
    // Each call starts a fresh list, so a text lasting across both would appear twice. Here the
    // skip changed "2" to "" in between.
    shown.insert(shown.end(), rest.begin(), rest.end());
    EXPECT_EQ(label->text, "Go");
    runUntil(5.05);
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "", "1", "Go"}));
}

TEST_F(StartSequence, GoFadesTheBackdropOut) {
    build();
    // With the counter at 0, the countdown begins at "Go" instead of "3".
    sequence->i = 0;
    runUntil(0.5);
    sequence->call("StartCountDown");
    EXPECT_EQ(label->text, "Go");
    // A second and a half after "Go", enough for the label to clear and the backdrop's alpha to
    // fall from 0.3 to 0, yet long before the glide would end.
    runUntil(2);
    EXPECT_NEAR(backdrop->getComponent<engine::Image>()->color.a, 0, 1e-3f);
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(follow->enabled());
}

TEST_F(StartSequence, CueStartsTheCountdownOnlyWithTheGlide) {
    build();
    camera->addComponent<CountdownCue>().delay = 5;
    // With a delay of 5, "3" comes at 5 s, "2" at 6, "1" at 7, "Go" at 8 and the blank at 9, just
    // inside the limit.
    std::vector<std::string> shown = textsUntil(MoveCamera::kGlideSeconds + 0.1);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "3", "2", "1", "Go", ""}));

    build();
    camera->addComponent<CountdownCue>().delay = 0.5f;
    // The glide has already been played, so this start rides at once. Two seconds go well past the
    // 0.5 s delay, and still no text may appear.
    shown = textsUntil(engine().time().preciseTime() + 2);
    EXPECT_EQ(shown, (std::vector<std::string>{""}));
}

TEST_F(StartSequence, TapOnTheSkipObjectSkipsAndTheObjectThenStepsAside) {
    build();
    engine::Object& tap = awake("SkipTap", {}, camera);
    // One unit straight ahead as a child of the camera, so it stays at the screen's centre
    // wherever the glide has taken the camera.
    tap.transform().setLocalPosition({0, 0, 1});
    tap.addComponent<engine::BoxCollider3D>().size = {2.6f, 1.6f, 0.05f};
    tap.getComponent<engine::BoxCollider3D>()->isTrigger = true;
    tap.addComponent<TapToSkip>();
    runUntil(1);
    ASSERT_FALSE(MoveCamera::Gamestarted);

    const auto* render = engine().find<engine::Render>();
    click({render->screenWidth() * 0.5f, render->screenHeight() * 0.5f});
    EXPECT_TRUE(MoveCamera::Gamestarted);
    EXPECT_TRUE(follow->enabled());
    frame();
    EXPECT_FALSE(tap.activeSelf());
}

/// A fly-through with the scene objects it looks for: the cameras, "Controls" and "Skip".
class FlyThrough : public CameraWorld {
protected:
    // The flight object is activated last, once the objects it looks for exist and its path,
    // radius and speed are set.
    Introcam& build(std::vector<Vec3> path, bool loop, float radius = 1) {
        scene();
        engine::Object& ride = awake("LevelCamera");
        ride.setTag("MainCamera");
        mainCamera = &ride.addComponent<engine::Camera>();
        engine::Object& canvas = awake("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::Object& controls = awake("Controls", {}, &canvas);
        for (const char* name : {"Gas", "Brake"}) {
            engine::Object& button = awake(name, {}, &controls);
            button.addComponent<engine::RectLayout>();
            // Appended without clearing, so build() is to be called once per test.
            controlImages.push_back(&button.addComponent<engine::Image>());
        }
        engine::Object& skip = awake("Skip", {}, &canvas);
        auto& layout = skip.addComponent<engine::RectLayout>();
        // Anchored by its own corner to the (1, 1) corner of the canvas, which keeps it far from a
        // click at pixel (1, 1).
        layout.anchorMin = layout.anchorMax = {1, 1};
        layout.pivot = {1, 1};
        layout.size = {200, 80};
        skipImage = &skip.addComponent<engine::Image>();
        skipImage->setEnabled(false);

        // An empty path has no front(), so the flight then starts at the origin.
        flight = &asleep("FlyCamera", path.empty() ? Vec3{} : path.front());
        flight->setTag("Cam2");
        flightCamera = &flight->addComponent<engine::Camera>();
        flightCamera->depth = 1;
        auto& intro = flight->addComponent<Introcam>();
        for (std::size_t w = 0; w < path.size(); ++w)
            intro.waypoints.push_back(&awake("Waypoint" + std::to_string(w), path[w]));
        intro.loop = loop;
        intro.waypointRadius = radius;
        intro.speed = 10;
        flight->setActive(true);
        return intro;
    }
    // True only when the whole handover is done: main camera on, flight camera off, every control
    // image on and the skip image off.
    bool rideShown() const {
        bool controlsShown = true;
        for (const engine::Image* image : controlImages) controlsShown = controlsShown && image->enabled();
        return mainCamera->enabled() && !flightCamera->enabled() && controlsShown && !skipImage->enabled();
    }
    engine::Vec2 skipCentre() const {
        const engine::Rect r = skipImage->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    engine::Camera* mainCamera = nullptr;
    engine::Camera* flightCamera = nullptr;
    std::vector<engine::Image*> controlImages;
    engine::Image* skipImage = nullptr;
    engine::Object* flight = nullptr;
};

TEST_F(FlyThrough, FlightHidesTheRideAndAPathThatDoesNotLoopHandsBackAtItsEnd) {
    build({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, false);
    // Leaves time for the main camera's switch-off, which comes later than the flight's start.
    run(0.2);
    EXPECT_FALSE(mainCamera->enabled());
    EXPECT_TRUE(skipImage->enabled());
    for (const engine::Image* image : controlImages) EXPECT_FALSE(image->enabled());
    run(1.5);  // about 13 units at 10 per second to within reach of the last waypoint
    // The behaviour removes itself at the end of the path, so a missing component is the sign that
    // the flight is over.
    ASSERT_EQ(flight->getComponent<Introcam>(), nullptr);
    EXPECT_TRUE(rideShown());
    // Reaching the end does not count as a skip, so it must not shorten later flights.
    EXPECT_FALSE(Introcam::isskiped);
}

TEST_F(FlyThrough, LoopingWithAWideRadiusOnlyEndsOnSkip) {
    build({{0, 0, 0}, {4, 0, 0}}, true, 0.5f);
    // About 30 units of travel on points 4 apart: several rounds, so a path that ended by itself
    // would have done so.
    run(3);
    ASSERT_NE(flight->getComponent<Introcam>(), nullptr);
    EXPECT_FALSE(rideShown());
    click({1, 1});  // outside the "Skip" image: nothing
    run(0.1);
    ASSERT_NE(flight->getComponent<Introcam>(), nullptr);
    EXPECT_FALSE(Introcam::isskiped);

    click(skipCentre());
    EXPECT_TRUE(Introcam::isskiped);
    frame();
    EXPECT_EQ(flight->getComponent<Introcam>(), nullptr);
    EXPECT_TRUE(rideShown());
}

TEST_F(FlyThrough, AfterOneSkipLaterFlightsEndInTheirFirstFrame) {
    // Stands in for a skip made in an earlier flight.
    Introcam::isskiped = true;
    build({{0, 0, 0}, {40, 0, 0}}, true);
    frame();
    EXPECT_EQ(flight->getComponent<Introcam>(), nullptr);
    // At a step of 0.02 s, this is 2 * 10 * 0.02 = 0.4 units from the first waypoint at x = 0.
    EXPECT_NEAR(flight->transform().position().x, 2 * 10 * engine().time().deltaTime(), 1e-4f)
        << "its one step goes at twice the speed";
    run(0.3);  // no late switch-off of the main camera
    EXPECT_TRUE(rideShown());
}

TEST_F(FlyThrough, APathWithoutWaypointsHandsBackAtOnce) {
    build({}, false);
    frame();
    EXPECT_EQ(flight->getComponent<Introcam>(), nullptr);
    run(0.3);  // the main camera's switch-off went with the behaviour
    EXPECT_TRUE(rideShown());
}

}  // namespace
