// The render module in one include: meshes and their cache, materials, the scene components
// (mesh renderer, camera, light, render settings, background, particles) and generated
// textures. The GLES3 back-end is engine/render/gles3/render_system.h, chosen by the app.
#pragma once
#include "engine/render/background.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_settings.h"
