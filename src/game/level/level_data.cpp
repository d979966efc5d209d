/*
 * Applies a level's theme when its root starts, working through the level controller for the
 * colours and picture.
 */
#include "level/level_data.h"

#include "level/level_handler.h"

LevelData::LevelData() = default;

void LevelData::start() {
    // Must precede ChangeFogColor(), which reads the theme back through this field. It is set even
    // when the level has no scenery.
    mee = this;
    if (!EnvironObject) return;
    EnvironObject->setActive(true);
    LevelHandler* handler = LevelHandler::mee.get();
    if (handler) {
        handler->ChangeFogColor();
        if (themeNum >= 0 && themeNum < static_cast<int>(handler->themimage.size()) &&
            handler->themimage[themeNum])
            handler->themimage[themeNum]->setActive(true);
        else
            engine::log::error("LevelData: no theme picture " + std::to_string(themeNum) +
                               " on the level controller");
    }
    if (EnviYpos != -1) {
        engine::Transform& t = EnvironObject->transform();
        engine::Vec3 p = t.localPosition();
        t.setLocalPosition({p.x, static_cast<float>(EnviYpos), p.z});
    }
}
