#include "objects/hanging_deck.h"

#include <cmath>
#include <numbers>

#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "objects/bridge_generator.h"

namespace {

using engine::Vec2;
using engine::Vec3;

/// Along a chain hung at rest, the slope of each link is the weight below it on the near side,
/// less the lift at the start, over the horizontal pull: tan θ_i = k·s_i − c, with s_i the share of
/// the chain's mass before the middle of link i. `reach` and `rise` are where such a chain ends.
struct Curve {
    const std::vector<HangingDeck::Link>& links;
    std::vector<double> share;

    explicit Curve(const std::vector<HangingDeck::Link>& l) : links(l) {
        double total = 0;
        for (const auto& link : links) total += link.mass;
        double before = 0;
        for (const auto& link : links) {
            share.push_back((before + 0.5 * link.mass) / total);
            before += link.mass;
        }
    }
    /// `turn`: how fast the rise changes with the lift (always below zero).
    void ends(double k, double c, double& reach, double& rise, double& turn) const {
        reach = rise = turn = 0;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const double slope = k * share[i] - c, square = 1 + slope * slope, norm = std::sqrt(square);
            reach += links[i].length / norm;
            rise += links[i].length * slope / norm;
            turn -= links[i].length / (square * norm);
        }
    }
    /// The lift that brings the chain's end to height `dy`: Newton's steps, kept within a
    /// bracket that each step narrows (the rise falls as the lift grows).
    double liftFor(double k, double dy) const {
        double low = -1e6, high = 1e6, c = 0.5 * k;
        for (int i = 0; i < 200 && high - low > 1e-12 * (1 + std::fabs(c)); ++i) {
            double reach, rise, turn;
            ends(k, c, reach, rise, turn);
            if (std::fabs(rise - dy) < 1e-12 * reach) break;
            (rise > dy ? low : high) = c;
            const double next = c - (rise - dy) / turn;
            c = next > low && next < high ? next : 0.5 * (low + high);
        }
        return c;
    }
    double reachFor(double k, double dy) const {
        double reach, rise, turn;
        ends(k, liftFor(k, dy), reach, rise, turn);
        return reach;
    }
};

Vec2 flat(Vec3 v) {
    return {v.x, v.y};
}

}  // namespace

std::vector<float> HangingDeck::restingAngles(const std::vector<Link>& links, Vec2 from, Vec2 to) {
    double length = 0;
    for (const Link& link : links) {
        if (!(link.length > 0) || !(link.mass > 0)) return {};
        length += link.length;
    }
    // Solved toward +x; a chain hung toward −x is the mirror image.
    const double dx = std::fabs(to.x - from.x), dy = to.y - from.y;
    if (links.empty() || std::hypot(dx, dy) >= length) return {};
    const Curve curve(links);
    // The reach shrinks as the chain curves more (k grows): from the straight line at k = 0.
    double low = 0, high = 1;
    while (curve.reachFor(high, dy) > dx && high < 1e9) high *= 2;
    while (high - low > 1e-12 * high) {
        const double mid = 0.5 * (low + high);
        (curve.reachFor(mid, dy) > dx ? low : high) = mid;
    }
    const double k = 0.5 * (low + high), c = curve.liftFor(k, dy);
    std::vector<float> angles;
    for (double s : curve.share) {
        const double angle = std::atan(k * s - c);
        angles.push_back(static_cast<float>(to.x >= from.x ? angle : std::numbers::pi - angle));
    }
    return angles;
}

void HangingDeck::start() {
    auto* generator = object().getComponent<bridgegenrator>();
    if (!generator || !generator->startpoint || !generator->endpoint) return;
    auto* end = generator->endpoint->object().getComponent<engine::HingeJoint2D>();
    if (!end) return;
    const engine::Object* before = &generator->startpoint->object();
    // The planks in the order of the chain, each hinged to the one before it.
    std::vector<engine::Object*> planks;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::Object& plank = object().child(i);
        auto* hinge = plank.getComponent<engine::HingeJoint2D>();
        if (!plank.activeInHierarchy() || !hinge || &plank == &end->object()) continue;
        if (!hinge->connectedBody() || &hinge->connectedBody()->object() != before) return;
        planks.push_back(&plank);
        before = &plank;
    }
    if (planks.empty() || !end->connectedBody() || &end->connectedBody()->object() != before) return;

    auto hingeOf = [](const engine::Object& o) { return o.getComponent<engine::HingeJoint2D>(); };
    auto at = [](const engine::Object& o, Vec2 local) {
        return flat(o.transform().transformPoint({local.x, local.y, 0}));
    };
    // Each plank's link runs from its own hinge to the point the next hinge (or the end's) holds.
    std::vector<Vec2> back, front;
    std::vector<Link> links;
    for (std::size_t i = 0; i < planks.size(); ++i) {
        const engine::Object& plank = *planks[i];
        const Vec2 ahead =
            i + 1 < planks.size() ? hingeOf(*planks[i + 1])->connectedAnchor() : end->connectedAnchor();
        back.push_back(at(plank, hingeOf(plank)->anchor()));
        front.push_back(at(plank, ahead));
        const auto* body = plank.getComponent<engine::Rigidbody2D>();
        links.push_back({(front[i] - back[i]).length(), body ? body->mass() : 0});
    }
    Vec2 joint = at(generator->startpoint->object(), hingeOf(*planks[0])->connectedAnchor());
    const std::vector<float> angles = restingAngles(links, joint, at(end->object(), end->anchor()));
    if (angles.empty()) return;
    for (std::size_t i = 0; i < planks.size(); ++i) {
        engine::Transform& t = planks[i]->transform();
        const Vec2 link = front[i] - back[i];
        const float turn = angles[i] - std::atan2(link.y, link.x);
        t.rotateAround({back[i].x, back[i].y, 0}, {0, 0, 1}, turn * engine::kRadToDeg);
        t.translate({joint.x - back[i].x, joint.y - back[i].y, 0});
        joint += Vec2{std::cos(angles[i]), std::sin(angles[i])} * links[i].length;
    }
}
