// Owning, wearing and buying outfits against the stored settings.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/stored_keys.h"
#include "engine/store/store.h"
#include "garage/wardrobe.h"

namespace {

using game::Garment;
using game::Purchase;

// Runs the wardrobe against a real store in a temporary folder, new for each test and holding 1200
// coins, and checks both its answers and the raw values it leaves behind. Owned items are a string
// per garment with one character per item, where item n is character n counted from 1 and '1'
// means owned. The worn item is a separate number, reported as 0 when nothing valid is chosen.
class WardrobeTest : public ::testing::Test {
protected:
    WardrobeTest() { store->setInt(game::keys::coinsdata, 1200); }

    /// Every key the wardrobe may touch, as stored now.
    std::map<std::string, std::string> stored() const {
        std::map<std::string, std::string> all;
        for (Garment g : game::kGarments)
            for (const std::string& key : {game::Wardrobe::ownedKey(g), game::Wardrobe::wornKey(g)})
                if (store->hasKey(key)) all[key] = store->getString(key, std::to_string(store->getInt(key)));
        all["coins"] = std::to_string(store->getInt(game::keys::coinsdata));
        return all;
    }

    // Declaration order matters: the store opens in the folder and the wardrobe refers to the
    // store, so they are built in this order and destroyed in reverse.
    engine::TemporaryFolder folder{"ridgeline-wardrobe"};
    std::unique_ptr<engine::Store> store = engine::Store::open(folder.path(), engine::Durability::Throwaway);
    game::Wardrobe wardrobe{*store};
};

TEST_F(WardrobeTest, AFreshRiderOwnsTheFirstItemOfEachGarmentAndHasChosenNothing) {
    for (Garment g : game::kGarments) {
        EXPECT_TRUE(wardrobe.owns(g, 1));
        EXPECT_FALSE(wardrobe.owns(g, 2));
        EXPECT_FALSE(wardrobe.owns(g, 0));
        // 0 means no choice was made, which differs from having chosen item 1.
        EXPECT_EQ(wardrobe.worn(g), 0);
        EXPECT_FALSE(wardrobe.wear(g, 2)) << "an item not owned cannot be worn";
    }
    EXPECT_FALSE(store->hasKey(game::keys::selectedhelmetdata));
}

TEST_F(WardrobeTest, BuyingSpendsThePriceOnceAndWearsTheItem) {
    EXPECT_EQ(wardrobe.buy(Garment::Jacket, 4, 500), Purchase::Bought);
    EXPECT_EQ(wardrobe.coins(), 700);
    EXPECT_TRUE(wardrobe.owns(Garment::Jacket, 4));
    EXPECT_FALSE(wardrobe.owns(Garment::Helmet, 4)) << "each garment keeps its own items";
    EXPECT_EQ(wardrobe.worn(Garment::Jacket), 4);
    // Items 1 and 4 are owned; the places between are filled with '0'.
    EXPECT_EQ(store->getString(game::keys::jacketdata), "1001");

    EXPECT_EQ(wardrobe.buy(Garment::Jacket, 4, 500), Purchase::AlreadyOwned);
    EXPECT_EQ(wardrobe.coins(), 700) << "an owned item is never paid for twice";
    EXPECT_TRUE(wardrobe.wear(Garment::Jacket, 1));
    EXPECT_EQ(wardrobe.worn(Garment::Jacket), 1);
    EXPECT_TRUE(wardrobe.wear(Garment::Jacket, 4));
    EXPECT_EQ(wardrobe.coins(), 700);

    // The price equals the 700 coins left, the edge at which a purchase still goes through.
    EXPECT_EQ(wardrobe.buy(Garment::Pant, 2, 700), Purchase::Bought) << "the last coin buys too";
    EXPECT_EQ(wardrobe.coins(), 0);
}

TEST_F(WardrobeTest, ARefusedPurchaseChangesNothingStored) {
    // Leaves 1000 coins, so the price of 1001 below is too high by exactly one.
    wardrobe.buy(Garment::Helmet, 3, 200);
    const auto before = stored();
    const struct {
        Garment garment;
        int item;
        int price;
        Purchase expected;
    } cases[] = {
        {Garment::Helmet, 5, 1001, Purchase::NotEnoughCoins},
        {Garment::Pant, 10, 5000, Purchase::NotEnoughCoins},
        {Garment::Helmet, 3, 0, Purchase::AlreadyOwned},
        {Garment::Jacket, 1, 0, Purchase::AlreadyOwned},
        {Garment::Jacket, 2, -1, Purchase::NotForSale},
        {Garment::Jacket, 0, 0, Purchase::NotForSale},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(game::garmentName(c.garment)) + " " + std::to_string(c.item));
        // Ownership is reported even at price 0, while a negative price or item 0 is not for sale.
        // As no case may change the store, one snapshot serves them all.
        EXPECT_EQ(wardrobe.buy(c.garment, c.item, c.price), c.expected);
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(WardrobeTest, ADamagedStoreKeepsItsOtherFlagsAndWearsNothingItDoesNotOwn) {
    store->setString(game::keys::helmetdata, "0x1");  // short and odd: item 3 owned, item 1 always
    store->setInt(game::keys::selectedhelmetdata, 2);
    store->setString(game::keys::pantdata, "100000000001");  // more items than today's garage
    store->setInt(game::keys::selectedpantdata, 12);
    EXPECT_TRUE(wardrobe.owns(Garment::Helmet, 1));
    EXPECT_TRUE(wardrobe.owns(Garment::Helmet, 3));
    EXPECT_EQ(wardrobe.worn(Garment::Helmet), 0) << "item 2 is not owned";
    // The twelfth character is '1', so the choice stands although the item lies beyond the
    // garage's range.
    EXPECT_EQ(wardrobe.worn(Garment::Pant), 12);

    EXPECT_EQ(wardrobe.buy(Garment::Helmet, 6, 100), Purchase::Bought);
    // "0x1" gains item 1's flag, keeps the odd 'x', and is padded with two zeros before item 6: 1,
    // x, 1, 0, 0, 1.
    EXPECT_EQ(store->getString(game::keys::helmetdata), "1x1001");
    EXPECT_EQ(wardrobe.buy(Garment::Pant, 2, 100), Purchase::Bought);
    // Only the second character changes; the flag of item 12 survives the rewrite.
    EXPECT_EQ(store->getString(game::keys::pantdata), "110000000001");
}

}  // namespace
