// Background lookup.
#include "engine/render/background.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

// Walks the registered backgrounds in order and settles on the first active one of this world.
Background* Background::find(const World& world) {
  for (Background* b : all())
    if (&b->world() == &world && b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace eng
