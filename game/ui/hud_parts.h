// The HUD builder's parts, one per screen (private to game/ui).
#pragma once
#include "engine/core/core.h"
#include "game/ui/game_view.h"

namespace rf::hud {

// Each adds its screen under `root` (the HUD canvas) and fills the view's fields.
void BuildOverScreen(eng::World& world, eng::Transform& root, GameView& view);
void BuildConfirmations(eng::World& world, eng::Transform& root, GameView& view);  // restart
void BuildPause(eng::World& world, eng::Transform& root, GameView& view);
void BuildShop(eng::World& world, eng::Transform& root, GameView& view);
void BuildTryOn(eng::World& world, eng::Transform& root, GameView& view);
void BuildSign(eng::World& world, eng::Transform& root, GameView& view);

}  // namespace rf::hud
