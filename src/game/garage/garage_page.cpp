/*
 * Runs the garage page, where the player browses helmets, jackets and trousers, tries them on and
 * buys or wears them. Three states are kept apart: shown_ holds the item on show per garment, the
 * static Outfit fields hold the selection, and the Wardrobe holds what is stored as owned and
 * worn. Browsing changes only the first and the drawn rider; BuyOrWear changes the other two.
 * Opening hides the covered object and stops game time, and closing undoes both and draws the
 * selection again. Item numbers start at 1 throughout.
 */
#include "garage/garage_page.h"

#include <string>

#include "bike/rbike.h"
#include "core/shared_instances.h"
#include "engine/store/store.h"
#include "menu/sound_manger.h"

namespace {

using game::Garment;
using Outfit = game::BikeUpgradeShared;

// Index into the tables below and in the page, which all list helmet, jacket, trousers; they must
// keep the order of Garment's values.
std::size_t at(Garment garment) {
    return static_cast<std::size_t>(garment);
}

// Returns a reference to the static field itself, so assigning to the result changes the
// selection.
int& selection(Garment garment) {
    int* const chosen[] = {&Outfit::current_helmet, &Outfit::current_jacket, &Outfit::current_pant};
    return *chosen[at(garment)];
}

// These fields are static, so the chosen picture outlives the page that set it.
std::shared_ptr<engine::Texture>& handedOver(Garment garment) {
    std::shared_ptr<engine::Texture>* const chosen[] = {&Outfit::chosenHelmet, &Outfit::chosenJacket,
                                                        &Outfit::chosenPant};
    return *chosen[at(garment)];
}

const char* pluralName(Garment garment) {
    const char* const names[] = {"Helmets", "Jackets", "Trousers"};
    return names[at(garment)];
}

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

GaragePage::GaragePage() {
    operation("OpenGarage", &GaragePage::OpenGarage);
    operation("CloseGarage", &GaragePage::CloseGarage);
    operation("NextGarment", &GaragePage::NextGarment);
    operation("PrevGarment", &GaragePage::PrevGarment);
    operation("NextItem", &GaragePage::NextItem);
    operation("PrevItem", &GaragePage::PrevItem);
    operation("BuyOrWear", &GaragePage::BuyOrWear);
}

// Created on first use and kept. While the engine has no Store this returns null and tries again
// at the next call, so each caller checks the result.
game::Wardrobe* GaragePage::wardrobe() {
    if (!wardrobe_)
        if (auto* store = engine().find<engine::Store>())
            wardrobe_ = std::make_unique<game::Wardrobe>(*store);
    return wardrobe_.get();
}

void GaragePage::awake() {
    game::Wardrobe* stored = wardrobe();
    if (!stored) return;
    // Nothing stored yet leaves the selection as the run has it.
    for (Garment garment : game::kGarments) {
        // The stored number is checked against this page's list, since an item without a picture
        // here could not be shown.
        const int item = stored->worn(garment);
        if (item >= 1 && item <= itemCount(garment)) takeOn(garment, item);
    }
}

void GaragePage::onDestroy() {
    // A scene that goes while the page is open must not leave the next one standing still.
    if (open_) engine().time().setTimeScale(heldTimeScale_);
}

const std::vector<std::shared_ptr<engine::Texture>>& GaragePage::textures(Garment garment) const {
    const std::vector<std::shared_ptr<engine::Texture>>* const lists[] = {&helmets, &jackets, &pants};
    return *lists[at(garment)];
}

// Gives -1 for an item without a price, as the price list may be shorter than the texture list.
// With prices {0, 500}, item 2 costs 500 and item 3 gives -1, while item 1 is for sale at 0.
int GaragePage::price(Garment garment, int item) const {
    const std::vector<int>* const lists[] = {&helmetPrices, &jacketPrices, &pantPrices};
    const std::vector<int>& list = *lists[at(garment)];
    return item >= 1 && static_cast<std::size_t>(item) <= list.size()
               ? list[static_cast<std::size_t>(item - 1)]
               : -1;
}

int GaragePage::itemCount(Garment garment) const {
    return static_cast<int>(textures(garment).size());
}

// Null for a number outside the list; dress(), BuyOrWear() and refresh() use that to tell whether
// an item exists.
std::shared_ptr<engine::Texture> GaragePage::texture(Garment garment, int item) const {
    return item >= 1 && item <= itemCount(garment) ? textures(garment)[static_cast<std::size_t>(item - 1)]
                                                   : nullptr;
}

// Sets number and picture together so that they always name the same item. It draws nothing; that
// is left to dress().
void GaragePage::takeOn(Garment garment, int item) const {
    selection(garment) = item;
    handedOver(garment) = texture(garment, item);
}

// Changes only what is drawn, never the selection, which is what lets browse() try on items not
// yet bought.
void GaragePage::dress(Garment garment, int item) const {
    std::shared_ptr<engine::Texture> picture = texture(garment, item);
    if (!picture) return;
    // With a bike in the scene the rider on it is dressed and the page's own materials stay
    // untouched; without one the picture goes into the material.
    if (RBike* bike = RBike::obj.get()) {
        switch (garment) {
            case Garment::Helmet:
                bike->SetHelmetTexture(picture);
                return;
            case Garment::Jacket:
                bike->SetCharJacketTexture(picture);
                return;
            case Garment::Pant:
                bike->SetCharPantTexture(picture);
                return;
        }
    }
    const std::shared_ptr<engine::Material>* const shared[] = {&helmetMaterial, &jacketMaterial,
                                                               &pantMaterial};
    if (const std::shared_ptr<engine::Material>& material = *shared[at(garment)])
        material->mainTexture = picture;
}

void GaragePage::OpenGarage(std::string over) {
    // A second opening would save the time scale 0 set by the first, and closing would then leave
    // the game stopped.
    if (open_) return;
    open_ = true;
    click();
    covered_ = over.empty() ? nullptr : engine().activeScene().findPath(over);
    // A wrong path is logged, but the page still opens, with nothing hidden.
    if (!over.empty() && !covered_) engine::log::error("GaragePage: no object '" + over + "' to open over");
    if (covered_) covered_->setActive(false);
    heldTimeScale_ = engine().time().timeScale();
    engine().time().setTimeScale(0);
    garment_ = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // Each garment starts at the selected item, or at item 1 when the selection lies outside
        // the list.
        const int worn = selection(game::kGarments[i]);
        shown_[i] = worn >= 1 && worn <= itemCount(game::kGarments[i]) ? worn : 1;
    }
    setText(messageLabel, "");
    if (page) page->setActive(true);
    refresh();
}

void GaragePage::CloseGarage() {
    if (!open_) return;
    open_ = false;
    click();
    // Puts the selection back over items only tried on: with helmet 2 selected and helmet 4 on
    // show, helmet 2 is drawn again.
    for (Garment garment : game::kGarments) dress(garment, selection(garment));
    if (page) page->setActive(false);
    if (covered_) covered_->setActive(true);
    covered_ = nullptr;
    engine().time().setTimeScale(heldTimeScale_);
}

void GaragePage::NextGarment() {
    click();
    garment_ = (garment_ + 1) % shown_.size();
    setText(messageLabel, "");
    refresh();
}

void GaragePage::PrevGarment() {
    click();
    // The index is unsigned, so size - 1 is added instead of taking 1 away: with three garments, 0
    // becomes (0 + 2) % 3 = 2.
    garment_ = (garment_ + shown_.size() - 1) % shown_.size();
    setText(messageLabel, "");
    refresh();
}

void GaragePage::NextItem() {
    browse(1);
}

void GaragePage::PrevItem() {
    browse(-1);
}

void GaragePage::browse(int step) {
    click();
    const int count = itemCount(garment());
    // An empty list would make the remainder below divide by zero.
    if (count < 1) return;
    int& item = shown_[garment_];
    // Wraps at both ends, and adding count keeps the left side from going negative. With 5 items,
    // a step back from 1 gives (0 - 1 + 5) % 5 + 1 = 5, and a step on from 5 gives (4 + 1 + 5) % 5
    // + 1 = 1.
    item = (item - 1 + step + count) % count + 1;
    dress(garment(), item);
    setText(messageLabel, "");
    refresh();
}

void GaragePage::BuyOrWear() {
    click();
    game::Wardrobe* stored = wardrobe();
    const Garment g = garment();
    const int item = shownItem();
    if (!stored || !texture(g, item)) return;
    const std::string name = std::string(game::garmentName(g)) + " " + std::to_string(item);
    // Ownership is asked first, so an item already owned is put on without a purchase.
    if (stored->owns(g, item)) {
        stored->wear(g, item);
        takeOn(g, item);
        setText(messageLabel, "Wearing " + name);
    } else {
        const int cost = price(g, item);
        // Read ahead of the purchase, for the message that tells the player how many coins there
        // were.
        const int before = stored->coins();
        switch (stored->buy(g, item, cost)) {
            case game::Purchase::Bought:
                takeOn(g, item);
                setText(messageLabel, "Bought " + name + " for " + std::to_string(cost) + " coins");
                break;
            case game::Purchase::NotEnoughCoins:
                setText(messageLabel, "Not enough coins\n" + name + " costs " + std::to_string(cost) +
                                          ", you have " + std::to_string(before));
                break;
            case game::Purchase::NotForSale:
            case game::Purchase::AlreadyOwned:
                setText(messageLabel, name + " is not for sale");
                break;
        }
    }
    refresh();
}

// Rebuilds every label from the present state except the message, which the callers set
// themselves. Anything that changes the garment, the item, the coins or the ownership has to call
// it afterwards.
void GaragePage::refresh() {
    game::Wardrobe* stored = wardrobe();
    const Garment g = garment();
    const int item = shownItem();
    const bool owned = stored && stored->owns(g, item);
    // The selection alone is not enough, since it can name an item that the wardrobe does not list
    // as owned.
    const bool worn = owned && selection(g) == item;
    const int cost = price(g, item);
    const bool forSale = cost >= 0 && texture(g, item);

    setText(garmentLabel, pluralName(g));
    setText(itemLabel, std::string(game::garmentName(g)) + " " + std::to_string(item) + " of " +
                           std::to_string(itemCount(g)));
    setText(priceLabel, worn      ? "Wearing"
                        : owned   ? "Owned"
                        : forSale ? std::to_string(cost) + " coins"
                                  : "Not for sale");
    setText(coinsLabel, stored ? std::to_string(stored->coins()) : "");
    setText(actionLabel, worn ? "Wearing" : owned ? "Wear" : "Buy for " + std::to_string(cost));
    // An owned item can be worn even without a price; one being worn leaves nothing to press for.
    if (actionButton) actionButton->interactable = !worn && (owned || forSale);
    if (swatch) swatch->sprite = texture(g, item);
}

void GaragePage::click() const {
    // Without a sound manager the page works silently.
    if (soundManger* sound = soundManger::mee.get()) sound->effectSound(sound->btnsnd, sound->btn1source);
}
