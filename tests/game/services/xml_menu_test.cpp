// The start scene as the game ships it, fed catalogues by a real HTTP server on loopback.

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <chrono>
#include <functional>
#include <memory>

#include "engine/net/net.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "game_world.h"
#include "loopback_http_server.h"
#include "services/ad_manager.h"
#include "services/promo_app.h"
#include "services/xml_menu.h"

namespace {

using Route = fixtures::LoopbackHttpServer::Route;

/// A PNG of `width` x `height` pixels.
std::string png(int width, int height) {
    // Four bytes per pixel, which is also why the row stride below is `width * 4`. The cast comes
    // first so that the product is computed as std::size_t and not as int.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 200);
    std::string out;
    // The writer hands its bytes to the callback, which appends them to `out`, so the result is
    // complete however many pieces arrive.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

/// One app entry with its six values in order; the element names are not what the game reads.
std::string app(const std::string& link, const std::string& picture, const std::string& flag,
                const std::string& rate = "12", const std::string& text = "Enjoying the ride?",
                const std::string& sixth = "3") {
    // The values go in unescaped, so a caller must not pass `&` or `<` in them, or the catalogue
    // stops being well-formed.
    return "<app>\n  <link>" + link + "</link>\n  <icon>" + picture + "</icon>\n  <show>" + flag +
           "</show>\n  <rate>" + rate + "</rate>\n  <ratetext>" + text + "</ratetext>\n  <pages>" + sixth +
           "</pages>\n</app>\n";
}

std::string catalogue(const std::string& apps) {
    return "<?xml version=\"1.0\"?>\n<catalogue>\n<apps>\n" + apps + "</apps>\n</catalogue>\n";
}

constexpr const char* kStoreLink = "https://store.example.com/store/apps/details?id=com.other.game";

/// The shipped start scene fetching from the test's server.
class StartSceneCatalogue : public ::testing::Test {
protected:
    // Loads the start scene against the given address. `tune` runs before the load so that its
    // limits already hold for the scene's first request, and the timer starts after the world is
    // built so that only the scene is measured. The assertion ends this helper, not the calling
    // test.
    void start(const std::string& catalogueUrl, const std::function<void(engine::Http&)>& tune = {}) {
        world_ = std::make_unique<fixtures::GameWorld>(std::filesystem::path{}, false, catalogueUrl);
        if (tune) tune(*engine().find<engine::Http>());
        started_ = std::chrono::steady_clock::now();
        ASSERT_TRUE(engine().loadSceneNow("start"));
    }
    engine::Engine& engine() { return world_->engine(); }
    bool onStart() { return engine().activeScene().name() == "start"; }
    engine::Object* find(std::string_view path) {
        // Looks in whichever scene is active. Once the start scene has moved on, the same path is
        // searched for in the next one.
        return engine().activeScene().findPath("Canvas/" + std::string(path));
    }
    bool panelShown() {
        engine::Object* panel = find("MenuAd");
        // A missing panel counts as not shown, so this can be asked in any scene.
        return panel && panel->activeSelf();
    }
    /// Frames until the scene shows the panel or moves on (at most ~12 s of frames).
    int framesUntilSettled() {
        int frames = 0;
        // Three ways out: the scene moved on, the panel is up, or 720 frames have passed, 12 s at
        // 60 a second. The count does not say which, so callers check onStart() or panelShown()
        // afterwards.
        while (onStart() && !panelShown() && frames < 720) {
            world_->frame();
            ++frames;
        }
        // Frames and wall time are kept apart because the fetches go through a real server: the
        // time they take varies, while the tests put exact bounds on the frames.
        wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        RecordProperty("frames", frames);
        RecordProperty("wallMilliseconds", static_cast<int>(wallSeconds_ * 1000));
        return frames;
    }
    std::vector<PromoApp*> buttons() {
        std::vector<PromoApp*> out;
        // Children without a PromoApp are passed over, and a missing frame gives an empty list.
        // The order is that of the children, which the tests compare with the catalogue.
        if (engine::Object* frame = find("MenuAd/Box/Frame"))
            for (std::size_t i = 0; i < frame->childCount(); ++i)
                if (auto* promo = frame->child(i).getComponent<PromoApp>()) out.push_back(promo);
        return out;
    }

    // Members are destroyed in reverse order, so the world goes first, while the server and the
    // log capture it may still use are alive.
    fixtures::LoopbackHttpServer server_;
    engine::log::Capture log_;
    std::unique_ptr<fixtures::GameWorld> world_;
    std::chrono::steady_clock::time_point started_;
    double wallSeconds_ = 0;
};

TEST_F(StartSceneCatalogue, ShowsAMarkedAppThenClosesOntoTheNextScene) {
    // The rate level is written as " +12 " on purpose: blanks and a plus sign around the digits
    // must still give 12. The sixth value stays text, "7".
    server_.serve("/Apps.xml",
                  {200, catalogue(app(kStoreLink, server_.url("/icon.png"), "1", " +12 ", "Rate us!", "7"))});
    // Width and height differ so that a mix-up of the two would show in the sprite checks.
    server_.serve("/icon.png", {200, png(64, 48), "image/png"});
    start(server_.url("/Apps.xml"));
    framesUntilSettled();
    ASSERT_TRUE(panelShown()) << "the catalogue and the picture each take one frame";
    EXPECT_TRUE(onStart());
    AdManager* ads = AdManager::Instance(engine());
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->Ratelvlnum, 12);
    EXPECT_EQ(ads->Ratetext, "Rate us!");
    EXPECT_EQ(ads->Adsinpagesnum, "7");

    std::vector<PromoApp*> shown = buttons();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(shown[0]->_image);
    ASSERT_TRUE(shown[0]->_image->sprite) << "the picture is the button's sprite";
    EXPECT_EQ(shown[0]->_image->sprite->width(), 64);
    EXPECT_EQ(shown[0]->_image->sprite->height(), 48);
    EXPECT_FALSE(log_.contains("error"));

    // A press opens exactly the entry's first value, and nothing moves on.
    shown[0]->object().getComponent<engine::Button>()->click();
    EXPECT_EQ(engine().find<engine::AddressOpener>()->opened(), std::vector<std::string>{kStoreLink});

    engine::Object* close = find("MenuAd/Box/CloseButton");
    ASSERT_NE(close, nullptr);
    // Brackets the 4 s wait from both sides: hidden at 3.9 s, showing at 4.05 s after the panel
    // appeared.
    world_->run(3.9);
    EXPECT_FALSE(close->activeSelf()) << "the close button waits 4 s";
    world_->run(0.15);
    ASSERT_TRUE(close->activeSelf());
    EXPECT_TRUE(onStart()) << "the panel stays until the player closes it";

    // The click hides the panel at once, but the change of scene needs one more frame.
    close->getComponent<engine::Button>()->click();
    EXPECT_FALSE(panelShown());
    world_->frame();
    EXPECT_EQ(engine().activeScene().name(), engine().sceneSource()->sceneNames().at(1));
}

TEST_F(StartSceneCatalogue, TwoMarkedAppsShowTwoButtonsSideBySide) {
    server_.serve("/Apps.xml",
                  {200, catalogue(app(kStoreLink, server_.url("/a.png"), "1") +
                                  app("market://details?id=com.third.game", server_.url("/b.png"), "1"))});
    server_.serve("/a.png", {200, png(8, 8), "image/png"});
    server_.serve("/b.png", {200, png(8, 8), "image/png"});
    start(server_.url("/Apps.xml"));
    framesUntilSettled();
    // framesUntilSettled stops as soon as the panel is up, so a little more time is given for the
    // second picture and the layout.
    world_->run(0.1);
    std::vector<PromoApp*> shown = buttons();
    ASSERT_EQ(shown.size(), 2u);
    // Buttons keep the order of the catalogue, first entry on the left. The address is stored as
    // written, whether it starts with https or market.
    EXPECT_EQ(shown[0]->_url, kStoreLink);
    EXPECT_EQ(shown[1]->_url, "market://details?id=com.third.game");
    EXPECT_LT(shown[0]->transform().localPosition().x, shown[1]->transform().localPosition().x);
}

TEST_F(StartSceneCatalogue, ShowsAtMostEightAppsAndTheRowFitsTheFrame) {
    std::string apps;
    // Ten marked entries, two more than can be shown, with one picture address between them.
    for (int i = 0; i < 10; ++i) apps += app(kStoreLink, server_.url("/icon.png"), "1");
    server_.serve("/Apps.xml", {200, catalogue(apps)});
    server_.serve("/icon.png", {200, png(4, 4), "image/png"});
    start(server_.url("/Apps.xml"));
    world_->run(0.5);
    EXPECT_EQ(buttons().size(), static_cast<std::size_t>(XMLMenu::kMaxShownApps));
    // One request for the catalogue and one per shown app. Entries are not merged although the
    // address is the same, so with eight shown the server sees 9 requests, not 11.
    EXPECT_EQ(server_.requests().size(), 1u + XMLMenu::kMaxShownApps) << "skipped apps fetch no picture";
    int skipLines = 0;
    for (const auto& line : log_.lines())
        skipLines += line.text.find("the rest are skipped") != std::string::npos;
    // Two apps are left out, yet the log says so once.
    EXPECT_EQ(skipLines, 1);
    const float frameWidth = find("MenuAd/Box/Frame")->getComponent<engine::RectLayout>()->rect().width;
    const auto row = buttons();
    // Distance between the first and last button plus one button's width, taken as 300 units times
    // the scale it was shrunk to. The small allowance in the check is for float rounding.
    const float span = row.back()->transform().localPosition().x -
                       row.front()->transform().localPosition().x +
                       300 * row.front()->transform().localScale().x;
    EXPECT_LE(span, frameWidth + 0.01f) << "the buttons shrink together to fit";
}

/// A catalogue the start scene does not show: it moves on, having stored what it could.
struct MoveOnCase {
    // Doubles as the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<void(fixtures::LoopbackHttpServer&)> serve;
    bool logsError;
    int ratelvlnum;  ///< -1: left as it was (nothing stored)
};

// GoogleTest calls this to print the parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const MoveOnCase& c, std::ostream* os) {
    *os << c.name;
}

class StartSceneMovesOn : public StartSceneCatalogue, public ::testing::WithParamInterface<MoveOnCase> {};

TEST_P(StartSceneMovesOn, WithinAFewFrames) {
    const MoveOnCase& c = GetParam();
    c.serve(server_);
    // The pointer is static and outlasts the world of an earlier test. Clearing it keeps the
    // lookup below from returning a manager that went with that world.
    AdManager::_instance = nullptr;
    start(server_.url("/Apps.xml"), [](engine::Http& http) {
        // A server that never answers gives up after this; the shipped bound is 5 s.
        http.settings().text.totalSeconds = 0.4f;
    });
    AdManager* ads = AdManager::Instance(engine());
    ASSERT_NE(ads, nullptr);
    // A marker set after the load but before the first frame. A catalogue that is accepted
    // overwrites it in a later frame, even with 0, so -1 at the end means that nothing was stored.
    ads->Ratelvlnum = -1;
    const int frames = framesUntilSettled();
    EXPECT_FALSE(onStart()) << c.name;
    // Loose on time, strict on frames: even the server that stays silent for 0.4 s may cost no
    // more than 3 frames.
    EXPECT_LE(frames, 3) << c.name << ": a definite frame, whatever the wall time";
    EXPECT_LT(wallSeconds_, 10) << c.name;
    EXPECT_EQ(log_.contains("error"), c.logsError) << c.name;
    EXPECT_EQ(ads->Ratelvlnum, c.ratelvlnum) << c.name;
}

Route xml(std::string body) {
    return {200, std::move(body)};
}

/// "/Apps.xml" redirects `count` times before the catalogue (one unmarked app, rate level 12).
void redirects(fixtures::LoopbackHttpServer& s, int count) {
    // For a count of 3 the chain is /Apps.xml, /hop1, /hop2, /hop3, with the catalogue on the
    // last. The count must be at least 1, as 0 would leave /Apps.xml without a route.
    for (int i = 0; i < count; ++i)
        s.serve(i == 0 ? "/Apps.xml" : "/hop" + std::to_string(i),
                Route{.status = 302, .location = s.url("/hop" + std::to_string(i + 1))});
    s.serve("/hop" + std::to_string(count), xml(catalogue(app(kStoreLink, "", "0", "12"))));
}

/// A well-formed catalogue with one unmarked app (rate level 12), one byte over the 1 MiB cap.
std::string oversized() {
    // Spaces are put in just before the closing tag, where XML allows them, so size is the only
    // thing wrong with the text. The padding brings it to exactly 1,048,577 bytes. `close` must
    // match the end of what catalogue() writes, or the spaces land elsewhere.
    std::string text = catalogue(app(kStoreLink, "", "0", "12"));
    const std::string close = "</catalogue>\n";
    text.insert(text.size() - close.size(), std::string((1 << 20) + 1 - text.size(), ' '));
    return text;
}

// The last two columns tell three outcomes apart. False with a number: read and stored, but no app
// was marked, since the flag must be exactly "1" and neither "1 " nor "true" will do. True with
// -1: rejected before anything was stored. True with 12: the catalogue was stored and only the
// picture failed.
const MoveOnCase kMoveOnCases[] = {
    {"Flag0StoresTheRateValues",
     [](auto& s) { s.serve("/Apps.xml", xml(catalogue(app(kStoreLink, s.url("/icon.png"), "0", "12")))); },
     false, 12},
    {"FlagOneWithASpace",
     [](auto& s) { s.serve("/Apps.xml", xml(catalogue(app(kStoreLink, s.url("/icon.png"), "1 ")))); }, false,
     12},
    {"FlagTrue",
     [](auto& s) { s.serve("/Apps.xml", xml(catalogue(app(kStoreLink, s.url("/icon.png"), "true")))); },
     false, 12},
    {"RateLevelX12StoresZero",
     [](auto& s) { s.serve("/Apps.xml", xml(catalogue(app(kStoreLink, s.url("/icon.png"), "0", "x12")))); },
     false, 0},
    {"LastEntryDecides",
     [](auto& s) {
         // Both entries store their rate level in turn, so the 9 of the second replaces the 5 of
         // the first.
         s.serve("/Apps.xml", xml(catalogue(app(kStoreLink, "", "0", "5") + app(kStoreLink, "", "0", "9"))));
     },
     false, 9},
    {"Http404", [](auto&) {}, true, -1},
    {"ServerError",
     [](auto& s) {
         s.serve("/Apps.xml", {500, "busy"});
     },
     true, -1},
    {"NeverAnswers", [](auto& s) { s.serve("/Apps.xml", Route{.silent = true}); }, true, -1},
    // Catalogues that would be read, but for their size: nothing of them is stored.
    {"BodyOverTheCap", [](auto& s) { s.serve("/Apps.xml", xml(oversized())); }, true, -1},
    {"UndeclaredBodyOverTheCap",
     [](auto& s) { s.serve("/Apps.xml", Route{.body = oversized(), .undeclaredLength = true}); }, true, -1},
    {"ThreeRedirectsAreFollowed", [](auto& s) { redirects(s, 3); }, false, 12},
    {"FourRedirectsAreTooMany", [](auto& s) { redirects(s, 4); }, true, -1},
    {"MalformedXml", [](auto& s) { s.serve("/Apps.xml", xml("<apps><app><a>1</a>")); }, true, -1},
    {"EntryWithFiveChildren",
     [](auto& s) {
         // Five values where six are needed. The level 12 is in its usual fourth place, yet the
         // marker stays at -1, so a short entry stores nothing.
         s.serve("/Apps.xml", xml("<apps><app><a>l</a><b>p</b><c>1</c><d>12</d><e>t</e></app></apps>"));
     },
     true, -1},
    {"NoEntries", [](auto& s) { s.serve("/Apps.xml", xml("<apps><game/></apps>")); }, true, -1},
    {"PictureNotAnImage",
     [](auto& s) {
         // The catalogue itself is good, so its level 12 is stored before the picture is found to
         // be unusable.
         s.serve("/Apps.xml", xml(catalogue(app(kStoreLink, s.url("/icon.png"), "1"))));
         // The status is 200, so the failure comes from decoding the bytes and not from the fetch.
         s.serve("/icon.png", {200, "<html>not a picture</html>", "text/html"});
     },
     true, 12},
    {"PictureMissing",
     [](auto& s) { s.serve("/Apps.xml", xml(catalogue(app(kStoreLink, s.url("/icon.png"), "1")))); }, true,
     12},
    {"PictureFromAFileAddress",
     [](auto& s) { s.serve("/Apps.xml", xml(catalogue(app(kStoreLink, "file:///etc/passwd", "1")))); }, true,
     12},
};

// Makes one test per row and names it after the row, so a failure can be run again by name.
INSTANTIATE_TEST_SUITE_P(Catalogues, StartSceneMovesOn, ::testing::ValuesIn(kMoveOnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSceneCatalogue, ConnectionRefusedMovesOnWithAnError) {
    // Nothing listens at this address, so the request fails without waiting for a timeout and the
    // scene moves on within two frames.
    start(fixtures::LoopbackHttpServer::refusedUrl("/Apps.xml"));
    EXPECT_LE(framesUntilSettled(), 2);
    EXPECT_FALSE(onStart());
    EXPECT_TRUE(log_.contains("error"));
}

}  // namespace
