#pragma once
// The public header of rendering: the Render subsystem and its backends, cameras, mesh
// renderers with materials and textures, ground drawn side-on, meshes built in code, particles,
// scene fog and 3D text. Screen overlays (the UI, the desktop advert) draw through
// engine/render/painter.h.

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/image_decoder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/particles.h"
#include "engine/render/rect.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_fog.h"
#include "engine/render/terrain_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"

namespace engine {

/// Registers Camera, MeshRenderer, TerrainRenderer, TextMesh, ParticleSystem and SceneFog with their
/// scene-file fields.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
