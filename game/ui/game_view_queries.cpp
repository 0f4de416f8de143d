// GameView's answers to the autoplay bot and tests: which screen is open and where its
// controls are on the window.
#include "game/ui/game_view.h"
#include "game/ui/rate_us.h"
#include "game/ui/sign.h"
#include "game/ui/skin_view.h"
#include "game/ui/try_on.h"

namespace rf {

namespace ui = eng::ui;

namespace {

// Answers, from the live HUD objects, which screen is on top and at which window pixel a control
// can be pressed. CurrentScreen asks IsOpen about the screens, topmost first, while PixelOf takes
// the object ControlObject finds and tests whether a press there would reach it. Nothing is cached
// between calls, so an answer holds only until the HUD changes. A popup that is missing, being
// destroyed or hidden counts as closed.
bool shown(const eng::GameObject* o) { return o && !o->destroying() && o->activeInHierarchy(); }

eng::GameObject* objectOf(const eng::Component* c) { return c ? &c->gameObject() : nullptr; }

}  // namespace

const char* GameView::ScreenName(Screen s) {
  switch (s) {
    case Screen::Start:
      return "Start";
    case Screen::Playing:
      return "Playing";
    case Screen::GameOver:
      return "GameOver";
    case Screen::Shop:
      return "Shop";
    case Screen::ShopConfirm:
      return "ShopConfirm";
    case Screen::Pause:
      return "Pause";
    case Screen::RestartConfirm:
      return "RestartConfirm";
    case Screen::TryOn:
      return "TryOn";
    case Screen::SignIn:
      return "SignIn";
    case Screen::RatePrompt:
      return "RatePrompt";
  }
  return "?";
}

// The prompt is recognised by its RateUs component among this object's direct children, so one
// hung deeper would not be found. Hidden prompts are passed over, and null means none is on
// screen.
eng::GameObject* GameView::RatePopup() const {
  for (eng::Transform* c : transform().children())
    if (c->gameObject().getComponent<rf::RateUs>() && shown(&c->gameObject())) return &c->gameObject();
  return nullptr;
}

bool GameView::IsOpen(Screen s) const {
  const SkinView* shop = Skin ? Skin->getComponent<SkinView>() : nullptr;
  switch (s) {
    // A reward level has no start screen: it is played from its first frame.
    case Screen::Start:
      // Start and Playing are exact opposites, so one of them holds even under a popup. With
      // levelStarted false, a normal level gives Start and a reward level gives Playing.
      return !levelStarted && !IsReward();
    case Screen::Playing:
      return levelStarted || IsReward();
    case Screen::GameOver:
      return shown(over);
    case Screen::Shop:
      return shown(Skin);
    case Screen::ShopConfirm:
      return shop && shown(shop->go);
    case Screen::Pause:
      return shown(ExitTanChuang);
    case Screen::RestartConfirm:
      return shown(RestartTanChuang);
    case Screen::TryOn:
      return shown(m_TryOn.get());
    case Screen::SignIn:
      return shown(m_Sign.get());
    case Screen::RatePrompt:
      return RatePopup() != nullptr;
  }
  return false;
}

GameView::Screen GameView::CurrentScreen() const {
  // Topmost first, in the HUD's drawing order.
  static constexpr Screen order[] = {Screen::RatePrompt, Screen::SignIn,      Screen::TryOn, Screen::RestartConfirm,
                                     Screen::Pause,      Screen::ShopConfirm, Screen::Shop,  Screen::GameOver};
  // Several screens can be open at once and the first in the list wins: with the shop and its
  // confirm panel both shown, the answer is ShopConfirm, not Shop.
  for (Screen s : order)
    if (IsOpen(s)) return s;
  return IsOpen(Screen::Start) ? Screen::Start : Screen::Playing;
}

// Leaves the visibility test to PixelOf, except that a hidden rate prompt already gives null here.
// Only ShopSkin, SignDay and RateStar read `index`.
eng::GameObject* GameView::ControlObject(Control c, int index) const {
  const SkinView* shop = Skin ? Skin->getComponent<SkinView>() : nullptr;
  const TryOn* tryOn = m_TryOn ? m_TryOn->getComponent<TryOn>() : nullptr;
  const Sign* sign = m_Sign ? m_Sign->getComponent<Sign>() : nullptr;
  const rf::RateUs* rate = nullptr;
  if (eng::GameObject* p = RatePopup()) rate = p->getComponent<rf::RateUs>();
  switch (c) {
    case Control::TowerSurface:
      return touchSurface;
    case Control::VideoLife:
      return objectOf(btnVideoLife);
    case Control::VideoLifeStatic:
      return objectOf(btnVideoLifeStatic);
    case Control::Replay:
      return objectOf(btnReplay);
    case Control::Skin:
      return objectOf(btnSkin);
    case Control::OpenExit:
      return objectOf(btnOpenExit);
    case Control::Exit:
      return objectOf(btnExit);
    case Control::CloseExit:
      return objectOf(btnCloseExit);
    case Control::PauseRestart:
      return objectOf(btnPauseRestart);
    case Control::SoundSwitch:
      return objectOf(tglSound);
    case Control::VibrationSwitch:
      return objectOf(tglVibration);
    case Control::OpenRestart:
      return objectOf(btnOpenRestart);
    case Control::Restart:
      return objectOf(btnRestart);
    case Control::CloseRestart:
      return objectOf(btnCloseRestart);
    case Control::ShopSkin:
      // The range is tested before the cast, since -1 as a size_t would become a huge index.
      return shop && index >= 0 && index < SkinView::kSkinCount ? objectOf(shop->btns[static_cast<std::size_t>(index)])
                                                                : nullptr;
    case Control::ShopClose:
      return shop ? objectOf(shop->btnClose) : nullptr;
    case Control::ShopBuy:
      return shop ? objectOf(shop->btnUnLocked) : nullptr;
    case Control::ShopCancel:
      return shop ? objectOf(shop->btnCancel) : nullptr;
    case Control::TryOnWatch:
      return tryOn ? objectOf(tryOn->btnOK) : nullptr;
    case Control::TryOnClose:
      return tryOn ? objectOf(tryOn->btnClose) : nullptr;
    case Control::SignDay: {
      if (!sign) return nullptr;
      // A negative index means the day at signedDays: with 2 there, the button titled "Day 3" is
      // returned. Once signedDays reaches kDays the range test fails and the result is null.
      const int day = index < 0 ? sign->signedDays : index;
      return day >= 0 && day < Sign::kDays ? objectOf(sign->btnSigns[static_cast<std::size_t>(day)]) : nullptr;
    }
    case Control::SignClose:
      return sign ? objectOf(sign->btnClose) : nullptr;
    case Control::RateStar:
      return rate && index >= 0 && index < static_cast<int>(rate->rateStarToggle.size())
                 ? objectOf(rate->rateStarToggle[static_cast<std::size_t>(index)])
                 : nullptr;
    case Control::RateClose:
      return rate ? objectOf(rate->btnClose) : nullptr;
    case Control::Test:
      return objectOf(testBtn);
  }
  return nullptr;
}

std::optional<glm::vec2> GameView::PixelOf(Control c, int index) {
  eng::GameObject* o = ControlObject(c, index);
  if (!shown(o)) return std::nullopt;
  if (auto* s = o->getComponent<ui::Selectable>(); s && !s->interactable()) return std::nullopt;
  auto* r = o->getComponent<ui::UiRect>();
  if (!r) return std::nullopt;
  const ui::Rect s = r->screenRect();
  auto* system = world().system<ui::UiSystem>();
  if (c == Control::TowerSurface) {
    // Low on the screen, clear of the HUD's widgets.
    const glm::vec2 p(s.center().x, s.min.y + s.height() * 0.72f);
    // The point lies 72% of the way down: a surface from y = 0 with height 1920 gives 1382.4. It
    // is the only point tried, so a popup over it means nullopt. Without a UiSystem it is returned
    // with no cover test.
    if (!system || system->receiverAt(p) == o) return p;
    return std::nullopt;
  }
  // The centre, or (when a child control covers it, as the video button covers the ring
  // around it) a point nearer the edge that a press would still bring to this control.
  const glm::vec2 c0 = s.center(), h = s.size() * 0.42f;
  // An offset of 0.42 of the full size is 84% of the way to the edge. For the 330-wide video ring
  // at scale 1 that is 138.6 from the centre: past the inner button's half width of 120, yet
  // within the ring's 165.
  const glm::vec2 tries[] = {c0, c0 - glm::vec2(h.x, 0), c0 + glm::vec2(h.x, 0), c0 - glm::vec2(0, h.y),
                             c0 + glm::vec2(0, h.y)};
  const glm::vec2 window = world().input().windowSize();
  for (const glm::vec2& p : tries) {
    // The far edges are excluded: in a window 1080 wide, x = 1080 is already outside.
    const bool onWindow = p.x >= 0 && p.y >= 0 && p.x < window.x && p.y < window.y;
    if (onWindow && (!system || system->receiverAt(p) == o)) return p;
  }
  return std::nullopt;  // off the window, or covered by something else (a popup over it)
}

}  // namespace rf
