// The complete, final and fail pages of the level controller.

#include <string>

#include "core/stored_keys.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "level/level_handler.h"
#include "menu/sound_manger.h"
#include "services/ad_manager.h"
#include "services/rate_pop_handler.h"

namespace {
constexpr int kLastLevel = 50;
constexpr int kLevelCoins = 500;
/// The fail page's child that covers an end page shown before it.
constexpr const char* kPageCover = "Cover";

using engine::Ease;

engine::Object* item(const std::vector<engine::Ref<engine::Object>>& items, std::size_t index) {
    return index < items.size() ? items[index].get() : nullptr;
}
void activate(engine::Object* object) {
    if (object) object->setActive(true);
}
}  // namespace

void LevelHandler::unlockNext() {
    engine::Store& s = store();
    if (s.getInt(game::keys::leveldata) >= lvlNum) s.setInt(game::keys::leveldata, lvlNum + 1);
}

void LevelHandler::showLC() {
    if (lvlNum == kLastLevel) {
        activate(finalpage.get());
    } else {
        activate(LCobj.get());
        invoke("callratepopup", 1);
    }
    engine::Store& s = store();
    tcoins = s.getInt(game::keys::coinsdata) + kLevelCoins;
    s.setInt(game::keys::coinsdata, tcoins);
    if (LcCoinsTxt) LcCoinsTxt->text = std::to_string(tcoins);
    if (Lcstagestxt) Lcstagestxt->text = "STAGES " + std::to_string(lvlNum) + "/50";
    unlockNext();

    // The page's rows slide in from alternate sides, then its two round buttons pop up.
    struct Entrance {
        std::size_t index;
        bool scale;
        float x;
        float delay;
    };
    constexpr Entrance kEntrances[] = {{0, false, -800, 0.1f}, {1, false, 800, 0.2f}, {2, false, -800, 0.1f},
                                       {3, false, 800, 0.2f},  {4, true, 0, 1.8f},    {9, true, 0, 2.0f}};
    engine::Tweens& t = tweens();
    for (const Entrance& e : kEntrances) {
        engine::Object* o = item(lcbtn, e.index);
        if (!o) continue;
        engine::TweenRequest r =
            e.scale ? engine::scaleFrom(*o, {.x = 0, .y = 0}) : engine::moveFrom(*o, {.x = e.x});
        t.start(r.inLocalSpace().withEase(Ease::OutCubic).withTime(0.5f).withDelay(e.delay));
    }
    startRoutine(showstars());
}

engine::Routine LevelHandler::showstars() {
    soundManger* sound = nullptr;
    auto popIn = [this](engine::Object* o) {
        if (o)
            tweens().start(engine::scaleFrom(*o, {.x = 0, .y = 0})
                               .inLocalSpace()
                               .withEase(Ease::OutBounce)
                               .withTime(0.5f));
    };
    for (std::size_t i = 0; i < 3; ++i) {
        if (engine::Object* star = item(Star_obj, i)) {
            star->setActive(true);
            tweens().start(engine::scaleFrom(*star, {.x = 5, .y = 5})
                               .inLocalSpace()
                               .withEase(Ease::OutBounce)
                               .withTime(0.4f));
            if (engine::Object* holder = star->parent())
                tweens().start(engine::rotateFrom(*holder, {.z = 200})
                                   .inLocalSpace()
                                   .withEase(Ease::Linear)
                                   .withTime(0.2f));
        }
        sound = soundManger::mee.get();
        if (sound && i < sound->starsnd.size()) sound->effectSound(sound->starsnd[i], sound->starsource);
        co_await wait(0.3f);
        activate(item(Star_particles, i));
        co_await wait(0.2f);
    }
    co_await wait(0.35f);
    sound = soundManger::mee.get();
    if (sound) sound->blastSound(sound->blast, sound->blastsrc);
    activate(LcParticlesObj.get());
    co_await wait(0.1f);
    // A glow grows with the button in front of it: shown at full size at once, it was a slab
    // round the small button.
    const auto popInGlowing = [&](std::size_t glow) {
        activate(item(lcbtn, glow));
        popIn(item(lcbtn, glow));
        popIn(item(lcbtn, glow + 1));
    };
    popInGlowing(5);
    co_await wait(0.3f);
    popInGlowing(7);
}

void LevelHandler::callratepopup() {
    AdManager* ads = AdManager::Instance(engine());
    if (!ads || lvlNum != ads->Ratelvlnum || store().getString(game::keys::IsRated, "false") != "false")
        return;
    activate(ads->Ratepopup.get());
    if (RatePopHandler* popup = RatePopHandler::instance.get()) popup->Open();
}

void LevelHandler::failpage() {
    // A crash just after the finish brings this page up over the complete (or final) page, which
    // stays up: the page's opaque cover hides that one and takes its presses, so one page reads.
    const auto shown = [](const engine::Ref<engine::Object>& page) {
        return page && page->activeInHierarchy();
    };
    if (engine::Object* cover = Lfobj ? Lfobj->findChild(kPageCover) : nullptr)
        cover->setActive(shown(LCobj) || shown(finalpage));
    struct Entrance {
        std::size_t index;
        bool scale;
        float x;
        float time;
        float delay;
    };
    // The rows slide back from the sides; the buttons grow to full size one after another.
    constexpr Entrance kEntrances[] = {{0, false, 800, 0.5f, 0.1f},  {1, false, 800, 0.3f, 0.1f},
                                       {2, false, -800, 0.3f, 0.2f}, {3, true, 0, 0.3f, 0.4f},
                                       {4, true, 0, 0.3f, 0.6f},     {5, true, 0, 0.3f, 0.9f}};
    engine::Tweens& t = tweens();
    for (const Entrance& e : kEntrances) {
        engine::Object* o = item(lfbtn, e.index);
        if (!o) continue;
        engine::TweenRequest r =
            e.scale ? engine::scaleTo(*o, {.x = 1, .y = 1}) : engine::moveFrom(*o, {.x = e.x});
        t.start(r.inLocalSpace().withEase(Ease::OutBack).withTime(e.time).withDelay(e.delay));
    }
}
