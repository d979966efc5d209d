/*
 * Turns a copied button into a link: Setup stores the address and picture and hooks the button,
 * and each press then opens the address stored at that moment.
 */
#include "services/promo_app.h"

#include "engine/platform/platform.h"
#include "engine/ui/button.h"

PromoApp::PromoApp() {
    operation("OnClick", &PromoApp::OnClick);
}

void PromoApp::Setup(std::shared_ptr<engine::Texture> sprite, std::string url) {
    _url = std::move(url);
    if (_image) _image->sprite = std::move(sprite);
    // A repeated Setup replaces the link and picture but adds no second listener, so one press
    // opens one page.
    if (listening_) return;
    if (auto* button = object().getComponent<engine::Button>()) {
        button->addListener([this] { OnClick(); });
        listening_ = true;
    } else {
        engine::log::error("PromoApp: no button on '" + object().path() + "'");
    }
}

void PromoApp::OnClick() {
    if (auto* opener = engine().find<engine::AddressOpener>())
        opener->open(_url);
    else
        engine::log::error("PromoApp: no address opener; the app's page does not open");
}
