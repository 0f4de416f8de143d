// Pictures of the 20 ball skins for the screens: a shaded ball in the skin's colours and
// pattern (assets/skins.json), and its locked look (greyed, with a padlock).
#pragma once
#include "engine/render/image.h"
#include "game/data/skin_catalog.h"

namespace rf {

// The skin's colour at unit normal `n` of the ball as its picture shows it (+z toward the
// viewer); the ball in play is painted from the same function.
glm::vec3 SkinSurfaceColor(const SkinDef& skin, glm::vec3 n);
// `size` x `size` pixels, transparent around the ball; `everyPixel` paints the slow way
// (sdf::Painter), to the same picture.
eng::Image MakeSkinImage(const SkinDef& skin, bool locked, int size = 256, bool everyPixel = false);
// Registered once per process and shared; a skin missing from the catalog gets a plain grey
// ball (and a log line).
eng::TextureId SkinPicture(int id);
eng::TextureId LockedSkinPicture(int id);

}  // namespace rf
