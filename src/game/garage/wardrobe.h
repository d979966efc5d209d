#pragma once

#include <string>

namespace engine {
class Store;
}

namespace game {

/// The three garments a rider wears, each chosen from its own row of outfit textures.
enum class Garment { Helmet, Jacket, Pant };
inline constexpr Garment kGarments[] = {Garment::Helmet, Garment::Jacket, Garment::Pant};

/// How a purchase ended. Only Bought spends coins.
enum class Purchase { Bought, AlreadyOwned, NotEnoughCoins, NotForSale };

/// The outfits a player owns and wears, as the stored settings keep them, and buying them with
/// coins. Items are 1-based; item 1 of every garment is owned from the start and costs nothing.
/// Reads go to the store each time, so two wardrobes (or the level's coin rewards) never see
/// each other's values go stale.
class Wardrobe {
public:
    explicit Wardrobe(engine::Store& store) : store_(store) {}

    bool owns(Garment garment, int item) const;
    /// The stored worn item; 0 when none is stored or the stored one is not owned (a damaged
    /// store), so the caller keeps what it has.
    int worn(Garment garment) const;
    /// Wears an owned item; false (nothing stored) for one not owned.
    bool wear(Garment garment, int item);
    /// Buys an item for `price` coins and wears it. Refused without a change when the item is
    /// owned already, the price is negative or the coins do not reach.
    Purchase buy(Garment garment, int item, int price);
    int coins() const;

    /// The stored keys of one garment: owned flags, worn item.
    static const std::string& ownedKey(Garment garment);
    static const std::string& wornKey(Garment garment);

private:
    engine::Store& store_;
};

/// "Helmet", "Jacket", "Trousers": one item of the garment, as the player reads it.
const char* garmentName(Garment garment);

}  // namespace game
