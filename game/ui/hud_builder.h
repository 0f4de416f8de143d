// Builds the HUD of a play scene: one canvas (1080x1920 reference) with the tower's input
// surface under everything, the level badge, coins, score, the start screen, the game-over
// screen, the skin shop, the exit and restart confirmations, the try-on offer and the daily
// sign-in, and the coin anchors. The scene builder calls it and hands the GameView to
// GamePlay (SetGameView), whose flying coins then go to its coin anchors.
#pragma once
#include "engine/core/core.h"

namespace rf {

class GamePlay;
class GameView;

// The root carrying GameView. `rewardLevel`: the reward scene's HUD (no start screen, no
// exit or restart). `hideUIInGame`: the scene setting that hides the level info, coins,
// score and unforced messages once play starts. Registers the "Score", "Message" and
// "RateUs" templates when the world lacks them. The world needs a UiSystem and a
// TweenSystem.
eng::GameObject& BuildHud(eng::World& world, bool rewardLevel, bool hideUIInGame = true,
                          eng::Transform* parent = nullptr);

// The scene builder's step: the HUD for `gp`'s scene (its m_Reward; `hideUIInGame` from the
// scene data), handed to it as m_GameView with the coin anchors as CoinTarget and BounsTarget.
// Each kind of HUD is a template kept across scene loads: built for the first level of its kind,
// then taken up again by the next, as built (texts, layout, popups closed; nothing left running
// from the level before), with the skin button showing the skin worn now.
GameView& BuildHudFor(eng::World& world, GamePlay& gp, bool hideUIInGame);

}  // namespace rf
