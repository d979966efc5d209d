// Finds an input script that completes a level, by riding it headless with the game itself:
// the script is grown one segment at a time, keeping the choice that got the bike furthest along
// without failing, until a ride completes. Near an electric gate or a lift the bike is brought to
// rest on the gate's floor switch or on the lift's platform and held there until it can ride on.
// Prints, per level, how many rides the search took (the level's "attempts").
//
//   replay_finder --app PATH/ridgeline [--content DIR] [--segment SECONDS] [--limit SECONDS] LEVEL...
//
// Writes content/levels/inputs/levelNN.txt for each level it solves; prints what it tried.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/store/store.h"
#include "run_command.h"
#include "tracks/track_design.h"

namespace {

struct Options {
    std::filesystem::path app;
    std::filesystem::path content = RIDGELINE_CONTENT_DIR;
    double segment = 1.0;  // seconds of game time per choice
    double limit = 120;    // longest ride tried
    std::vector<int> levels;
};

/// Rides made so far, for the attempts figure.
std::atomic<long> rideCount{0};

/// What one headless ride reported.
struct Ride {
    std::string outcome;  // "complete", "fail", "riding", or "" when the run broke
    bool failed() const { return outcome == "fail"; }
    double x = 0;
    bool hasX = false;
};

// Held buttons per segment; the order is the order choices are preferred in on a tie.
const std::vector<std::string> kChoices = {"gas", "gas+right", "gas+left", "none", "brake", "right", "left"};

// Stopping on a floor switch: the bike is steered in short steps. Each choice is judged by where
// the bike is when it then brakes for a while (the best of a few braking times) and coasts on, and
// again a second later, so a bike still rolling scores worse than one resting on the pad.
const std::vector<std::string> kHoldChoices = {"none", "brake", "gas"};
constexpr double kHoldStep = 0.1;     // seconds of game time per choice
constexpr double kLongestHold = 1.6;  // seconds a choice may last while the bike stands still
constexpr double kOnPoint = 1;        // this near a rest point (on average) the bike stands on it
constexpr double kCoast = 1.0;        // seconds of coasting after a choice before judging it
const std::vector<double> kBrakeTimes = {0, 0.3, 0.6};  // seconds of brake tried after a choice

constexpr double kHoldLimit = 40;   // longest time spent reaching and holding one switch
constexpr double kReleaseRide = 3;  // seconds of gas that must carry the bike past a switched-off gate

/// Buttons held from a time on, seconds of game time from the level start.
struct Step {
    double at = 0;
    std::string buttons;
};
using Script = std::vector<Step>;

std::string scriptText(const Script& steps) {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0 && steps[i].buttons == steps[i - 1].buttons) continue;
        char line[64];
        std::snprintf(line, sizeof line, "%.2f %s\n", steps[i].at, steps[i].buttons.c_str());
        text += line;
    }
    return text;
}

Script extended(Script steps, std::initializer_list<Step> more) {
    steps.insert(steps.end(), more);
    return steps;
}

Ride ride(const Options& o, int level, const std::string& script, double seconds) {
    const engine::TemporaryFolder folder("replay-finder");
    const std::filesystem::path file = folder.path() / "inputs.txt";
    std::ofstream(file) << script;
    std::string command = o.app.string() + " --headless --level " + std::to_string(level) + " --inputs " +
                          file.string() + " --seconds " + std::to_string(seconds) + " 2>/dev/null";
    Ride result;
    ++rideCount;
    const std::string out = fixtures::runCommand(command).lastLine();  // the report is the last line
    auto report = nlohmann::json::parse(out, nullptr, false);
    if (!report.is_object()) return result;
    result.outcome = report.value("outcome", "");
    if (report.contains("x") && report["x"].is_number()) {
        result.x = report["x"].get<double>();
        result.hasX = true;
    }
    return result;
}

/// Rides every script at once, each for its own number of seconds.
std::vector<Ride> rideAll(const Options& o, int level, const std::vector<std::pair<Script, double>>& trials) {
    std::vector<std::future<Ride>> runs;
    for (std::size_t i = 0; i < trials.size(); ++i)
        runs.push_back(std::async(std::launch::async, ride, std::cref(o), level, scriptText(trials[i].first),
                                  trials[i].second));
    std::vector<Ride> rides;
    for (auto& run : runs) rides.push_back(run.get());
    return rides;
}

bool reportsPosition(const std::vector<Ride>& rides, int level) {
    for (const Ride& r : rides)
        if (!r.hasX && r.outcome != "complete") {
            std::cerr << "level " << level
                      << ": the ride reports no bike position; is the bike in the scene?\n";
            return false;
        }
    return true;
}

/// Progress toward the finish: distance along the ride, a failure far behind anything alive.
double score(const Ride& r, int direction) {
    if (r.outcome == "complete") return 1e9;
    double along = r.x * direction;
    return r.failed() ? along - 1e6 : along;
}

/// A place the bike must come to rest on before it can ride on: an electric gate's floor switch,
/// or a lift's platform (it rises only under a standing bike). Distances along the ride.
struct RestPoint {
    double at = 0;    // where the bike should rest
    double past = 0;  // riding on is proven by getting 2 beyond this
    const char* what = "";
};

std::vector<RestPoint> restPoints(const game::TrackDesign& design) {
    std::vector<RestPoint> points;
    for (const game::TrackProp& p : design.props)
        if (p.kind == game::TrackProp::Kind::Electric) points.push_back({p.switchAt, p.at, "gate"});
    for (const game::LeverProp& p : design.levers)
        if (p.kind == game::LeverProp::Kind::Lift) points.push_back({p.at, p.at + p.width / 2, "lift"});
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    return points;
}

constexpr double kApproach = 20;    // distance before a rest point where holding it begins
constexpr int kMaxBacktracks = 40;  // segments tried again after a dead end, per level
constexpr int kStallSegments = 5;   // segments without progress that count as a dead end

/// Rides to a rest point and rests on it until the bike can ride on past it, appending the steps
/// to `steps` from `time` on; false when the bike never gets past. Once the bike stands on the
/// point its choices are tried without the braking that stops a moving bike, and while nothing
/// needs doing each step lasts twice as long as the one before: waiting, easy for a rider, costs
/// the search a few choices however long the wait, not a full set of rides every kHoldStep.
bool holdRest(const Options& o, int level, const game::TrackDesign& design, const RestPoint& rest,
              Script& steps, double& time) {
    const double end = time + kHoldLimit;
    bool onPoint = false;  // after the last choice; a bike standing on the point needs no braking
    for (double step = kHoldStep; time < end;) {
        std::vector<std::pair<Script, double>> trials;
        trials.push_back({extended(steps, {{time, "gas"}}), time + kReleaseRide});
        const std::size_t brakeTimes = onPoint ? 1 : kBrakeTimes.size();
        for (const std::string& c : kHoldChoices)
            for (double brake : std::vector(kBrakeTimes.begin(), kBrakeTimes.begin() + brakeTimes)) {
                const double coast = time + step + brake;
                Script trial = extended(steps, {{time, c}});
                if (brake > 0) trial.push_back({time + step, "brake"});
                trial.push_back({coast, "none"});
                trials.push_back({trial, coast + kCoast});
                trials.push_back({std::move(trial), coast + 2 * kCoast});
            }
        std::vector<Ride> rides = rideAll(o, level, trials);
        if (!reportsPosition(rides, level)) return false;
        const Ride& release = rides[0];
        if (!release.failed() && release.x * design.direction > rest.past + 2) {
            std::cout << "level " << level << ": past the " << rest.what << " at " << rest.past << " after "
                      << time << " s\n";
            return true;
        }
        std::size_t best = 0;
        double bestOff = 1e18;
        for (std::size_t t = 1; t + 1 < rides.size(); t += 2) {
            double off = 0;
            for (const Ride* r : {&rides[t], &rides[t + 1]})
                off += std::abs(r->x * design.direction - rest.at) + (r->failed() ? 1000 : 0);
            if (off < bestOff) bestOff = off, best = (t - 1) / (2 * brakeTimes);
        }
        steps.push_back({time, kHoldChoices[best]});
        std::cout << "level " << level << " at " << time << " s: " << kHoldChoices[best] << " (" << bestOff
                  << " off the " << rest.what << ")\n";
        time += step;
        onPoint = bestOff < 2 * kOnPoint;
        step = onPoint && kHoldChoices[best] == "none" ? std::min(2 * step, kLongestHold) : kHoldStep;
    }
    std::cout << "level " << level << ": could not rest at the " << rest.what << " at " << rest.at << "\n";
    return false;
}

bool solve(const Options& o, int level) {
    game::TrackDesign design =
        game::TrackDesign::load(game::TrackDesign::fileOf(o.content / "levels", level));
    const long ridesBefore = rideCount;
    Script steps;
    double time = 0;
    const std::vector<RestPoint> rests = restPoints(design);
    std::size_t nextRest = 0;
    // The choices still worth trying at each segment since the last hold, best first: when every
    // choice of a segment fails, the search goes back to the latest segment with one left.
    struct Open {
        std::size_t step;
        std::vector<std::size_t> others;
    };
    std::vector<Open> open;
    int backtracks = 0;
    int stalled = 0;
    double furthest = -1e18;
    while (time < o.limit) {
        if (nextRest < rests.size()) {
            // Where the script so far has brought the bike decides whether to start holding.
            const Ride here =
                ride(o, level, scriptText(extended(steps, {{time, "none"}})), std::max(time, 0.02));
            if (here.x * design.direction > rests[nextRest].at - kApproach) {
                if (!holdRest(o, level, design, rests[nextRest], steps, time)) return false;
                ++nextRest;
                open.clear();
                continue;
            }
        }
        std::vector<std::pair<Script, double>> trials;
        // Ride on with gas a little past the segment, so a choice that sets up a crash shows it.
        for (const std::string& c : kChoices)
            trials.push_back({extended(steps, {{time, c}, {time + o.segment, "gas"}}), time + 3 * o.segment});
        std::vector<Ride> rides = rideAll(o, level, trials);
        if (!reportsPosition(rides, level)) return false;
        std::vector<double> scores;
        for (const Ride& r : rides) scores.push_back(score(r, design.direction));
        std::vector<std::size_t> ranked(rides.size());
        for (std::size_t c = 0; c < ranked.size(); ++c) ranked[c] = c;
        std::stable_sort(ranked.begin(), ranked.end(), [&](auto a, auto b) { return scores[a] > scores[b]; });
        const std::size_t best = ranked[0];
        const double bestScore = scores[best];
        if (!rides[best].failed() && bestScore > furthest + 0.5) {
            furthest = bestScore;
            stalled = 0;
        } else {
            ++stalled;
        }
        if ((rides[best].failed() || stalled >= kStallSegments) && backtracks < kMaxBacktracks) {
            stalled = 0;
            while (!open.empty() && open.back().others.empty()) {
                steps.resize(open.back().step);
                time -= o.segment;
                open.pop_back();
            }
            if (open.empty()) {
                std::cout << "level " << level << ": every way on from here fails\n";
                return false;
            }
            Open& back = open.back();
            steps.resize(back.step + 1);
            steps[back.step].buttons = kChoices[back.others.front()];
            back.others.erase(back.others.begin());
            ++backtracks;
            std::cout << "level " << level << ": dead end, back to " << steps[back.step].at
                      << " s: " << steps[back.step].buttons << "\n";
            continue;
        }
        Open here{steps.size(), {}};
        for (std::size_t k = 1; k < ranked.size(); ++k)
            if (!rides[ranked[k]].failed()) here.others.push_back(ranked[k]);
        open.push_back(std::move(here));
        steps.push_back({time, kChoices[best]});
        time += o.segment;
        std::cout << "level " << level << " at " << time << " s: " << kChoices[best] << " (" << bestScore
                  << ")\n";
        if (bestScore >= 1e9) {
            Script final = extended(steps, {{time, "gas"}});
            std::string text = "# found by replay_finder\n" + scriptText(final);
            Ride check = ride(o, level, text, o.limit);
            if (check.outcome != "complete") continue;  // the ride must also complete run to the full limit
            std::filesystem::path out = o.content / "levels" / "inputs";
            std::filesystem::create_directories(out);
            char name[32];
            std::snprintf(name, sizeof name, "level%02d.txt", level);
            std::ofstream(out / name) << text;
            std::cout << "level " << level << ": complete, wrote " << (out / name).string() << " after "
                      << rideCount - ridesBefore << " rides\n";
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
    std::cout << std::unitbuf;  // progress shows as it happens when the output is a file
    int unsolved = 0;
    try {
        for (int level : o.levels) unsolved += !solve(o, level);
    } catch (const engine::DataError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return unsolved == 0 ? 0 : 1;
}
