// Tween lifetime: targets that go, completions that start or destroy things, cancelling,
// stale handles, and an advance that does not allocate.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "tests/support/alloc_probe/alloc_probe.h"
#include "tween_fixture.h"

namespace {

using namespace eng;

TEST_F(TweenTest, DestroyedTargetStopsWithoutCompletion) {
  GameObject& other = world.createObject("Other");
  int completions = 0, setterCalls = 0;
  tween::moveTo(obj.transform(), {1, 1, 1}, 0.5f).onComplete([&] { ++completions; });
  tween::value(other, 0.0f, 1.0f, 0.5f, [&](float) { ++setterCalls; }).onComplete([&] { ++completions; });
  run(0.25f);
  world.destroy(&obj);
  world.destroy(&other);
  const int callsBefore = setterCalls;
  run(1.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(setterCalls, callsBefore);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// Destroys its own object in update, i.e. before the tweens advance in the same frame.
struct SelfDestruct : Component {
  bool armed = false;
  void update(float) override {
    if (armed) world().destroy(&gameObject());
  }
};

TEST_F(TweenTest, TargetDestroyedEarlierInTheSameFrameGetsNoCompletion) {
  auto* killer = obj.addComponent<SelfDestruct>();
  int completions = 0;
  tween::moveTo(obj.transform(), {1, 0, 0}, 0.5f).onComplete([&] { ++completions; });
  run(0.5f - kDt);
  killer->armed = true;
  frames(1);  // the tween would have ended in this frame
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, CompletionCanChainAnotherTween) {
  // Scale up, then back down, as a score pulse does.
  int downDone = 0;
  tween::scaleTo(obj.transform(), 1.2f, 0.25f).onComplete([&] {
    tween::scaleTo(obj.transform(), 1.0f, 0.25f).onComplete([&] { ++downDone; });
  });
  run(0.25f);
  EXPECT_EQ(obj.transform().localScale(), glm::vec3(1.2f));
  EXPECT_EQ(tweens.activeCount(), 1u);
  run(0.25f);
  EXPECT_EQ(obj.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(downDone, 1);
}

TEST_F(TweenTest, TweenStartedByACompletionWaitsForTheNextFrame) {
  // Two new tweens: one reuses the finished slot, the other lands after it in the pool, where
  // the advance that is running would reach it.
  GameObject& second = world.createObject("Second");
  GameObject& third = world.createObject("Third");
  tween::moveLocalTo(obj.transform(), {1, 0, 0}, 0.25f).onComplete([&] {
    tween::moveLocalTo(second.transform(), {1, 0, 0}, 0.5f).ease(Ease::Linear);
    tween::moveLocalTo(third.transform(), {1, 0, 0}, 0.5f).ease(Ease::Linear);
  });
  run(0.25f);
  EXPECT_EQ(second.transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(third.transform().localPosition(), glm::vec3(0.0f));
  frames(16);
  EXPECT_NEAR(second.transform().localPosition().x, 0.5f, 1e-5f);
  EXPECT_NEAR(third.transform().localPosition().x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, CompletionMayDestroyObjectsAndStartManyTweens) {
  // Enough new tweens to grow the pool while it is being walked.
  GameObject& padlock = world.createObject("Padlock");
  std::vector<GameObject*> bars;
  for (int i = 0; i < 300; ++i) bars.push_back(&world.createObject("Bar"));
  int barsDone = 0;
  tween::moveTo(padlock.transform(), {0, 2, -1}, 0.5f).onComplete([&] {
    world.destroy(&padlock);
    for (GameObject* b : bars) tween::moveTo(b->transform(), {1, 2, 3}, 0.25f).onComplete([&] { ++barsDone; });
  });
  // A tween on the padlock that would outlive it.
  tween::scaleTo(padlock.transform(), 3.0f, 2.0f);
  run(0.5f);
  EXPECT_GE(tweens.capacity(), 300u);
  run(0.5f);
  EXPECT_EQ(barsDone, 300);
  EXPECT_EQ(bars[299]->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, CancelIsSilentAndCancelAllTakesOnlyThatObject) {
  GameObject& other = world.createObject("Other");
  int completions = 0;
  Tween a = tween::moveLocalTo(obj.transform(), {1, 0, 0}, 0.5f).onComplete([&] { ++completions; });
  tween::scaleTo(obj.transform(), 2.0f, 0.5f).onComplete([&] { ++completions; });
  tween::moveLocalTo(other.transform(), {1, 0, 0}, 0.5f).onComplete([&] { ++completions; });
  run(0.25f);
  a.cancel();
  EXPECT_FALSE(a.active());
  const glm::vec3 stoppedAt = obj.transform().localPosition();
  tween::cancelAll(obj);
  run(0.5f);
  EXPECT_EQ(obj.transform().localPosition(), stoppedAt);
  EXPECT_EQ(completions, 1);  // only the other object's
  EXPECT_EQ(other.transform().localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, StaleHandleDoesNotTouchTheTweenThatReusedItsSlot) {
  Tween old = tween::moveLocalTo(obj.transform(), {1, 0, 0}, 0.25f);
  run(0.25f);
  EXPECT_FALSE(old.active());
  Tween fresh = tween::moveLocalTo(obj.transform(), {5, 0, 0}, 0.25f);
  old.cancel();
  old.ease(Ease::InBack).delay(3).loopPingPong();
  EXPECT_TRUE(fresh.active());
  run(0.25f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(5, 0, 0));
}

TEST_F(TweenTest, CompletionCancellingItselfOrOthersIsSafe) {
  GameObject& other = world.createObject("Other");
  Tween self;
  Tween victim = tween::moveLocalTo(other.transform(), {1, 0, 0}, 1.0f);
  int completions = 0;
  self = tween::moveLocalTo(obj.transform(), {1, 0, 0}, 0.25f).onComplete([&] {
    ++completions;
    self.cancel();
    victim.cancel();
  });
  run(0.5f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(victim.active());
  EXPECT_LT(other.transform().localPosition().x, 1.0f);
}

TEST(TweenWithoutSystem, LogsAndReturnsAnEmptyHandle) {
  World world;
  GameObject& o = world.createObject("Lonely");
  log::startCapture();
  Tween t = tween::moveTo(o.transform(), {1, 1, 1}, 0.5f).ease(Ease::Linear).onComplete([] {});
  log::stopCapture();
  EXPECT_FALSE(t.active());
  EXPECT_TRUE(log::capturedContains("TweenSystem"));
  log::clearCapture();
  world.frame(1.0f);
  EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
}

TEST(TweenHandle, OutlivingItsWorldIsHarmless) {
  Tween t;
  {
    World world;
    world.addSystem(std::make_unique<TweenSystem>());
    t = tween::moveTo(world.createObject("O").transform(), {1, 0, 0});
    EXPECT_TRUE(t.active());
  }
  EXPECT_FALSE(t.active());
  t.cancel();
}

TEST_F(TweenTest, AdvancingDoesNotAllocate) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 100; ++i) objs.push_back(&world.createObject("Bob"));
  int completions = 0;
  for (int i = 0; i < 100; ++i) {
    Transform& t = objs[i]->transform();
    switch (i % 4) {
      case 0:
        tween::moveLocalY(t, 0.25f).relative().ease(Ease::Linear).loopPingPong().delay(0.1f);
        break;
      case 1:
        tween::moveTo(t, {1, 2, 3}, 0.2f + i * 0.01f).onComplete([&completions] { ++completions; });
        break;
      case 2:
        tween::scaleTo(t, 2.0f, 0.5f).ease(Ease::OutBack).unscaled();
        break;
      case 3:
        tween::value(*objs[i], glm::vec4(1), glm::vec4(0), 0.8f, [](const glm::vec4&) {});
        break;
    }
  }
  tweens.lateUpdate(world, kDt, kDt);  // first advance outside the probe
  probe::AllocProbe probe;
  for (int i = 0; i < 120; ++i) tweens.lateUpdate(world, kDt, kDt);
  EXPECT_EQ(probe.count(), 0u);
  EXPECT_EQ(completions, 25);
}

}  // namespace

namespace {

using namespace eng;

// Tweens started while a level runs: a completion holding two handles and a flag, and value
// setters of each width, live in the pooled records; the setters still get their own width.
TEST_F(TweenTest, MakingTweensWithHandlesInTheirCallbacksDoesNotAllocate) {
  GameObject& lock = world.createObject("Lock");
  GameObject& panel = world.createObject("Panel");
  tween::moveTo(lock.transform(), {0, 1, 0}, kDt).onComplete([] {});
  frames(2);  // the pool's own first use, outside the probe
  Ref<GameObject> lockRef(&lock), panelRef(&panel);
  bool opened = false;
  float x = 0;
  glm::vec2 slide(0);
  glm::vec3 colour(0);
  {
    probe::AllocProbe probe;
    tween::moveTo(lock.transform(), {0, 2, -1}, 0.25f).onComplete([lockRef, panelRef, thenOpen = true, &opened] {
      opened = thenOpen && lockRef.get() && panelRef.get();
    });
    tween::value(panel, 0.0f, 2.0f, 0.25f, [&x](float v) { x = v; }).ease(Ease::Linear);
    tween::value(panel, glm::vec2(0), glm::vec2(4, 8), 0.25f, [&slide](const glm::vec2& v) { slide = v; });
    tween::value(panel, glm::vec3(0), glm::vec3(1, 2, 3), 0.25f, [&colour](const glm::vec3& v) { colour = v; });
    run(0.25f);
    EXPECT_EQ(probe.count(), 0u);
  }
  EXPECT_TRUE(opened);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(slide, glm::vec2(4, 8));
  EXPECT_EQ(colour, glm::vec3(1, 2, 3));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// A setter cancelled with its tween is destroyed then, not when the slot is next used.
TEST_F(TweenTest, CancelledValueTweenLetsGoOfItsSetter) {
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  Tween t = tween::value(obj, 0.0f, 1.0f, 1.0f, [token](float v) { *token = static_cast<int>(v); });
  token.reset();
  run(0.25f);
  EXPECT_FALSE(watch.expired());
  t.cancel();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
