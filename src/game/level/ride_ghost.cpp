/*
 * Shows the best stored ride as a tinted copy of the bike moving beside the player. On the first
 * late update of a ride it loads the level's file and builds the copy; each later one samples the
 * recorded pose at the recorder's current time and places every part from it. The on/off choice
 * lives in the store, so the label, the switch and the drawing all ask shown() instead of keeping
 * a flag.
 */
#include "level/ride_ghost.h"

#include <system_error>

#include "bike/rbike.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "level/level_handler.h"
#include "level/ride_recorder.h"

namespace {
const std::string kGhostKey = "ghost";

engine::Vec3 place(engine::Vec3 position, engine::Quat rotation, engine::Vec3 offset) {
    return position + rotation * offset;
}
}  // namespace

RideGhost::RideGhost() {
    operation("ToggleGhost", &RideGhost::ToggleGhost);
}

void RideGhost::start() {
    showLabel();
}

// Only the exact value "off" hides the ghost; a missing setting, any other value or an engine
// without a store shows it.
bool RideGhost::shown() const {
    const engine::Store* store = engine().find<engine::Store>();
    return !store || store->getString(kGhostKey, "on") != "off";
}

// Without a store nothing can be switched, and the label is merely written again.
void RideGhost::ToggleGhost() {
    if (engine::Store* store = engine().find<engine::Store>())
        store->setString(kGhostKey, shown() ? "off" : "on");
    showLabel();
}

void RideGhost::showLabel() const {
    if (switchLabel) switchLabel->text = shown() ? "Ghost on" : "Ghost off";
}

void RideGhost::lateUpdate() {
    const RideRecorder* recorder = engine().find<RideRecorder>();
    // Waits for both the recorder and the bike: the level and time come from one, the meshes to
    // copy from the other.
    if (!recorder || !recorder->riding() || !RBike::obj) return;
    if (!looked_) {
        // Set before the attempt, so a missing or broken file costs one look at the disk and one
        // log line, not one per frame.
        looked_ = true;
        const std::filesystem::path folder = recorder->dataFolder();
        const std::filesystem::path file = bestRidePath(folder, recorder->ride().level);
        std::error_code error;
        // A broken file is a logged line from the loader and no ghost.
        if (!folder.empty() && std::filesystem::exists(file, error)) best_ = RideFile::load(file);
        if (best_ && !best_->poses.empty()) build();
    }
    // The root is made only by build(), which runs only with a loaded ride that has poses, so
    // best_ holds a value from here on.
    if (!root_) return;
    // Applied before the early return, so switching off hides the ghost at once and switching on
    // brings it back at the current ride time.
    root_->setActive(shown());
    std::optional<RidePose> pose = best_->poseAt(recorder->rideSeconds());
    if (!pose || !shown()) return;
    for (Part& part : parts_) {
        if (!part.object) continue;
        engine::Vec3 at = pose->bodyPosition;
        engine::Quat turn = pose->bodyRotation;
        if (part.anchor == Anchor::Front) at = pose->frontPosition, turn = pose->frontRotation;
        if (part.anchor == Anchor::Back) at = pose->backPosition, turn = pose->backRotation;
        part.object->transform().setPosition(place(at, turn, part.offset));
        // The anchor's recorded rotation comes first, then the part's own turn relative to it; the
        // reverse order would turn the part about the wrong axes.
        part.object->transform().setRotation(turn * part.turn);
    }
}

// Copies the bike as it looks at this moment; meshes shown or hidden on it later do not change the
// ghost.
void RideGhost::build() {
    RBike& bike = *RBike::obj;
    engine::Object& body = bike.object();
    const engine::Object* front = bike.frontwheel ? &bike.frontwheel->object() : nullptr;
    const engine::Object* back = bike.backwheel ? &bike.backwheel->object() : nullptr;
    engine::Object& root = body.scene().createObject("BestRideGhost");
    root_ = &root;
    // Every mesh the bike shows now, kept where it sits on the body or on its wheel.
    engine::forEachShownMesh(body, [&](engine::Object& source, engine::MeshRenderer& mesh) {
        // Meshes under neither wheel follow the body, as do those of a wheel the bike does not
        // have.
        const engine::Object* anchor = &body;
        Anchor kind = Anchor::Body;
        if (front && source.isDescendantOf(*front)) anchor = front, kind = Anchor::Front;
        if (back && source.isDescendantOf(*back)) anchor = back, kind = Anchor::Back;
        const engine::Transform& a = anchor->transform();
        const engine::Transform& s = source.transform();
        // Named apart from the bike's own parts, which are looked up by name.
        engine::Object& part = root.scene().createObject("Ghost" + source.name(), &root);
        part.setLayer(source.layer());
        // Parts hang directly under the ghost's root, so the scale the source inherits from its
        // parents has to be written into the copy.
        part.transform().setLocalScale(s.lossyScale());
        auto& copy = part.addComponent<engine::MeshRenderer>();
        engine::copyLook(mesh, copy);
        // Comes after copyLook so that the tint is the colour that remains.
        copy.color = tint;
        // Stores position and rotation relative to the anchor. lateUpdate applies them to the
        // recorded anchor pose, which puts the part back where it sat on the bike.
        parts_.push_back({&part, kind, a.inverseTransformDirection(s.position() - a.position()),
                          a.rotation().inverse() * s.rotation()});
    });
}
