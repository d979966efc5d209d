/*
 * Ties the name "GaragePage" and a set of field names to the public members of the garage page, so
 * that scene data can create the page and fill it in.
 */
#include "garage/register_garage.h"

#include "garage/garage_page.h"

namespace game {

void registerGarageComponents(engine::ComponentRegistry& registry) {
    // Each string must match the name used in the scene data, whatever the C++ member is called.
    // Run-time state such as the open flag and the items shown is left out, so it starts from the
    // class defaults.
    registry.add<GaragePage>("GaragePage")
        .field("page", &GaragePage::page)
        .field("helmets", &GaragePage::helmets)
        .field("jackets", &GaragePage::jackets)
        .field("pants", &GaragePage::pants)
        .field("helmetPrices", &GaragePage::helmetPrices)
        .field("jacketPrices", &GaragePage::jacketPrices)
        .field("pantPrices", &GaragePage::pantPrices)
        .field("garmentLabel", &GaragePage::garmentLabel)
        .field("itemLabel", &GaragePage::itemLabel)
        .field("priceLabel", &GaragePage::priceLabel)
        .field("coinsLabel", &GaragePage::coinsLabel)
        .field("messageLabel", &GaragePage::messageLabel)
        .field("swatch", &GaragePage::swatch)
        .field("actionButton", &GaragePage::actionButton)
        .field("actionLabel", &GaragePage::actionLabel)
        .field("helmetMaterial", &GaragePage::helmetMaterial)
        .field("jacketMaterial", &GaragePage::jacketMaterial)
        .field("pantMaterial", &GaragePage::pantMaterial);
}

}  // namespace game
