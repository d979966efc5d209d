/*
 * Binds the services behaviours to the type and field names through which scene data reaches them.
 * Each add call names one type, and the field calls chained to it tie a name to a member. The
 * strings are the link to the scene files, so renaming one here without changing the scenes breaks
 * that link, while a C++ member can be renamed freely if its string stays.
 */
#include "services/register_services.h"

#include "services/ad_manager.h"
#include "services/analytics_init.h"
#include "services/dont_destroy_on_load.h"
#include "services/notification_manager.h"
#include "services/promo_app.h"
#include "services/rate_pop_handler.h"
#include "services/show_rewarded_ad_button.h"
#include "services/xml_menu.h"

namespace game {

void registerServiceComponents(engine::ComponentRegistry& registry) {
    // Some of these are only starting values: XMLMenu overwrites Ratelvlnum, Ratetext and
    // Adsinpagesnum from the catalogue, and RatePopHandler replaces Ratepopup when it wakes.
    registry.add<AdManager>("AdManager")
        .field("_testMode", &AdManager::_testMode)
        .field("_networkRewarded", &AdManager::_networkRewarded)
        .field("_testDevice", &AdManager::_testDevice)
        .field("PackageName", &AdManager::PackageName)
        .field("Loadingpopup", &AdManager::Loadingpopup)
        .field("NoInternetpopup", &AdManager::NoInternetpopup)
        .field("Ratelvlnum", &AdManager::Ratelvlnum)
        .field("Ratetext", &AdManager::Ratetext)
        .field("Adsinpagesnum", &AdManager::Adsinpagesnum)
        .field("Ratepopup", &AdManager::Ratepopup);
    registry.add<ShowRewardedAdButton>("ShowRewardedAdButton");
    // The order of FillStars matters, since StarClick fills by index from the front.
    registry.add<RatePopHandler>("RatePopHandler")
        .field("PopUp", &RatePopHandler::PopUp)
        .field("FillStars", &RatePopHandler::FillStars)
        .field("RateBtn", &RatePopHandler::RateBtn)
        .field("ThankYouBtn", &RatePopHandler::ThankYouBtn)
        .field("Desc", &RatePopHandler::Desc);
    registry.add<XMLMenu>("XMLMenu")
        .field("_link", &XMLMenu::_link)
        .field("_promoButton", &XMLMenu::_promoButton)
        .field("_parent", &XMLMenu::_parent)
        .field("_menuadd", &XMLMenu::_menuadd)
        .field("_closemenuadbutton", &XMLMenu::_closemenuadbutton);
    // Each list entry is a record with its own two named fields; its place in the list decides its
    // notification identifier.
    registry.add<NotificationManager>("NotificationManager")
        .field("_gameName", &NotificationManager::_gameName)
        .recordList("_notifications", &NotificationManager::_notifications,
                    engine::RecordFields<Notification>()
                        .field("Message", &Notification::Message)
                        .field("Delay", &Notification::Delay));
    registry.add<AnalyticsInit>("AnalyticsInit");
    registry.add<DontDestroyOnLoad>("DontDestroyOnLoad");
    registry.add<PromoApp>("PromoApp").field("_image", &PromoApp::_image).field("_url", &PromoApp::_url);
}

}  // namespace game
