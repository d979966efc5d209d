/*
 * Builds a display copy of a prefab's vehicle by giving each mesh shown on its body a new child
 * object here; without a model it reports a failure and adds nothing.
 */
#include "menu/showroom_bike.h"

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

void ShowroomBike::awake() {
    engine::SceneSource* source = engine().sceneSource();
    engine::Object* vehicles = source ? source->prefab(prefab) : nullptr;
    engine::Object* model = vehicles ? vehicles->findChild(body) : nullptr;
    if (!model) {
        engine().fail("ShowroomBike on '" + object().path() + "': no bike body '" + body +
                      "' in the prefab '" + prefab + "'");
        return;
    }
    const engine::Transform& frame = model->transform();
    engine::forEachShownMesh(*model, [&](engine::Object& source, engine::MeshRenderer& mesh) {
        const engine::Transform& s = source.transform();
        engine::Object& part = object().scene().createObject(source.name(), &object());
        part.setLayer(object().layer());
        // World poses are turned into the body's frame: a wheel 1 unit along x from an unscaled,
        // unrotated body at x = 50 lands at local x = 1.
        part.transform().setLocalPosition(frame.inverseTransformPoint(s.position()));
        part.transform().setLocalRotation(frame.rotation().inverse() * s.rotation());
        part.transform().setLocalScale(s.lossyScale());
        engine::copyLook(mesh, part.addComponent<engine::MeshRenderer>());
    });
}
