// The HUD canvas: input surface, top bar (exit, restart, level badge, coins), score, the start
// screen and the coin anchors; the screens come from hud_over/shop/offers.
#include "game/ui/hud_builder.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/ui/game_view.h"
#include "game/ui/hud_parts.h"
#include "game/ui/hud_style.h"
#include "game/ui/screen_anchor.h"
#include "game/ui/skin_pictures.h"
#include "game/ui/skin_view.h"
#include "game/ui/sway.h"
#include "game/ui/touch_link.h"
#include "game/ui/ui_icons.h"
#include "game/ui/ui_templates.h"

namespace rf {

namespace ui = eng::ui;
using namespace hud;

namespace {

constexpr int kHudSortOrder = 10;

// The templates of the two HUDs, each built once for the process and kept across scene loads.
constexpr const char* kLevelHud = "HUD";
constexpr const char* kRewardHud = "HUD/Reward";

int WornSkin() {
  const SkinRecord* skin = SkinManager::Instance().currentSkin;
  return skin ? skin->GetId() : 0;
}

ui::Image* SkinButtonIcon(const GameView& view) {
  if (!view.btnSkin) return nullptr;
  eng::Transform* icon = view.btnSkin->transform().find("Face/Icon");
  return icon ? icon->gameObject().getComponent<ui::Image>() : nullptr;
}

// What the builder took from the game rather than from its own layout, taken again for the next
// level: the skin worn since.
void ResetKeptHud(eng::GameObject& root) {
  if (auto* view = root.getComponent<GameView>())
    if (ui::Image* icon = SkinButtonIcon(*view)) icon->setSprite(SkinPicture(WornSkin()));
}

void buildTouchSurface(eng::World& world, eng::Transform& root, GameView& view) {
  eng::GameObject& o = Stretched(world, "TouchSurface", root);
  // The tower turns under a finger anywhere on the picture, which fills the window.
  o.getComponent<ui::UiRect>()->setIgnoreSafeArea(true);
  auto* surface = o.addComponent<ui::InputSurface>();
  surface->onPress.add([](glm::vec2 p) { touch::PointerDown(p); });
  surface->onRelease.add([](glm::vec2) { touch::PointerUp(); });
  view.touchSurface = &o;
}

void buildLevelBadge(eng::World& world, eng::Transform& root, GameView& view) {
  eng::GameObject& info = Element(world, "Info", root, {0.5f, 1}, {0, -172}, {780, 140});
  view.Info = &info;
  // The bar between the two level numbers.
  eng::GameObject& track = Element(world, "Track", info.transform(), {0.5f, 0.5f}, {0, 0}, {500, 44});
  Fill(track, color::kTrack, 22);
  eng::GameObject& bar = Stretched(world, "Progress", track.transform());
  ui::Image* fill = Fill(bar, color::kGold, 22);
  fill->setFillMethod(ui::FillMethod::Horizontal);
  fill->setFillAmount(0);
  view.imgProgress = fill;

  eng::GameObject& current = Element(world, "Current", info.transform(), {0, 0.5f}, {0, 0}, {140, 140});
  Fill(current, color::kGold, 70);
  eng::GameObject& ring = Element(world, "Inner", current.transform(), {0.5f, 0.5f}, {0, 0}, {118, 118});
  Fill(ring, color::kWhite, 59);
  view.txtCurrentLevel = MakeLabel(world, "txtCurrentLevel", current.transform(), {0.5f, 0.5f}, {0, 0}, {140, 140}, "1",
                                   62, TextLook::Panel);

  eng::GameObject& next = Element(world, "Next", info.transform(), {1, 0.5f}, {0, 0}, {140, 140});
  Fill(next, {1, 1, 1, 0.35f}, 70);
  eng::GameObject& nextInner = Element(world, "Inner", next.transform(), {0.5f, 0.5f}, {0, 0}, {118, 118});
  Fill(nextInner, color::kGlass, 59);
  view.txtNextLevel =
      MakeLabel(world, "txtNextLevel", next.transform(), {0.5f, 0.5f}, {0, 0}, {140, 140}, "2", 62, TextLook::Scene);
}

void buildTopBar(eng::World& world, eng::Transform& root, GameView& view, bool reward) {
  const ButtonDesc round{.color = color::kWhite, .iconColor = color::kInk, .iconSize = 50, .round = true};
  ButtonDesc exitDesc = round;
  exitDesc.icon = IconTexture(Icon::Pause);
  ButtonParts exit = MakeButton(world, "btnOpenExit", root, {0, 1}, {40, -50}, {120, 120}, exitDesc);
  view.btnOpenExit = exit.button;
  ButtonDesc restartDesc = round;
  restartDesc.icon = IconTexture(Icon::Replay);
  ButtonParts restart = MakeButton(world, "btnOpenRestart", root, {0, 1}, {180, -50}, {120, 120}, restartDesc);
  view.btnOpenRestart = restart.button;
  if (reward) {
    // The reward level has no way out but to play it: its openers would do nothing.
    exit.object->setActive(false);
    restart.object->setActive(false);
  }

  // Coins: the number right-aligned against a coin picture at the screen's top-right.
  view.txtCoins =
      MakeLabel(world, "txtCoins", root, {1, 1}, {-150, -60}, {320, 110}, "0", type::kLarge, TextLook::Scene);
  view.txtCoins->setAlignment(ui::TextAlign::MiddleRight);
  eng::GameObject& coin = Element(world, "CoinIcon", view.txtCoins->transform(), {1, 0.5f}, {100, 0}, {92, 92});
  Fill(coin, color::kWhite, 0, IconTexture(Icon::Coin));

  view.txtScore =
      MakeLabel(world, "txtScore", root, {0.5f, 1}, {0, -302}, {700, 120}, "0", type::kHuge, TextLook::Scene);

  eng::GameObject& spawn = Element(world, "spawnPoint", root, {0.5f, 1}, {190, -470}, {10, 10});
  view.spawnPoint = &spawn.transform();

  // Flying coins end behind the coin picture; bonus coins a little nearer the camera.
  eng::GameObject& coinTarget = world.createObject("CoinTarget", &root);
  auto* a = coinTarget.addComponent<ScreenAnchor>();
  a->target = eng::Ref<ui::UiRect>(coin.getComponent<ui::UiRect>());
  a->distance = 4.0f;
  view.CoinTarget = &coinTarget.transform();
  eng::GameObject& bonusTarget = world.createObject("BounsTarget", &root);
  auto* b = bonusTarget.addComponent<ScreenAnchor>();
  b->target = a->target;
  b->distance = 3.5f;
  view.BounsTarget = &bonusTarget.transform();
}

void buildStartScreen(eng::World& world, eng::Transform& root, GameView& view, bool reward) {
  view.txtBestScore =
      MakeLabel(world, "txtBestScore", root, {0.5f, 1}, {0, -560}, {1000, 90}, "", type::kBody, TextLook::Scene);
  if (reward) return;

  ButtonParts skinBtn =
      MakeButton(world, "btnSkin", root, {1, 0}, {-40, 560}, {190, 190},
                 {.color = color::kWhite, .icon = SkinPicture(WornSkin()), .iconSize = 150, .round = true});
  view.btnSkin = skinBtn.button;
  eng::GameObject& tag = Element(world, "Tag", skinBtn.object->transform(), {0.5f, 0}, {0, -40}, {200, 70});
  Fill(tag, color::kBlue, 35);
  MakeLabel(world, "Label", tag.transform(), {0.5f, 0.5f}, {0, 0}, {200, 70}, "SKINS", type::kSmall, TextLook::Button);

  // The hint lies over the tower, which may be as light as the text: it sits on a dark plate.
  eng::GameObject& hint = Element(world, "text", root, {0.5f, 0}, {0, 330}, {900, 120});
  Fill(hint, color::kScenePlate, 60);
  eng::GameObject& hintLabel = Stretched(world, "Label", hint.transform());
  Label(hintLabel, "Tap and drag to play", type::kLarge, TextLook::Scene);
  eng::GameObject& swipe = Element(world, "Swipe", hint.transform(), {0.5f, 1}, {0, 120}, {170, 120});
  Fill(swipe, color::kWhite, 0, IconTexture(Icon::Swipe));
  // The arrows sway to show the drag.
  auto* sway = swipe.addComponent<Sway>();
  sway->from = {-50, 120};
  sway->to = {50, 120};
  sway->seconds = 0.7f;
  view.text = hint.ref();
}

void buildMoments(eng::World& world, eng::Transform& root, GameView& view, bool reward) {
  // The win: a gold title and the level's coins, over the tower's top.
  eng::GameObject& win = Element(world, "Win", root, {0.5f, 1}, {0, -520}, {980, 300});
  Fill(win, color::kScenePlate, kPanelRadius);
  view.txtWinTitle =
      MakeLabel(world, "Title", win.transform(), {0.5f, 1}, {0, -30}, {940, 130}, "", 72, TextLook::Scene);
  view.txtWinTitle->setColor(color::kGold);
  view.txtWinTitle->reserveText(32);  // "LEVEL 100000001 COMPLETE" at most
  eng::GameObject& coin = Element(world, "CoinIcon", win.transform(), {0.5f, 0}, {-80, 40}, {96, 96});
  Fill(coin, color::kWhite, 0, IconTexture(Icon::Coin));
  view.txtWinCoins = MakeLabel(world, "CoinsText", win.transform(), {0.5f, 0}, {60, 30}, {220, 120}, "+0", type::kLarge,
                               TextLook::Scene);
  win.setActive(false);
  view.winBanner = &win;
  if (!reward) return;
  // A reward level says so for as long as it lasts.
  eng::GameObject& badge = Element(world, "Bonus", root, {0.5f, 1}, {0, -440}, {560, 100});
  Fill(badge, color::kOrange, 50);
  eng::GameObject& star = Element(world, "Star", badge.transform(), {0, 0.5f}, {24, 0}, {64, 64});
  Fill(star, color::kGold, 0, IconTexture(Icon::Star));
  eng::GameObject& label = Element(world, "Label", badge.transform(), {0.5f, 0.5f}, {30, 0}, {480, 100});
  Label(label, "BONUS LEVEL", type::kBody, TextLook::Button);
  view.bonusBadge = &badge;
}

void buildTestButton(eng::World& world, eng::Transform& root, GameView& view) {
  ButtonParts test = MakeButton(world, "testBtn", root, {0, 0}, {30, 30}, {220, 100},
                                {.color = color::kBlue, .label = "TEST", .fontSize = type::kSmall});
  view.testBtn = test.button;
  // A developer's control: present in every HUD, shown only on request.
  test.object->setActive(false);
}

}  // namespace

eng::GameObject& BuildHud(eng::World& world, bool rewardLevel, bool hideUIInGame, eng::Transform* parent) {
  EnsureFont();
  if (!world.hasPrefab("Score") || !world.hasPrefab("Message") || !world.hasPrefab("RateUs")) {
    RegisterUiTemplates(world);
    // A rate prompt open at a level's end goes back to its pool, and the kept HUD it hung on
    // stays whole.
    world.keepPoolAcrossScenes("RateUs");
  }

  eng::GameObject& root = world.createObject("HUD", parent);
  auto* canvas = root.addComponent<ui::Canvas>();
  canvas->setSortOrder(kHudSortOrder);
  auto* view = root.addComponent<GameView>();
  view->rewardLevel = rewardLevel;
  view->hideUIInGame = hideUIInGame;
  eng::Transform& t = root.transform();

  buildTouchSurface(world, t, *view);
  buildLevelBadge(world, t, *view);
  buildTopBar(world, t, *view, rewardLevel);
  buildStartScreen(world, t, *view, rewardLevel);
  buildMoments(world, t, *view, rewardLevel);
  buildTestButton(world, t, *view);
  BuildOverScreen(world, t, *view);
  BuildShop(world, t, *view);
  if (view->btnSkin)
    if (auto* shop = view->Skin->getComponent<SkinView>()) {
      ui::Image* icon = SkinButtonIcon(*view);
      shop->onSkinChanged = [icon](int id) {
        if (icon) icon->setSprite(SkinPicture(id));
      };
      shop->onCoinsChanged = [view](int coins) { view->UpdateCoins(coins); };
    }
  BuildConfirmations(world, t, *view);
  BuildPause(world, t, *view);
  BuildTryOn(world, t, *view);
  BuildSign(world, t, *view);
  return root;
}

GameView& BuildHudFor(eng::World& world, GamePlay& gp, bool hideUIInGame) {
  const bool reward = gp.Data().m_Reward;
  const char* name = reward ? kRewardHud : kLevelHud;
  if (!world.hasPrefab(name)) {
    world.registerPrefab(
        name,
        [reward, hideUIInGame](eng::World& w, eng::Transform* parent) {
          return &BuildHud(w, reward, hideUIInGame, parent);
        },
        ResetKeptHud);
    world.keepPoolAcrossScenes(name);
  }
  GameView& view = *world.instantiate(name)->getComponent<GameView>();  // BuildHud always builds one
  view.hideUIInGame = hideUIInGame;
  gp.SetGameView(view);
  return view;
}

}  // namespace rf
