// Writes the prefab "Levels" from the level files, or with --check tells whether it is up to date.
//
//   make_levels [--content DIR] [--check]

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/scene.h"
#include "game_world.h"
#include "objects/track_builder.h"

int main(int argc, char** argv) {
    std::filesystem::path content = RIDGELINE_CONTENT_DIR;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::cerr << "usage: make_levels [--content DIR] [--check]\n";
            return 2;
        }
    }
    try {
        fixtures::GameWorld world(content);
        auto types = game::TrackBuilder::Types::registeredIn(world.engine().registry());
        std::string text =
            game::TrackBuilder(types).levelsPrefab(game::TrackDesign::loadAll(content / "levels"));
        std::filesystem::path file = content / "prefabs" / "Levels.json";
        if (check) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) return 0;
            std::cerr << file.string() << " is out of date with the level files\n";
            return 1;
        }
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << file.string() << ": cannot be written\n";
            return 1;
        }
        std::cout << "wrote " << file.string() << "\n";
        return 0;
    } catch (const engine::DataError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
