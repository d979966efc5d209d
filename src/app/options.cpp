/*
 * Turns the argument list into an Options value in one walk from left to right, and holds the
 * usage text. Options are matched by their exact spelling, and those that take a value fetch it
 * through one helper that also moves the walk on. The first bad argument fills `error` and ends
 * the walk with what was read so far, so a caller has to look at `error` before using the result.
 * Rules between options are checked after the walk, which lets the options come in any order.
 */
#include "options.h"

#include <charconv>
#include <cmath>

#include "engine/net/net.h"
#include "game.h"

namespace {
// Longer runs are mistakes (1e308 would never end): a day of game time is the most one may ask.
constexpr double kMaxSeconds = 86400;

// The whole string has to be a number: "1.5s" stops at the s and fails the end check. from_chars
// also reads "inf" and "nan", so isfinite turns them away; the range checks in parse() would let
// nan through, as both comparisons with it are false.
bool toDouble(const std::string& s, double& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}
// Keeps the same whole-string rule for decimal integers. Empty text, a leading plus and a number
// too big for int fail and leave `out` as it was, so callers test the result before they read it.
bool toInt(std::string_view s, int& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}
}  // namespace

const char* Options::usage() {
    return "usage: ridgeline [options]\n"
           "  --help               show this text\n"
           "  --version            print the version and the content and level folders in use\n"
           "  --headless           no window or sound; fixed 1/60 s frames; prints a JSON report\n"
           "  --scene NAME         start in the named scene\n"
           "  --level N            play level N, 1 to 50 (stores it as the level to play)\n"
           "  --inputs FILE        hold the ride's buttons from an input script (a file of at most 1 MiB)\n"
           "  --replay FILE        play a recorded ride (rides/levelNN.txt in the data folder) on its "
           "level;\n"
           "                       progress and best times stay as they were unless --data-dir is given\n"
           "  --pad FILE           with --headless: a virtual game controller holds what a pad script "
           "names:\n"
           "                       lines \"SECONDS CONTROLS\", seconds since the start (pauses included),\n"
           "                       CONTROLS none or a+b+x+y+back+start+up+down+left+right+lb+rb+lt+rt+\n"
           "                       stickleft+stickright+stickup+stickdown joined by +\n"
           "  --seconds S          stop after S seconds, at most 86400 (headless default: 120)\n"
           "  --linger S           run on S game seconds after the level ends (headless default: 2)\n"
           "  --data-dir DIR       where stored settings live (headless default: a fresh temporary folder)\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --overview FILE      with --level: write a PNG of the whole track side-on, props named, and "
           "stop\n"
           "  --size WxH           screen size in pixels (default 1280x720)\n"
           "  --catalogue URL      fetch the promotion catalogue from URL (http or https)\n"
           "  --stats              at exit, print the frame count, median and 99th-percentile frame\n"
           "                       time and the restart times seen (one JSON line)\n";
}

Options Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    error.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--scene --headless" asks for a scene
        // named "--headless". It moves the loop's own `i`, which keeps the value from being read
        // as an option in the next round.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // The walk goes on after this, so a bad argument further along still sets `error`,
            // which main() looks at before `help`.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--scene") {
            if (!value(v)) return o;
            o.scene = v;
        } else if (a == "--seconds") {
            if (!value(v)) return o;
            double s;
            if (!toDouble(v, s) || s < 0 || s > kMaxSeconds)
                return error = "--seconds takes a number of seconds from 0 to 86400, not '" + v + "'", o;
            o.seconds = s;
        } else if (a == "--linger") {
            if (!value(v)) return o;
            double s;
            if (!toDouble(v, s) || s < 0 || s > kMaxSeconds)
                return error = "--linger takes a number of seconds from 0 to 86400, not '" + v + "'", o;
            o.linger = s;
        } else if (a == "--data-dir") {
            if (!value(v)) return o;
            o.dataDir = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return o;
            o.screenshot = v;
        } else if (a == "--catalogue") {
            if (!value(v)) return o;
            if (!engine::Http::fetchable(v))
                return error = "--catalogue takes an http or https address, not '" + v + "'", o;
            o.catalogue = v;
        } else if (a == "--overview") {
            if (!value(v)) return o;
            o.overview = v;
            o.headless = true;  // a picture, not a ride to watch
        } else if (a == "--inputs") {
            if (!value(v)) return o;
            o.inputs = v;
        } else if (a == "--pad") {
            if (!value(v)) return o;
            o.pad = v;
        } else if (a == "--replay") {
            if (!value(v)) return o;
            o.replay = v;
        } else if (a == "--level") {
            if (!value(v)) return o;
            int n;
            if (!toInt(v, n) || n < 1 || n > game::kLevelCount)
                return error = "--level takes a level number from 1 to " + std::to_string(game::kLevelCount) +
                               ", not '" + v + "'",
                       o;
            o.level = n;
        } else if (a == "--size") {
            if (!value(v)) return o;
            // Splits at the first x: "1280x720x2" leaves "720x2" for the height, which toInt
            // refuses, and "x720" leaves an empty width, refused as well.
            auto x = v.find('x');
            int w, h;
            if (x == std::string::npos || !toInt(std::string_view(v).substr(0, x), w) ||
                !toInt(std::string_view(v).substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192)
                return error = "--size takes WIDTHxHEIGHT, such as 1280x720, not '" + v + "'", o;
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option '" + a + "'";
            return o;
        }
    }
    // When more than one of these rules is broken, the last message written stands. --overview has
    // already set `headless` by now, so --pad is accepted beside it.
    if (o.overview && !o.level) error = "--overview needs --level N";
    if (o.pad && !o.headless)
        error = "--pad drives a virtual game controller in a headless run: add --headless";
    if (o.replay && (o.inputs || o.level || o.scene))
        error = "--replay plays its own level and inputs: leave out --inputs, --level and --scene";
    return o;
}
