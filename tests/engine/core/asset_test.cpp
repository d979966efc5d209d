/*
 * Checks that an asset library can list an asset before it exists, runs its maker at the first
 * find, and remembers the result, be it an asset or nothing.
 */
#include "engine/core/asset.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Picture : Asset {
    using Asset::Asset;
};

TEST(AssetLibrary, AnAssetAddedForFirstUseIsMadeOnceWhenFirstFound) {
    AssetLibrary assets;
    int made = 0;
    assets.addOnFirstUse<Picture>("meadow", [&] {
        ++made;
        return std::make_shared<Picture>("meadow");
    });
    assets.add(std::make_shared<Picture>("desert"));
    // Names come sorted, not in the order added, and listing "meadow" does not make it: the count
    // is still 0.
    EXPECT_EQ(assets.names(typeid(Picture)), (std::vector<std::string>{"desert", "meadow"}));
    EXPECT_EQ(made, 0);
    const std::shared_ptr<Picture> first = assets.find<Picture>("meadow");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(assets.find<Picture>("meadow"), first);
    EXPECT_EQ(made, 1);
}

TEST(AssetLibrary, AnAssetThatCannotBeMadeStaysUnknownAndIsNotTriedAgain) {
    AssetLibrary assets;
    int tries = 0;
    assets.addOnFirstUse<Picture>("broken", [&] {
        ++tries;
        return std::shared_ptr<Picture>();
    });
    EXPECT_EQ(assets.find<Picture>("broken"), nullptr);
    EXPECT_EQ(assets.find<Picture>("broken"), nullptr);
    EXPECT_EQ(tries, 1);
    // After the failed try the name is no longer listed either.
    EXPECT_TRUE(assets.names(typeid(Picture)).empty());
}

}  // namespace
}  // namespace engine
