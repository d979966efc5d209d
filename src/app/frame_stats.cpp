/*
 * Turns the recorded seconds into one JSON line in milliseconds, taking the median and 99th
 * percentile from sorted copies, so the recorded order stays.
 */
#include "frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
std::string milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds * 1000);
    return text;
}
}  // namespace

double FrameStats::percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Four values at 0.5 give rank 2, the lower middle one, with no averaging; ten at 0.99 give
    // rank 10, the largest.
    const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size()));
    // Ranks count from 1; fraction 0 gives rank 0, which would wrap below zero as an index.
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

std::string FrameStats::toJson() const {
    std::string out = "{\"frames\": " + std::to_string(frames_.size()) +
                      ", \"frameMedianMs\": " + milliseconds(percentile(frames_, 0.5)) +
                      ", \"frameP99Ms\": " + milliseconds(percentile(frames_, 0.99)) + ", \"restartMs\": [";
    // No restarts leave an empty list.
    for (std::size_t i = 0; i < restarts_.size(); ++i) out += (i ? ", " : "") + milliseconds(restarts_[i]);
    return out + "]}";
}
