/*
 * Binds string names to pointers to members of six component types, so that a registry can reach
 * their fields by name. Each chain starts with the component's own name and adds one entry per
 * exposed member; nothing is drawn or created here.
 */
#include "engine/render/render.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    // `backgroundColor` also matters with the "Sky" clear, which derives its gradient from it and
    // draws a night sky when its luma is below 0.2: {0.1, 0.1, 0.2} gives 0.111, so stars and a
    // moon. `skyLightOffset` is a fraction of the viewport's width from its centre: 0.25 in a view
    // 1280 pixels wide puts the sun or moon 320 pixels to the right.
    registry.add<Camera>("Camera")
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("backgroundColor", &Camera::backgroundColor)
        .enumField("clearFlags", &Camera::clearFlags, {"SolidColor", "DepthOnly", "Sky"})
        .field("skyLightOffset", &Camera::skyLightOffset)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("viewportPosition", &Camera::viewportPosition)
        .field("viewportSize", &Camera::viewportSize);
    // Enum names are passed without their values, so their order in the list carries the meaning:
    // inserting or moving one here must go with the enum itself.
    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color)
        .field("paint", &MeshRenderer::paint)
        .enumField("shape", &MeshRenderer::shape,
                   {"None", "Box", "Cylinder", "Wheel", "Extrusion", "Plate", "Water", "Glow", "Checker"})
        .field("size", &MeshRenderer::size)
        .field("segments", &MeshRenderer::segments)
        .field("outline", &MeshRenderer::outline);
    registry.add<TerrainRenderer>("TerrainRenderer")
        .field("surface", &TerrainRenderer::surface)
        .field("bottom", &TerrainRenderer::bottom)
        .field("depth", &TerrainRenderer::depth)
        .field("tile", &TerrainRenderer::tile)
        .field("faceDepth", &TerrainRenderer::faceDepth)
        .field("face", &TerrainRenderer::face)
        .field("top", &TerrainRenderer::top);
    // The anchor names run row by row from the top, left to right within each row.
    registry.add<TextMesh>("TextMesh")
        .field("text", &TextMesh::text)
        .field("color", &TextMesh::color)
        .field("characterSize", &TextMesh::characterSize)
        .field("fontSize", &TextMesh::fontSize)
        .enumField("anchor", &TextMesh::anchor,
                   {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                    "LowerLeft", "LowerCenter", "LowerRight"});
    registry.add<ParticleSystem>("ParticleSystem")
        .field("capacity", &ParticleSystem::capacity)
        .field("seed", &ParticleSystem::seed);
    // There is no on/off field: fog follows whether the component itself is enabled.
    registry.add<SceneFog>("SceneFog")
        .field("colour", &SceneFog::colour)
        .field("start", &SceneFog::start)
        .field("end", &SceneFog::end);
}

}  // namespace engine
