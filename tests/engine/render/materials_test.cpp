/*
 * Reads materials from JSON text into an asset library and checks them by lookup and through scene
 * objects that name them. The good path runs in order: a texture is added, materials that name it
 * are read, then a scene is built whose renderers name the materials. The bad path gives faulty
 * texts to the same reader and checks both the error and that the library holds no material
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"

namespace engine {
namespace {

TEST(Materials, NamedInTheFileAndSharedByTheRenderersThatNameThem) {
    Engine e;
    registerRenderComponents(e.registry());
    // Must come before readMaterials, which looks up "stripes" while reading and rejects a texture
    // name it does not find.
    e.assets().add(Texture::solid("stripes", 2, 2, {1, 1, 1, 1}));
    ASSERT_EQ(readMaterials(e.assets(),
                            R"({"materials": [{"name": "Pressed", "color": [0.2, 0.9, 0.3]},
                                              {"name": "Released", "texture": "stripes"}]})",
                            "materials.json"),
              2);
    auto pressed = e.assets().find<Material>("Pressed");
    auto released = e.assets().find<Material>("Released");
    ASSERT_TRUE(pressed && released);
    // Three numbers in the file leave alpha at 1.
    EXPECT_EQ(pressed->color, (Color{0.2f, 0.9f, 0.3f, 1}));
    // "Released" gives no colour, so it gets opaque white.
    EXPECT_EQ(released->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(released->mainTexture, e.assets().find<Texture>("stripes"));

    Scene& scene = e.newScene("buttons");
    buildFromJson(e,
                  R"({"objects": [
                        {"name": "A", "components": [{"type": "MeshRenderer", "material": "Released"}]},
                        {"name": "B", "components": [{"type": "MeshRenderer", "material": "Released"}]}]})",
                  "buttons.json", scene);
    auto* a = e.findOrNull("A")->getComponent<MeshRenderer>();
    auto* b = e.findOrNull("B")->getComponent<MeshRenderer>();
    EXPECT_EQ(a->material, released);
    EXPECT_EQ(a->material, b->material);
    // Points this renderer at another material; had it copied the colour into the shared one, B
    // would change as well.
    a->setMaterial(pressed);
    EXPECT_EQ(a->material, pressed);
    EXPECT_EQ(b->material, released) << "a swap changes one renderer, not the shared material";

    Scene& bad = e.newScene("bad");
    try {
        buildFromJson(
            e,
            R"({"objects": [{"name": "C", "components": [{"type": "MeshRenderer", "material": "Glow"}]}]})",
            "bad.json", bad);
        // Reached only if the build did not throw, since the throw jumps straight to the handler.
        FAIL() << "an unknown material must not load";
    } catch (const DataError& error) {
        EXPECT_NE(std::string(error.what()).find("unknown Material asset 'Glow'"), std::string::npos)
            << error.what();
    }
}

TEST(Materials, ABadFileNamesTheEntryAndFieldAndAddsNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Indexes in the messages count from 0. The cases with "Ok" and a first "A" put a good entry
    // before the bad one, so a reader that added entries as it went would leave a material behind.
    const Case cases[] = {
        {"{", "m.json: not valid JSON"},
        {R"({"mats": []})", "m.json: must hold {\"materials\": [...]}"},
        {R"({"materials": [{"name": "Ok"}, 3]})", "m.json: materials[1]: must be an object"},
        {R"({"materials": [{"name": ""}]})", "m.json: materials[0].name: must be a name"},
        {R"({"materials": [{"name": "A"}, {"name": "A"}]})", "m.json: materials[1].name: 'A' is named twice"},
        {R"({"materials": [{"name": "A", "color": [1, 2, 0]}]})",
         "m.json: materials[0].color: must be 3 or 4"},
        {R"({"materials": [{"name": "A", "color": "red"}]})", "m.json: materials[0].color: must be 3 or 4"},
        {R"({"materials": [{"name": "A", "texture": "none"}]})",
         "m.json: materials[0].texture: unknown texture 'none'"},
        {R"({"materials": [{"name": "A", "colour": [1, 1, 1]}]})",
         "m.json: materials[0].colour: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new library for each case, so the emptiness check below speaks of this text alone.
        AssetLibrary assets;
        try {
            readMaterials(assets, c.text, "m.json");
            // Unlike FAIL(), this does not return, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& error) {
            // rfind from position 0 can match only at the start, so the message must begin with
            // the expected text but may go on after it.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        EXPECT_TRUE(assets.names(typeid(Material)).empty()) << "nothing is added from a bad file";
    }
}

}  // namespace
}  // namespace engine
