#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// What the command line asked for.
struct Options {
    bool help = false;
    bool version = false;  ///< --version: print the version and where the content is, and stop
    bool headless = false;
    std::optional<std::string> scene;                 ///< --scene NAME: start here instead of build index 0
    std::optional<double> seconds;                    ///< --seconds S: stop after S seconds of frames
    std::optional<std::filesystem::path> dataDir;     ///< --data-dir DIR: where stored settings live
    std::optional<std::filesystem::path> screenshot;  ///< --screenshot FILE: PNG of the last frame
    std::optional<std::filesystem::path>
        overview;      ///< --overview FILE: PNG of the whole level (with --level)
    int width = 1280;  ///< --size WxH
    int height = 720;
    std::optional<int> level;                     ///< --level N: play level N in the in-game scene
    std::optional<std::filesystem::path> inputs;  ///< --inputs FILE: an input script for the ride
    std::optional<std::filesystem::path> replay;  ///< --replay FILE: a recorded ride to watch
    std::optional<std::filesystem::path> pad;     ///< --pad FILE: a pad script for a virtual controller
    std::optional<double> linger;                 ///< --linger S: game seconds to run on after the level ends
    std::optional<std::string> catalogue;  ///< --catalogue URL: fetch the promotion catalogue from here
    bool stats = false;                    ///< --stats: print frame and restart times at exit

    /// Parses argv; on a bad command line `error` says what is wrong.
    static Options parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};
