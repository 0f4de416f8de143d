// Steady-state frames of the UI allocate nothing: routing a drag and building the draw list
// of a HUD-like screen reuse their buffers and cached text geometry.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/alloc_probe/alloc_probe.h"

namespace {

using namespace uitest;
using Type = PointerEvent::Type;

TEST(UiFrame, DoesNotAllocateOnceWarm) {
  UiWorld w({540, 960});
  Font* font = FontLibrary::instance().load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  ASSERT_NE(font, nullptr);

  GameObject& surfaceObject = w.world.createObject("TouchArea", &w.canvasObject.transform());
  auto* surface = surfaceObject.addComponent<InputSurface>();
  float dragged = 0;
  surface->onDrag.add([&](glm::vec2 p) { dragged = p.x; });
  int clicks = 0;
  w.button("Skin", {300, 800}, {200, 200}, &clicks);
  GameObject& scoreObject = w.element("Score", nullptr, {0.5f, 1}, {0, -100}, {600, 120});
  auto* score = scoreObject.addComponent<Text>();
  score->setText("12");
  score->setOutline({true, {0, 0, 0, 1}, 3});
  auto* best = w.element("Best", nullptr, {0.5f, 1}, {0, -250}, {900, 100}).addComponent<Text>();
  best->setText("Best Score: 120");
  best->setShadow({true, {0, 0, 0, 0.5f}, {4, -4}});
  auto* timer = w.image("Timer", {0, 0}, {300, 300}).getComponent<ui::Image>();
  timer->setFillMethod(FillMethod::Radial360);
  timer->setCornerRadius(150);
  auto* progress = w.image("Progress", {0, -700}, {800, 40}).getComponent<ui::Image>();
  progress->setFillMethod(FillMethod::Horizontal);
  progress->setCornerRadius(20);

  int frame = 0;
  auto step = [&] {
    ++frame;
    // The x moves one pixel a frame, so the drag has a new position to report each time. From
    // frame 95 it reaches 195, the left edge of Timer's rectangle, but the surface holds the press
    // and still hears the drag.
    w.push(Type::Move, {100.0f + static_cast<float>(frame), 500});
    if (frame % 7 == 0) {  // now and then the finger lifts, taps the button and drags again
      w.push(Type::Release, {100, 500});
      // Skin's centre in window pixels: 540 + 300 across and 960 - 800 down the 1080x1920 canvas
      // is (840, 160), halved by the 540x960 window.
      w.push(Type::Press, {420, 80});
      w.push(Type::Release, {420, 80});
      w.push(Type::Press, {100, 500});
    }
    w.world.input().beginFrame();
    w.ui.beginFrame(w.world);
    score->setText(frame % 2 ? "13" : "12");
    timer->setFillAmount(static_cast<float>(frame % 60) / 60.0f);
    progress->setFillAmount(static_cast<float>(frame % 30) / 30.0f);
    w.ui.buildDrawList();
  };
  w.push(Type::Press, {100, 500});
  // Frames 1 to 70 go through both texts, all 60 timer fills, all 30 progress fills and ten taps,
  // so the counted frames bring no new text or fill.
  for (int i = 0; i < 70; ++i) step();  // warm: buffers reach their working size

  probe::AllocProbe probe;
  for (int i = 0; i < 120; ++i) step();
  EXPECT_EQ(probe.count(), 0u);
  // Frame 190 is the last: x is 290, and 190 / 7 gives 27 taps, the last of them at frame 189,
  // after which the finger went down again.
  EXPECT_TRUE(surface->isDown());
  EXPECT_EQ(dragged, 100.0f + static_cast<float>(frame));
  EXPECT_EQ(clicks, frame / 7);
  // An empty draw list would allocate nothing either, so this shows that the frames really drew.
  EXPECT_GT(w.ui.drawList().vertices.size(), 100u);
}

}  // namespace
