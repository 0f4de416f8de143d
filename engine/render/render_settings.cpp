// Render settings lookup.
#include "engine/render/render_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

RenderSettings* RenderSettings::find(const World& world) {
  // The first match in list order wins, and unlist() can change that order; null if none matches.
  for (RenderSettings* s : all())
    if (&s->world() == &world && s->isActiveAndEnabled()) return s;
  return nullptr;
}

}  // namespace eng
