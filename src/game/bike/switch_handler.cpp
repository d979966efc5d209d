/*
 * Counts press reports from the bike and turns every hundredth into one hidden child, a sound and
 * a vibration, until three steps are done.
 */
#include "bike/switch_handler.h"

#include "menu/sound_manger.h"

switchHandler::switchHandler() {
    operation("keepPress", &switchHandler::keepPress);
    operation("LeavePress", &switchHandler::LeavePress);
}

void switchHandler::keepPress() {
    if (switchObj) switchObj->transform().setLocalPosition({0, 0, -0.11f});
    ++numm;
    // Reports 100, 200 and 300 handle children 0, 1 and 2; then currentObjNum is 3 and later
    // reports only move the pad.
    if (numm % 100 != 0 || currentObjNum > 2) return;
    if (TargetObject && currentObjNum < static_cast<int>(TargetObject->childCount()))
        TargetObject->child(currentObjNum).setActive(false);
    ++currentObjNum;
    if (soundManger* sound = soundManger::mee.get()) {
        sound->playSound(sound->btnsnd2, sound->btn1source);
        sound->VibrateNow();
    }
}

void switchHandler::LeavePress() {
    if (switchObj) switchObj->transform().setLocalPosition({0, 0, 0.92f});
}
