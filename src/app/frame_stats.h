#pragma once

#include <string>
#include <vector>

/// Frame and restart times of a run, for --stats: frame times are the intervals between frame
/// starts; a restart is the time from the start of the frame whose input asked for a scene load
/// to the new scene's first frame on screen.
class FrameStats {
public:
    void frame(double seconds) { frames_.push_back(seconds); }
    void restart(double seconds) { restarts_.push_back(seconds); }

    /// One JSON line: "frames", "frameMedianMs", "frameP99Ms", "restartMs" (a list).
    std::string toJson() const;

    /// The value below which `fraction` (0 to 1) of the sorted values lie (nearest rank); 0 when empty.
    static double percentile(std::vector<double> values, double fraction);

private:
    std::vector<double> frames_;
    std::vector<double> restarts_;
};
