/*
 * Turns a recorded ride into text and back, stores it on disk and samples its poses. text() and
 * parse() share the '#' labels below, so a format change has to be made in both. save() writes
 * what text() gives, load() hands the file's bytes to parse(), and poseAt() then relies on the
 * time order that parse() enforces. Any malformed level, time, frame or pose line rejects the
 * whole file rather than giving a partial ride.
 */
#include "level/ride_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// Each label ends in a space, which keeps a longer word with the same beginning from matching.
// Other '#' lines are treated as remarks.
constexpr std::string_view kLevel = "# level ";
constexpr std::string_view kSeconds = "# seconds ";
constexpr std::string_view kPose = "# pose ";
constexpr std::string_view kFrames = "# frames ";
/// A day of frames at 60 a second: more is a broken file, not a ride.
constexpr int kMostFrames = 60 * 60 * 60 * 24;

/// Appends a space and `v` to at most `digits` significant digits, as printf's %g writes it.
void put(std::string& out, double v, int digits) {
    // At nine digits the longest number, such as -1.23456789e-100, takes 16 characters, so
    // to_chars has room and only its end pointer is needed.
    char number[32];
    out += ' ';
    out.append(number,
               std::to_chars(number, number + sizeof number, v, std::chars_format::general, digits).ptr);
}
void writeVec(std::string& out, engine::Vec3 v) {
    for (float f : {v.x, v.y, v.z}) put(out, f, 6);
}
void writeQuat(std::string& out, engine::Quat q) {
    for (float f : {q.x, q.y, q.z, q.w}) put(out, f, 6);
}

bool readVec(std::istream& in, engine::Vec3& v) {
    return static_cast<bool>(in >> v.x >> v.y >> v.z);
}
bool readQuat(std::istream& in, engine::Quat& q) {
    return static_cast<bool>(in >> q.x >> q.y >> q.z >> q.w);
}

bool finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Reads the 22 numbers of a pose line: the time, then position and rotation for body, front wheel
// and back wheel, in the order text() writes them. Gives none if a number is missing.
std::optional<RidePose> readPose(std::string_view rest) {
    std::istringstream in{std::string(rest)};
    RidePose p;
    if (!(in >> p.time) || !std::isfinite(p.time)) return std::nullopt;
    if (!readVec(in, p.bodyPosition) || !readQuat(in, p.bodyRotation) || !readVec(in, p.frontPosition) ||
        !readQuat(in, p.frontRotation) || !readVec(in, p.backPosition) || !readQuat(in, p.backRotation))
        return std::nullopt;
    std::string extra;
    // Anything after the last number means the line is not in this format, so it is refused
    // instead of being cut short.
    if (in >> extra) return std::nullopt;
    if (!finite(p.bodyPosition) || !finite(p.frontPosition) || !finite(p.backPosition)) return std::nullopt;
    return p;
}

/// The shorter way round between two rotations, so a ghost never spins the long way.
engine::Quat blend(engine::Quat a, engine::Quat b, float t) {
    // q and its negation are the same rotation. A negative dot product means the two lie on
    // opposite sides, so flipping b makes the straight mix below take the short arc; normalizing
    // then restores unit length.
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return engine::Quat{engine::lerp(a.x, b.x, t), engine::lerp(a.y, b.y, t), engine::lerp(a.z, b.z, t),
                        engine::lerp(a.w, b.w, t)}
        .normalized();
}

}  // namespace

// Puts the level, time, script lines, frame lengths and poses out in that order. parse() accepts
// the kinds of line in any order, but poses must stay in time order among themselves.
std::string RideFile::text() const {
    // Written at the end of a ride, inside its last frame: plain appends, no stream.
    std::string out;
    out.append(kLevel).append(std::to_string(level)).append("\n");
    // put() writes its own leading space, so the label's last one is cut; the single space left is
    // what parse() matches.
    out.append(kSeconds.substr(0, kSeconds.size() - 1));
    put(out, seconds, 9);
    out += '\n';
    for (const std::string& line : lines) out.append(line).append("\n");
    // Runs of equal frames on one line each: a headless ride is a single line.
    for (std::size_t i = 0; i < frames.size();) {
        // Finds the end of the run of equal lengths starting at i. Lengths 0.25, 0.25, 0.5 become
        // "# frames 0.25 2" and "# frames 0.5 1".
        std::size_t run = i;
        while (run < frames.size() && frames[run] == frames[i]) ++run;
        char line[64];
        // Nine significant digits are enough for a float to read back as exactly the same value,
        // so the frame lengths survive the round trip.
        std::snprintf(line, sizeof line, "%.9g %zu", static_cast<double>(frames[i]), run - i);
        out.append(kFrames).append(line).append("\n");
        i = run;
    }
    for (const RidePose& p : poses) {
        out.append(kPose.substr(0, kPose.size() - 1));
        // Six digits can round two close snapshots to the same time, which is why parse() accepts
        // equal times and refuses only falling ones.
        put(out, p.time, 6);
        writeVec(out, p.bodyPosition);
        writeQuat(out, p.bodyRotation);
        writeVec(out, p.frontPosition);
        writeQuat(out, p.frontRotation);
        writeVec(out, p.backPosition);
        writeQuat(out, p.backRotation);
        out += '\n';
    }
    return out;
}

// Walks the text line by line and sorts each line by its label. Script lines are kept as they are,
// without a check of their content.
std::optional<RideFile> RideFile::parse(std::string_view text, std::string_view source) {
    RideFile ride;
    int number = 0;
    // Logs the reason with the current line number and gives the empty result, so each failing
    // branch can return it directly.
    auto bad = [&](std::string_view what) {
        const std::string where = number > 0 ? " line " + std::to_string(number) : "";
        engine::log::error("ride file " + std::string(source) + where + ": " + std::string(what) +
                           "; the ride is not used");
        return std::nullopt;
    };
    std::size_t at = 0;
    // The last line may lack a newline: end is then the text's size, and at = end + 1 ends the
    // loop. After a final newline one empty line is still visited and ignored.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        // Files are read as binary, so a Windows line ending leaves its carriage return here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with(kLevel)) {
            if (std::sscanf(std::string(line.substr(kLevel.size())).c_str(), "%d", &ride.level) != 1 ||
                ride.level < 1)
                return bad("the level is not a level number");
        } else if (line.starts_with(kSeconds)) {
            if (std::sscanf(std::string(line.substr(kSeconds.size())).c_str(), "%lf", &ride.seconds) != 1 ||
                !std::isfinite(ride.seconds) || ride.seconds < 0)
                return bad("the time is not a number of seconds");
        } else if (line.starts_with(kFrames)) {
            float frame = 0;
            int count = 0;
            char extra = 0;
            // Exactly two items must match. The trailing %c catches leftovers: "0.02 12.5" reads
            // 12 and then '.', gives three items and is refused.
            if (std::sscanf(std::string(line.substr(kFrames.size())).c_str(), "%f %d %c", &frame, &count,
                            &extra) != 2 ||
                !std::isfinite(frame) || frame < 0 || count < 1 ||
                count > kMostFrames - static_cast<int>(ride.frames.size()))
                return bad("frames are not a length in seconds and a count");
            // One short line can stand for very many frames, so the count was checked against the
            // room left before memory is taken. Subtracting from the limit, rather than adding to
            // the count, cannot overflow.
            ride.frames.insert(ride.frames.end(), static_cast<std::size_t>(count), frame);
        } else if (line.starts_with(kPose)) {
            std::optional<RidePose> pose = readPose(line.substr(kPose.size()));
            if (!pose || (!ride.poses.empty() && pose->time < ride.poses.back().time))
                return bad("a pose is not a time and three positions and rotations in time order");
            ride.poses.push_back(*pose);
        } else if (!line.empty() && !line.starts_with('#')) {
            ride.lines.emplace_back(line);
        }
    }
    // Zero is the value no level line can give, so it marks a file without one. The line number is
    // cleared because the fault belongs to the whole file.
    if (ride.level == 0) {
        number = 0;
        return bad("no '# level N' line");
    }
    return ride;
}

// Binary mode passes the bytes on unchanged. An empty file arrives as empty text, which parse()
// refuses for lack of a level.
std::optional<RideFile> RideFile::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log::error("cannot read the ride file " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path.string());
}

bool RideFile::save(const std::filesystem::path& path) const {
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, opening the temporary file
    // fails and is logged below.
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text();
        // Flushing first brings out write errors still hidden in the buffer, such as a full disk,
        // before the state is tested. The enclosing block then closes the file ahead of the
        // rename.
        out.flush();
        if (!out) {
            engine::log::error("cannot write the ride file " + temporary.string() +
                               "; the stored ride is kept");
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // The temporary file lies in the same folder, so this replaces the old ride in one step
    // without copying.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        engine::log::error("cannot replace the ride file " + path.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// Clamps to the first and last snapshot, otherwise mixes the two neighbours: positions in a
// straight line, rotations by blend().
std::optional<RidePose> RideFile::poseAt(double time) const {
    if (poses.empty()) return std::nullopt;
    if (time <= poses.front().time) return poses.front();
    if (time >= poses.back().time) return poses.back();
    // Finds the first snapshot later than time. The two clamps above ensure that it is neither the
    // first element nor the end, so both neighbours exist.
    auto after = std::upper_bound(poses.begin(), poses.end(), time,
                                  [](double t, const RidePose& p) { return t < p.time; });
    const RidePose& a = *(after - 1);
    const RidePose& b = *after;
    // With snapshots at 1.0 and 1.5 and a time of 1.2, t is 0.4.
    const float t = b.time > a.time ? static_cast<float>((time - a.time) / (b.time - a.time)) : 0.0f;
    RidePose p;
    p.time = time;
    p.bodyPosition = engine::Vec3::lerp(a.bodyPosition, b.bodyPosition, t);
    p.frontPosition = engine::Vec3::lerp(a.frontPosition, b.frontPosition, t);
    p.backPosition = engine::Vec3::lerp(a.backPosition, b.backPosition, t);
    p.bodyRotation = blend(a.bodyRotation, b.bodyRotation, t);
    p.frontRotation = blend(a.frontRotation, b.frontRotation, t);
    p.backRotation = blend(a.backRotation, b.backRotation, t);
    return p;
}

// Pads to two digits, so level 7 gives level07.txt and level 12 gives level12.txt.
std::filesystem::path bestRidePath(const std::filesystem::path& dataFolder, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    return dataFolder / "rides" / name;
}
