// Finds an input script that completes a level, by riding it headless with the game itself:
// the script is grown one segment at a time, keeping the choice that got the bike furthest along
// without failing, until a ride completes.
//
//   replay_finder --app PATH/ridgeline [--content DIR] [--segment SECONDS] [--limit SECONDS] LEVEL...
//
// Writes content/levels/inputs/levelNN.txt for each level it solves; prints what it tried.

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "objects/track_design.h"

namespace {

struct Options {
    std::filesystem::path app;
    std::filesystem::path content = RIDGELINE_CONTENT_DIR;
    double segment = 1.0;  // seconds of game time per choice
    double limit = 120;    // longest ride tried
    std::vector<int> levels;
};

/// What one headless ride reported.
struct Ride {
    std::string outcome;  // "complete", "failed", "riding", or "" when the run broke
    double x = 0;
    bool hasX = false;
};

// Held buttons per segment; the order is the order choices are preferred in on a tie.
const std::vector<std::string> kChoices = {"gas", "gas+right", "gas+left", "none", "brake", "right", "left"};

std::string scriptText(const std::vector<std::string>& steps, double segment) {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0 && steps[i] == steps[i - 1]) continue;
        char line[64];
        std::snprintf(line, sizeof line, "%.2f %s\n", static_cast<double>(i) * segment, steps[i].c_str());
        text += line;
    }
    return text;
}

Ride ride(const Options& o, int level, const std::string& script, double seconds, int job) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("replay_finder_" + std::to_string(level) + "_" + std::to_string(job) + ".txt");
    std::ofstream(file) << script;
    std::string command = o.app.string() + " --headless --level " + std::to_string(level) + " --inputs " +
                          file.string() + " --seconds " + std::to_string(seconds) + " 2>/dev/null";
    Ride result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out = buffer;  // the report is the last line
    pclose(pipe);
    std::filesystem::remove(file);
    auto report = nlohmann::json::parse(out, nullptr, false);
    if (!report.is_object()) return result;
    result.outcome = report.value("outcome", "");
    if (report.contains("x") && report["x"].is_number()) {
        result.x = report["x"].get<double>();
        result.hasX = true;
    }
    return result;
}

/// Progress toward the finish: distance along the ride, a failure far behind anything alive.
double score(const Ride& r, int direction) {
    if (r.outcome == "complete") return 1e9;
    double along = r.x * direction;
    return r.outcome == "failed" ? along - 1e6 : along;
}

bool solve(const Options& o, int level) {
    game::TrackDesign design =
        game::TrackDesign::load(game::TrackDesign::fileOf(o.content / "levels", level));
    std::vector<std::string> steps;
    const int segments = static_cast<int>(o.limit / o.segment);
    for (int k = 0; k < segments; ++k) {
        std::vector<std::future<Ride>> runs;
        for (std::size_t c = 0; c < kChoices.size(); ++c) {
            std::vector<std::string> trial = steps;
            trial.push_back(kChoices[c]);
            // Ride on with gas a little past the segment, so a choice that sets up a crash shows it.
            trial.push_back("gas");
            std::string text = scriptText(trial, o.segment);
            double seconds = (k + 3) * o.segment;
            runs.push_back(std::async(std::launch::async, ride, std::cref(o), level, text, seconds,
                                      static_cast<int>(c)));
        }
        std::size_t best = 0;
        double bestScore = -1e18;
        for (std::size_t c = 0; c < runs.size(); ++c) {
            Ride r = runs[c].get();
            if (!r.hasX && r.outcome != "complete") {
                std::cerr << "level " << level
                          << ": the ride reports no bike position; is the bike in the scene?\n";
                return false;
            }
            double s = score(r, design.direction);
            if (s > bestScore) bestScore = s, best = c;
        }
        steps.push_back(kChoices[best]);
        std::cout << "level " << level << " segment " << k << ": " << kChoices[best] << " (" << bestScore
                  << ")\n";
        if (bestScore >= 1e9) {
            std::vector<std::string> final = steps;
            final.push_back("gas");
            std::string text = "# found by replay_finder\n" + scriptText(final, o.segment);
            Ride check = ride(o, level, text, o.limit, 99);
            if (check.outcome != "complete") continue;  // the ride must also complete run to the full limit
            std::filesystem::path out = o.content / "levels" / "inputs";
            std::filesystem::create_directories(out);
            char name[32];
            std::snprintf(name, sizeof name, "level%02d.txt", level);
            std::ofstream(out / name) << text;
            std::cout << "level " << level << ": complete, wrote " << (out / name).string() << "\n";
            return true;
        }
    }
    std::cout << "level " << level << ": no script found within " << o.limit << " s\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--app" && more)
            o.app = argv[++i];
        else if (a == "--content" && more)
            o.content = argv[++i];
        else if (a == "--segment" && more)
            o.segment = std::stod(argv[++i]);
        else if (a == "--limit" && more)
            o.limit = std::stod(argv[++i]);
        else if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0])))
            o.levels.push_back(std::stoi(a));
        else {
            std::cerr
                << "usage: replay_finder --app PATH [--content DIR] [--segment S] [--limit S] LEVEL...\n";
            return 2;
        }
    }
    if (o.app.empty() || o.levels.empty() || o.segment <= 0) {
        std::cerr << "usage: replay_finder --app PATH [--content DIR] [--segment S] [--limit S] LEVEL...\n";
        return 2;
    }
    int unsolved = 0;
    try {
        for (int level : o.levels) unsolved += !solve(o, level);
    } catch (const engine::DataError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return unsolved == 0 ? 0 : 1;
}
