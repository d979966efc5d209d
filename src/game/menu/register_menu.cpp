/*
 * Ties each of six menu behaviours to a type name, and chosen members to field names through
 * member pointers, so that scene data can fill them. The strings are the link to that data:
 * renaming a member leaves scene files valid, while changing a string cuts off those that use it.
 */
#include "menu/register_menu.h"

#include "menu/bike_upgrade.h"
#include "menu/info_text.h"
#include "menu/menu_page.h"
#include "menu/showroom_bike.h"
#include "menu/sound_manger.h"
#include "menu/tween_objects.h"

namespace game {

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<soundManger>("soundManger")
        .field("mainSource", &soundManger::mainSource)
        .field("btn1source", &soundManger::btn1source)
        .field("extramsource", &soundManger::extramsource)
        .field("starsource", &soundManger::starsource)
        .field("blastsrc", &soundManger::blastsrc)
        .field("menusnd", &soundManger::menusnd)
        .field("playsnd", &soundManger::playsnd)
        .field("lcsnd", &soundManger::lcsnd)
        .field("failsnd", &soundManger::failsnd)
        .field("crsh1", &soundManger::crsh1)
        .field("crash2", &soundManger::crash2)
        .field("btnsnd", &soundManger::btnsnd)
        .field("btnsnd2", &soundManger::btnsnd2)
        .field("finishline", &soundManger::finishline)
        .field("blast", &soundManger::blast)
        .field("starsnd", &soundManger::starsnd);
    // awake() reads both strings, so they must be filled by then. prefab falls back to "Vehicles",
    // while body has no default path.
    registry.add<ShowroomBike>("ShowroomBike")
        .field("prefab", &ShowroomBike::prefab)
        .field("body", &ShowroomBike::body);
    registry.add<BikeUpgrade>("BikeUpgrade")
        .field("bikes", &BikeUpgrade::bikes)
        .field("Bike", &BikeUpgrade::Bike)
        .field("helmets", &BikeUpgrade::helmets)
        .field("jackets", &BikeUpgrade::jackets)
        .field("pants", &BikeUpgrade::pants)
        .field("StartText", &BikeUpgrade::StartText);
    registry.add<MenuPage>("MenuPage")
        .field("loadingtxt", &MenuPage::loadingtxt)
        .field("Loadbar", &MenuPage::Loadbar);
    // _delay stays at 0.5 s unless a scene sets it.
    registry.add<TweenObjects>("TweenObjects")
        .field("scalObjs", &TweenObjects::scalObjs)
        .field("valueObjs", &TweenObjects::valueObjs)
        .field("DownObjs", &TweenObjects::DownObjs)
        .field("_delay", &TweenObjects::_delay);
    // Takes no fields: its position is recorded from the object itself on the first enable.
    registry.add<InfoText>("InfoText");
}

}  // namespace game
