/*
 * Keeps each garment's outfits in the store as a string of owned flags and a worn item number,
 * next to one coin total. wear, worn and buy all ask owns first, so a worn number that the flags
 * do not back is neither written by wear nor handed out by worn.
 */
#include "garage/wardrobe.h"

#include "core/stored_keys.h"
#include "engine/store/store.h"

namespace game {

namespace {
constexpr char kOwned = '1';
}  // namespace

const std::string& Wardrobe::ownedKey(Garment garment) {
    // The enum value is the index, so the rows must stay in Garment order here, in wornKey and in
    // garmentName.
    const std::string* const named[] = {&keys::helmetdata, &keys::jacketdata, &keys::pantdata};
    return *named[static_cast<std::size_t>(garment)];
}

const std::string& Wardrobe::wornKey(Garment garment) {
    const std::string* const named[] = {&keys::selectedhelmetdata, &keys::selectedjacketdata,
                                        &keys::selectedpantdata};
    return *named[static_cast<std::size_t>(garment)];
}

const char* garmentName(Garment garment) {
    const char* const names[] = {"Helmet", "Jacket", "Trousers"};
    return names[static_cast<std::size_t>(garment)];
}

bool Wardrobe::owns(Garment garment, int item) const {
    if (item == 1) return true;
    if (item < 1) return false;
    const std::string flags = store_.getString(ownedKey(garment));
    // Character item - 1 is the item's flag: with "101" item 3 is owned and item 2 is not. An item
    // past the end of the string is not owned.
    return static_cast<std::size_t>(item) <= flags.size() &&
           flags[static_cast<std::size_t>(item - 1)] == kOwned;
}

int Wardrobe::worn(Garment garment) const {
    const std::string& key = wornKey(garment);
    if (!store_.hasKey(key)) return 0;
    const int item = store_.getInt(key);
    return owns(garment, item) ? item : 0;
}

bool Wardrobe::wear(Garment garment, int item) {
    if (!owns(garment, item)) return false;
    store_.setInt(wornKey(garment), item);
    return true;
}

Purchase Wardrobe::buy(Garment garment, int item, int price) {
    if (item < 1) return Purchase::NotForSale;
    if (owns(garment, item)) return Purchase::AlreadyOwned;
    if (price < 0) return Purchase::NotForSale;
    // A total equal to the price is enough and leaves 0 coins.
    const int total = coins();
    if (total < price) return Purchase::NotEnoughCoins;
    // The flag is written before the coins are taken, so a game killed between the two writes
    // leaves the player the item rather than coins spent on nothing. Flags of items beyond the
    // garage's own stay as they were.
    std::string flags = store_.getString(ownedKey(garment));
    // Padding keeps the items in between unowned: buying item 4 with "1" stored gives "1000", then
    // "1001".
    if (flags.size() < static_cast<std::size_t>(item)) flags.resize(static_cast<std::size_t>(item), '0');
    flags[0] = kOwned;
    flags[static_cast<std::size_t>(item - 1)] = kOwned;
    store_.setString(ownedKey(garment), flags);
    store_.setInt(keys::coinsdata, total - price);
    store_.setInt(wornKey(garment), item);
    return Purchase::Bought;
}

int Wardrobe::coins() const {
    return store_.getInt(keys::coinsdata);
}

}  // namespace game
