// MeshRenderer's private material copy.
#include "engine/render/mesh_renderer.h"

namespace eng {

Material& MeshRenderer::ownMaterial() {
  if (!ownsMaterial_ || !material_) {
    material_ = material_ ? makeMaterial(*material_) : makeMaterial();
    ownsMaterial_ = true;
  }
  return *material_;
}

}  // namespace eng
