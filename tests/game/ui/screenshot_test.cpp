// Screenshots of the HUD over the real play scene in a window under a private Xvfb: the start
// of a level, the game-over screen, the skin shop and the sign-in popup, each checked for its
// key elements where the layout puts them. RF_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/glfw/glfw_platform.h"
#include "engine/platform/glfw/virtual_display.h"
#include "engine/render/png_writer.h"
#include "game/ui/hud_style.h"
#include "game/ui/sign.h"
#include "game/ui/skin_view.h"
#include "tests/game/ui/hud_fixture.h"
#include "tests/support/gl_driver.h"

namespace {

using namespace hudtest;
namespace ui = eng::ui;

class ScreenshotTest : public HudTest {
 protected:
  // One display serves every test of the suite, while each test opens its own window on it.
  static std::unique_ptr<eng::VirtualDisplay> display_;
  std::unique_ptr<eng::GlfwPlatform> platform;
  eng::Image shot;

  static void SetUpTestSuite() {
    // Without Xvfb the display stays null and SetUp skips each test. If Xvfb is there but does not
    // start, the failure is reported here and each test then fails in SetUp.
    if (display_ || !eng::VirtualDisplay::available()) return;
    rf::test::KeepGlDriverLoaded();
    std::string error;
    display_ = eng::VirtualDisplay::start(1280, 1024, &error);
    if (!display_) ADD_FAILURE() << error;
  }
  static void TearDownTestSuite() { display_.reset(); }

  void SetUp() override {
    // Has to come before the check of display_, or a machine without Xvfb would fail instead of
    // skipping.
    if (!eng::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(display_) << "no virtual display";
    fullScene = true;
    // The clock is fixed so that the sign-in popup does not cover the other screens. SignInPopup
    // sets a later day before it opens the game.
    rf::Sign::Now = [] { return rf::LocalDateTime{2024, 5, 10, 12, 0, 0}; };  // nothing due
  }
  void TearDown() override {
    // The platform was created on this world and holds a pointer to the UI's draw list, so it is
    // released before the base fixture is taken down.
    platform.reset();
    HudTest::TearDown();
  }
  void open() {
    // The world and the UI have to exist before the window is created on them. Values a test wants
    // to see at the start must be stored before open().
    launch();
    std::string error;
    platform = eng::GlfwPlatform::create({.vsync = false, .limitFrameRate = false}, world(), &error);
    ASSERT_TRUE(platform) << error;
    platform->setOverlay(&ui().drawList());
    frames(3);
  }
  // Draws the frame, keeps it in `shot` and, when asked, in RF_SCREENSHOT_DIR/<name>.png.
  void capture(const char* name) {
    // A fresh frame is drawn first, so the picture shows what the test has just changed.
    frame();
    shot = platform->captureFrame();
    if (const char* dirName = std::getenv("RF_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(eng::writePng(std::string(dirName) + "/" + name + ".png", shot, &error)) << error;
    }
  }
  // Reads the last capture, so capture() must have run. Coordinates outside the picture are held
  // to its edge. Rows are stored one after another with four bytes a pixel: in a picture 540 wide,
  // pixel (10, 2) starts at byte (2 * 540 + 10) * 4 = 4360. Channels come back as 0 to 1.
  glm::vec4 pixel(glm::vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, shot.width - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, shot.height - 1);
    const std::uint8_t* c =
        &shot.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)) *
                   4];
    return glm::vec4(c[0], c[1], c[2], c[3]) / 255.0f;
  }
  // The weights add up to 1, so white gives 1 and black 0. They are applied to the stored values
  // without undoing gamma, so the limits in the tests are on that scale too.
  static float luminance(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
  // Each channel has to be within the tolerance on its own. Alpha is not compared.
  static bool near(const glm::vec4& a, const glm::vec4& b, float tol = 0.08f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
  }
  // The cast is needed only because screenRectOf takes a non-const object.
  ui::Rect rectOf(const eng::GameObject& o) { return ui().screenRectOf(const_cast<eng::GameObject&>(o)); }
  glm::vec2 centreOf(const eng::GameObject& o) { return rectOf(o).center(); }
  // Fraction of the pixels in a window rectangle that pass `test`.
  template <class Test>
  float share(const ui::Rect& r, Test test) const {
    // The right and bottom edges are left out, and the corners are cut to whole pixels. A
    // rectangle without pixels gives 0 instead of a division by zero. Parts outside the picture
    // count as its edge pixels, because pixel() clamps.
    int hit = 0, all = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++all)
        if (test(pixel({x, y}))) ++hit;
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0.0f;
  }
  // A text drawn in its rectangle: some of its pixels are near the text's colour.
  ::testing::AssertionResult hasText(const ui::Text* t, float minShare = 0.03f) {
    // Glyphs fill only a small part of their box, so a few per cent are enough. The wider
    // tolerance of 0.12 lets in some of the edge pixels, which are blended with the background.
    const glm::vec4 want = t->color();
    const float s = share(rectOf(t->gameObject()), [&](const glm::vec4& c) { return near(c, want, 0.12f); });
    if (s >= minShare) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << t->text() << "\": " << s * 100 << "% of its box in its colour";
  }
  // The path must lead to an existing child, since the result is used without a check.
  const eng::GameObject& child(const eng::GameObject& o, const char* path) {
    return o.transform().find(path)->gameObject();
  }
};

std::unique_ptr<eng::VirtualDisplay> ScreenshotTest::display_;

TEST_F(ScreenshotTest, StartOfALevel) {
  rf::PrefsUtil::SetInt("STR_COINS", 1250);
  rf::PrefsUtil::SetInt("STR_SCORE", 86);
  // Levels are counted from 0 here and shown from 1, so 11 appears as "12".
  rf::PlayerData::Instance().SetCurrentLevel(11);
  open();
  // The bar fills by the rest of this value: 1 - 0.65 = 0.35. The samples below at 20 % and 60 %
  // of its width lie on either side of that edge.
  view->SetProgress(0.65f);
  capture("start");
  // Pixel positions from the layout fit the picture only if both have the same size.
  ASSERT_EQ(shot.width, 540);
  EXPECT_EQ(view->txtCurrentLevel->text(), "12");
  EXPECT_TRUE(hasText(view->txtCurrentLevel));
  EXPECT_TRUE(hasText(view->txtNextLevel));
  EXPECT_TRUE(hasText(view->txtCoins));
  EXPECT_TRUE(hasText(view->txtScore));
  EXPECT_TRUE(hasText(view->txtBestScore));
  EXPECT_TRUE(hasText(child(*view->text.get(), "Label").getComponent<ui::Text>()));
  // The badge: a gold ring round a white disc; the bar gold up to 35 %, then the pale track.
  const ui::Rect badge = rectOf(child(*view->Info, "Current"));
  // Four pixels in from the left edge, at mid-height, lies on the ring and not yet on the white
  // disc.
  EXPECT_TRUE(near(pixel({badge.min.x + 4, badge.center().y}), rf::hud::color::kGold, 0.1f));
  const ui::Rect bar = rectOf(child(*view->Info, "Track"));
  EXPECT_TRUE(near(pixel({bar.min.x + bar.width() * 0.2f, bar.center().y}), rf::hud::color::kGold, 0.1f));
  // The tolerance is wider than in the check above, so a colour merely close to gold fails here
  // too.
  EXPECT_FALSE(near(pixel({bar.min.x + bar.width() * 0.6f, bar.center().y}), rf::hud::color::kGold, 0.2f));
  // The coin picture and the skin button's white face.
  const glm::vec4 coin = pixel(centreOf(child(view->txtCoins->gameObject(), "CoinIcon")));
  // Much red and little blue is enough to tell gold from the background without fixing the
  // picture's exact shade.
  EXPECT_GT(coin.r, 0.8f);
  EXPECT_LT(coin.b, 0.4f);
  const ui::Rect skin = rectOf(view->btnSkin->gameObject());
  EXPECT_GT(luminance(pixel({skin.min.x + skin.width() * 0.12f, skin.center().y})), 0.85f);
}

TEST_F(ScreenshotTest, GameOverScreen) {
  open();
  rf::GamePlay::Instance->GameOver(nullptr);
  // Long enough for the ball's break to finish and the game-over screen to come up, and short
  // enough that the revive offer is still running.
  seconds(2.5f);
  capture("game_over");
  const eng::GameObject& panel = child(*view->over, "Panel/Face");
  const ui::Rect p = rectOf(panel);
  EXPECT_TRUE(near(pixel({p.min.x + 24, p.center().y}), rf::hud::color::kPanel, 0.03f)) << "a white panel";
  // Outside the panel the scene is dimmed: dark everywhere down the side.
  EXPECT_GT(share({{0, 0}, {p.min.x - 4, static_cast<float>(shot.height)}},
                  [](const glm::vec4& c) { return luminance(c) < 0.45f; }),
            0.95f);
  EXPECT_TRUE(hasText(child(panel, "Title").getComponent<ui::Text>()));
  // The ring runs clockwise from 12 o'clock: after 2.5 of 6 s the right side is still orange,
  // the left (the end of the turn) is spent.
  const ui::Rect ring = rectOf(view->btnVideoLife->gameObject());
  // The ring lies just inside the button's edge, which is at 0.5 of the width. With 3.5 of 6 s
  // left the arc spans 3.5 / 6 * 360 = 210 degrees, so the right side at 90 is covered and the
  // left at 270 is not. Both checks hold while between a quarter and three quarters of the time
  // remains.
  const float r = ring.width() * 0.46f;
  const glm::vec2 c = ring.center();
  EXPECT_TRUE(near(pixel(c + glm::vec2(r, 0)), rf::hud::color::kOrange, 0.1f));
  EXPECT_FALSE(near(pixel(c + glm::vec2(-r, 0)), rf::hud::color::kOrange, 0.2f));
  EXPECT_TRUE(near(pixel(centreOf(view->btnReplay->gameObject()) + glm::vec2(-100, 0)), rf::hud::color::kGreen, 0.1f));
  EXPECT_TRUE(
      hasText(view->btnReplay->gameObject().transform().find("Face/Label")->gameObject().getComponent<ui::Text>()));
  // The skin that died stands on the panel.
  const glm::vec4 ball = pixel(centreOf(child(*view->over, "Move")));
  // Only a difference from the panel is asked for, so the check does not depend on the ball's
  // exact shading.
  EXPECT_FALSE(near(ball, rf::hud::color::kPanel, 0.1f));
}

TEST_F(ScreenshotTest, SkinShop) {
  rf::PrefsUtil::SetInt("STR_COINS", 420);
  // Unlocked before the game opens, so the shop has an owned skin 5 to compare with the locked
  // skin 7.
  rf::SkinManager::Instance().skins[5].SetLocked(false);
  open();
  ASSERT_TRUE(tap(Control::Skin));
  seconds(0.1f);
  capture("shop");
  auto* sv = view->Skin->getComponent<rf::SkinView>();
  const ui::Rect marker = rectOf(sv->select->gameObject());
  EXPECT_TRUE(near(pixel({marker.min.x + 3, marker.center().y}), rf::hud::color::kGreen, 0.1f)) << "skin 0 marked";
  // A locked skin: grey ball, white padlock in its middle, the dark price badge below.
  const ui::Rect locked = rectOf(sv->btns[7]->gameObject());
  // Window y grows downwards, so this point is a little right of and below the middle, on the
  // padlock's body.
  const glm::vec4 lock = pixel(locked.center() + glm::vec2(locked.width() * 0.1f, locked.height() * 0.15f));
  EXPECT_GT(luminance(lock), 0.9f);
  const glm::vec4 lockedBody = pixel(locked.center() + glm::vec2(-locked.width() * 0.3f, -locked.height() * 0.05f));
  // Grey has equal red, green and blue, so the summed differences stay near 0 however light or
  // dark the ball is shaded.
  EXPECT_LT(std::abs(lockedBody.r - lockedBody.g) + std::abs(lockedBody.g - lockedBody.b), 0.08f) << "greyed";
  // An owned skin in its colours, without a badge.
  const glm::vec4 owned = pixel(rectOf(sv->btns[5]->gameObject()).center() + glm::vec2(-20, 10));
  EXPECT_GT(owned.b - owned.g, 0.15f) << "purple";
  // The price is held to a lower share than other texts: 2 % of its box instead of 3 %.
  EXPECT_TRUE(hasText(child(sv->btns[7]->gameObject(), "Image/Price").getComponent<ui::Text>(), 0.02f));
}

TEST_F(ScreenshotTest, SignInPopup) {
  // Two days are already received, so index 0 carries the received mark, index 2 is due and index
  // 4 is still to come.
  rf::PrefsUtil::SetInt("SIGNNUM", 2);
  rf::Global::canShowSign = true;
  // Replaces the day set in SetUp, and has to do so before open(), because the popup is expected
  // as soon as the game has started.
  rf::Sign::Now = [] { return rf::LocalDateTime{2024, 5, 20, 12, 0, 0}; };
  open();
  capture("sign_in");
  ASSERT_EQ(view->CurrentScreen(), Screen::SignIn);
  auto* sign = view->m_Sign->getComponent<rf::Sign>();
  const ui::Rect due = rectOf(sign->btnSigns[2]->gameObject());
  EXPECT_TRUE(near(pixel({due.min.x + 12, due.center().y}), rf::hud::color::kBlue, 0.1f)) << "the due day, bright";
  const ui::Rect later = rectOf(sign->btnSigns[4]->gameObject());
  EXPECT_FALSE(near(pixel({later.min.x + 12, later.center().y}), rf::hud::color::kBlue, 0.1f)) << "later days faded";
  const ui::Rect done = rectOf(*sign->geted[0]);
  // Sampled below the middle of the mark, where the disc itself shows.
  EXPECT_TRUE(near(pixel(done.center() + glm::vec2(0, done.height() * 0.17f)), rf::hud::color::kGreen, 0.12f))
      << "the received mark's disc";
  const ui::Rect last = rectOf(sign->btnSigns[6]->gameObject());
  EXPECT_GT(last.width(), due.width() * 1.5f) << "day 7 takes two places";
  EXPECT_TRUE(
      hasText(sign->btnSigns[6]->gameObject().transform().find("Face/Reward")->gameObject().getComponent<ui::Text>()));
}

TEST_F(ScreenshotTest, ConfirmationsOfferAndRatePrompt) {
  rf::PrefsUtil::SetInt("STR_OPEN_APPLICATION", 2);
  open();
  ASSERT_TRUE(tap(Control::OpenExit));
  capture("pause");
  const eng::GameObject& exitPanel = child(*view->ExitTanChuang, "Panel/Face");
  EXPECT_TRUE(hasText(child(exitPanel, "Title").getComponent<ui::Text>()));
  const ui::Rect quit = rectOf(view->btnExit->gameObject());
  // Close to the left edge, at mid-height, where the button's face is clear of its label.
  EXPECT_TRUE(near(pixel({quit.min.x + quit.width() * 0.08f, quit.center().y}), rf::hud::color::kRed, 0.1f));
  // The pause panel has to go first: it stops the game's time and would catch the tap meant for
  // the tower.
  ASSERT_TRUE(tap(Control::CloseExit));

  app->run(1.0f);  // a video is ready
  // Asks for a point where the tower's surface can really be pressed, as HUD pieces lie over parts
  // of it. The tap there brings up the try-on offer.
  const auto surface = view->PixelOf(Control::TowerSurface);
  ASSERT_TRUE(surface);
  tapAt(*surface);
  ASSERT_EQ(view->CurrentScreen(), Screen::TryOn);
  capture("try_on");
  const ui::Rect ok = rectOf(view->m_TryOn->transform().find("Panel/Face/btnOK")->gameObject());
  // The label covers part of the button, so 40 % in the face's colour is enough.
  EXPECT_GT(share(ok, [](const glm::vec4& c) { return near(c, rf::hud::color::kOrange, 0.1f); }), 0.4f);
  ASSERT_TRUE(tap(Control::TryOnClose));

  view->ShowRate();
  frame();
  capture("rate");
  const eng::GameObject* rate = view->RatePopup();
  ASSERT_TRUE(rate);
  // Stars start grey; the panel is white round them.
  const glm::vec4 star = pixel(centreOf(rate->transform().find("Panel/Face/Star3")->gameObject()));
  EXPECT_TRUE(near(star, rf::hud::color::kGrey, 0.1f));
  // The index starts at 0 but the objects' names at 1, so this taps Star4. Stars 1 to 4 light up,
  // which makes Star3 gold and leaves Star5 grey.
  ASSERT_TRUE(tap(Control::RateStar, 3));
  // Taken right after the tap: the popup closes half a second later, and `rate` and its stars go
  // with it.
  capture("rate_stars");
  EXPECT_TRUE(
      near(pixel(centreOf(rate->transform().find("Panel/Face/Star3")->gameObject())), rf::hud::color::kGold, 0.1f));
  EXPECT_TRUE(
      near(pixel(centreOf(rate->transform().find("Panel/Face/Star5")->gameObject())), rf::hud::color::kGrey, 0.1f));
}

}  // namespace
