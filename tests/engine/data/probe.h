#pragma once
// A component with a field of every kind, registered by the data tests and the benchmark.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace datatest {

using namespace engine;

enum class Mode { Idle, Ride, Crash };

class Sprite : public Asset {
public:
    using Asset::Asset;
};

/// A plain record, listed in a Probe.
struct Stop {
    std::string label;
    int hours = 24;
    bool operator==(const Stop&) const = default;
};

class Probe : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    Mode mode = Mode::Idle;
    Ref<Object> target;
    Ref<Probe> partner;
    Ref<Behaviour> listener;  // a base class that is not registered itself
    std::shared_ptr<Sprite> sprite;
    std::vector<float> weights;
    std::vector<Ref<Object>> waypoints;
    std::vector<std::shared_ptr<Sprite>> frames;
    std::vector<Stop> stops;

    bool awoken = false;
    std::string targetAtAwake;
    void awake() override {
        awoken = true;
        targetAtAwake = target ? target->name() : "";
    }
};

/// A second component type, for references that want a Probe and find something else.
class Marker : public Component {};

inline void registerProbe(ComponentRegistry& registry) {
    registry.add<Probe>("Probe")
        .field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .enumField("mode", &Probe::mode, {"Idle", "Ride", "Crash"})
        .field("target", &Probe::target)
        .field("partner", &Probe::partner)
        .field("listener", &Probe::listener)
        .field("sprite", &Probe::sprite)
        .field("weights", &Probe::weights)
        .field("waypoints", &Probe::waypoints)
        .field("frames", &Probe::frames)
        .recordList("stops", &Probe::stops,
                    RecordFields<Stop>().field("label", &Stop::label).field("hours", &Stop::hours));
    registry.add<Marker>("Marker");
}

}  // namespace datatest
