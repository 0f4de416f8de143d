// Pictures of the 20 ball skins for the screens: a shaded ball in the skin's colours and
// pattern (assets/skins.json), and its locked look (greyed, with a padlock).
#pragma once
#include "engine/render/image.h"
#include "game/data/skin_catalog.h"

namespace rf {

// `size` x `size` pixels, transparent around the ball.
eng::Image MakeSkinImage(const SkinDef& skin, bool locked, int size = 256);
// Registered once per process and shared; a skin missing from the catalog gets a plain grey
// ball (and a log line).
eng::TextureId SkinPicture(int id);
eng::TextureId LockedSkinPicture(int id);

}  // namespace rf
