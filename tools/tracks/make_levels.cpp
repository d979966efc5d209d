// Writes the level prefabs from the level files: "Levels" (the list of levels) and one prefab per
// level, "Level01" ... The build runs it whenever a level file changes.
//
//   make_levels --levels DIR --out DIR

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/core/scene.h"
#include "tracks/track_builder.h"

namespace {

bool writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (out) return true;
    std::cerr << file.string() << ": cannot be written\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path levelsDir, outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--levels") == 0) {
            levelsDir = argv[i + 1];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            outDir = argv[i + 1];
        }
    }
    if (levelsDir.empty() || outDir.empty() || argc != 5) {
        std::cerr << "usage: make_levels --levels DIR --out DIR\n";
        return 2;
    }
    try {
        std::vector<game::TrackDesign> levels = game::TrackDesign::loadAll(levelsDir);
        // The shipped game registers every type the tracks use.
        game::TrackBuilder builder(game::TrackBuilder::Types{});
        std::filesystem::create_directories(outDir);
        bool ok = writeFile(outDir / "Levels.json", game::TrackBuilder::levelsIndex(levels));
        for (const game::TrackDesign& level : levels)
            ok = writeFile(outDir / (game::TrackBuilder::prefabName(level.level) + ".json"),
                           builder.levelPrefab(level)) &&
                 ok;
        return ok ? 0 : 1;
    } catch (const engine::DataError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
