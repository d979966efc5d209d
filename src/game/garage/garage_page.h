#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "garage/wardrobe.h"

/// The garage: a page where coins buy outfits (helmets, jackets, trousers) and the player picks
/// what the rider wears. Its buttons (and the keys and pad controls that tap them) browse the
/// garments and their items, buy or wear the item shown, and close the page.
///
/// While the page is open the game holds still: it sets the time scale to 0 and closing puts
/// back the scale it found (the menu's loading bar waits; the pause page is paused already).
/// The worn outfit is kept in the stored settings and is BikeUpgrade's class-wide selection,
/// whose textures the level's bike puts on when it starts; so the choice reaches every later
/// level and outlives the run. The rider in view (the current bike, else the menu's showroom
/// model through the shared rider materials) tries on what the page shows, and wears the worn outfit again
/// once the page closes.
class GaragePage : public engine::Behaviour {
public:
    GaragePage();

    /// The page's objects, shown while it is open.
    engine::Ref<engine::Object> page;
    /// Outfit textures per garment, item 1 first. An item shows and sells only with a texture.
    std::vector<std::shared_ptr<engine::Texture>> helmets, jackets, pants;
    /// Coins per item, item 1 first; an item without a price (or a negative one) is not for sale.
    std::vector<int> helmetPrices = defaultPrices(), jacketPrices = defaultPrices(),
                     pantPrices = defaultPrices();

    engine::Ref<engine::Text> garmentLabel;  ///< "Helmets"
    engine::Ref<engine::Text> itemLabel;     ///< "Helmet 3 of 10"
    engine::Ref<engine::Text> priceLabel;    ///< "1500 coins", "Owned", "Wearing"
    engine::Ref<engine::Text> coinsLabel;    ///< the coin total, a plain number
    engine::Ref<engine::Text> messageLabel;  ///< what the last purchase came to
    engine::Ref<engine::Image> swatch;       ///< shows the item's texture
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::Text> actionLabel;  ///< "Buy for 1500", "Wear", "Wearing"
    /// The riders' shared garment materials, dressed directly while no bike is up (the menu's
    /// showroom model wears them).
    std::shared_ptr<engine::Material> helmetMaterial, jacketMaterial, pantMaterial;

    /// Takes the stored outfit as the class-wide selection (a fresh run starts wearing it).
    void awake() override;
    void onDestroy() override;

    /// Opens the page over `over`, the path of a scene object (the page it was opened from) that
    /// is hidden while the garage is open and shown again when it closes; empty for none.
    void OpenGarage(std::string over);
    void CloseGarage();
    void NextGarment();
    void PrevGarment();
    void NextItem();
    void PrevItem();
    /// Buys the item shown, or wears it when it is owned.
    void BuyOrWear();

    bool isOpen() const { return open_; }
    game::Garment garment() const { return game::kGarments[garment_]; }
    /// The item shown for the current garment, 1-based.
    int shownItem() const { return shown_[garment_]; }

private:
    static std::vector<int> defaultPrices() {
        return {0, 500, 1000, 1500, 2000, 3000, 4000, 5000, 6500, 8000};
    }

    const std::vector<std::shared_ptr<engine::Texture>>& textures(game::Garment garment) const;
    /// The item's price in coins; -1 when it has none.
    int price(game::Garment garment, int item) const;
    int itemCount(game::Garment garment) const;
    std::shared_ptr<engine::Texture> texture(game::Garment garment, int item) const;
    /// The selection that the bike and the menu read, and its texture, set to `item`.
    void takeOn(game::Garment garment, int item) const;
    /// The rider in view in that item.
    void dress(game::Garment garment, int item) const;
    void browse(int step);
    void refresh();
    void click() const;
    game::Wardrobe* wardrobe();

    std::unique_ptr<game::Wardrobe> wardrobe_;
    bool open_ = false;
    engine::Ref<engine::Object> covered_;
    float heldTimeScale_ = 1;
    std::size_t garment_ = 0;
    std::array<int, 3> shown_{1, 1, 1};
};
