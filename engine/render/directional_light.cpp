// Directional light lookup.
#include "engine/render/directional_light.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

// Takes the light's direction from its transform, and finds a world's light as the first active
// one in registry order.
glm::vec3 DirectionalLight::direction() const { return transform().forward(); }

DirectionalLight* DirectionalLight::main(const World& world) {
  for (DirectionalLight* l : all())
    if (&l->world() == &world && l->isActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace eng
