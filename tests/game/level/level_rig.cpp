/*
 * Builds in code the scene objects that a LevelHandler refers to, so the level tests can run
 * without the real in-game scene. The constructor stores the level, adds the handler and then
 * fills its fields; a test starts the level afterwards and moves time on with runUntil. Every
 * object is made through make, in the scene that is active at that moment. The counts, positions
 * and scales chosen here are the ones the page tests expect.
 */
#include "level_rig.h"

namespace level_test {

// Needs an active scene, so the constructor opens one before its first call. A null parent puts
// the object at the top of the scene.
engine::Object& LevelRig::make(const std::string& name, engine::Object* parent, bool active) {
    engine::Object& o = engine().activeScene().createObject(name, parent);
    if (!active) o.setActive(false);
    return o;
}

engine::Ref<engine::Text> LevelRig::label(const std::string& name, engine::Object* parent) {
    return &make(name, parent).addComponent<engine::Text>();
}

LevelRig::LevelRig(int storedLevel) {
    engine().newScene("level-rig");
    // A negative level stores nothing, which leaves the key absent as on a fresh install.
    if (storedLevel >= 0) store().setInt("leveldata", storedLevel);

    engine::Object& controller = make("Controller", nullptr);
    handler_ = &controller.addComponent<LevelHandler>();
    LevelHandler& h = *handler_;

    engine::Object& levels = make("Levels", nullptr);
    for (int i = 1; i <= 50; ++i) {
        engine::Object& root = make("Level" + std::to_string(i), &levels, false);
        // Each start lies at its own x, 10 times the level number, so level 7 starts at 70 and a
        // position tells which level was used.
        make("Start", &root).transform().setPosition({10.0f * i, 2, 0});
        h.AllLevels.push_back(&root);
    }
    engine::Object& vehicles = make("Vehicles", nullptr);
    for (int i = 1; i <= 13; ++i) {
        engine::Object& bike = make("Bike" + std::to_string(i), &vehicles, false);
        auto& rbike = bike.addComponent<RBike>();
        // The component stays disabled even when the handler switches the bike object on.
        rbike.setEnabled(false);
        h.AllVehicles.push_back(&rbike);
    }
    h.Aivehicle = {&make("Opponent0", &vehicles, false), &make("Opponent1", &vehicles, false)};

    engine::Object& themes = make("Themes", nullptr);
    for (int i = 0; i < 3; ++i) h.themimage.push_back(&make("Theme" + std::to_string(i), &themes, false));
    h.Controls = {&make("Controls0", nullptr), &make("Controls1", nullptr)};
    h.lvlNumtxt = label("LevelLabel", nullptr);
    h.helpObj = &make("Hints", nullptr).addComponent<helpmanager>();

    engine::Object& complete = make("Complete", nullptr, false);
    h.LCobj = &complete;
    h.LcCoinsTxt = label("Coins", &complete);
    h.Lcstagestxt = label("Stages", &complete);
    for (int i = 0; i < 10; ++i) {
        // Items 5 and 7 begin hidden because the complete page switches them on itself, late in
        // its entrance.
        engine::Object& item = make("Item" + std::to_string(i), &complete, i != 5 && i != 7);
        item.transform().setLocalPosition({100, 50.0f * i, 0});
        h.lcbtn.push_back(&item);
    }
    for (int i = 0; i < 3; ++i) {
        // Each star has a holder of its own because the entrance turns the star's parent; a shared
        // one would turn all three together.
        engine::Object& holder = make("Holder" + std::to_string(i), &complete);
        h.Star_obj.push_back(&make("Star", &holder, false));
        h.Star_particles.push_back(&make("Burst" + std::to_string(i), &complete, false));
    }
    h.LcParticlesObj = &make("Confetti", &complete, false);

    engine::Object& fail = make("Fail", nullptr, false);
    h.Lfobj = &fail;
    h.LfCoinsTxt = label("Coins", &fail);
    for (int i = 0; i < 6; ++i) {
        engine::Object& item = make("Item" + std::to_string(i), &fail);
        item.transform().setLocalPosition({20, 40.0f * i, 0});
        // The last three items start at half size, the scale from which the fail page grows them
        // to 1.
        if (i >= 3) item.transform().setLocalScale({0.5f, 0.5f, 1});
        h.lfbtn.push_back(&item);
    }
    h.finalpage = &make("Final", nullptr, false);
    h.SkipObj = &make("Skipping", nullptr, false);

    engine::Object& settings = make("Settings", nullptr);
    h.MusicImage = &make("Music", &settings).addComponent<engine::Image>();
    h.SoundImage = &make("Sound", &settings).addComponent<engine::Image>();
    h.VibrationImage = &make("Vibration", &settings).addComponent<engine::Image>();
    // The order is fixed by index: sound first, then music. The sprites below follow the same
    // rule, off before on.
    h.mtxet = {label("SoundLabel", &settings), label("MusicLabel", &settings)};
    h.MuscSp = {engine::Texture::solid("switch_off", 2, 2, {0.4f, 0.4f, 0.4f, 1}),
                engine::Texture::solid("switch_on", 2, 2, {0.2f, 0.9f, 0.3f, 1})};
    h.watch1btn = &make("Watch1", &complete).addComponent<engine::Button>();
    h.watch2btn = &make("Watch2", &fail).addComponent<engine::Button>();
}

// Stops on the first frame at or past the moment, so it can overshoot by part of a frame, and
// steps nothing if the moment has passed. The 1e-9 keeps rounding from costing an extra frame when
// the time falls a hair short.
void LevelRig::runUntil(double from, double seconds) {
    while (now() + 1e-9 < from + seconds) world.frame();
}

}  // namespace level_test
