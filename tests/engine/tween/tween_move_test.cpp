// Transform and value tweens: targets, easing, delay, loops and time scale.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tween_fixture.h"

namespace {

using namespace eng;

// Starts tweens on transforms or with value setters, steps the world frame by frame, and compares
// the transform or the values the setter received with hand-worked numbers. A tween changes
// nothing when it is made; the frames that follow move it. At the fixture's step run(0.25f) is
// exactly 16 frames, which is why tests can stop one frame short of an end or right on it. End
// values are compared with EXPECT_EQ because a finishing tween must write its target itself, while
// values on the way get a tolerance.
TEST_F(TweenTest, MoveReachesTargetExactlyAtTheEndAndCompletesOnce) {
  const glm::vec3 target(1.1f, -2.3f, 0.7f);
  int completions = 0;
  tween::moveTo(obj.transform(), target, 0.5f).onComplete([&] { ++completions; });

  run(0.25f);  // default easing is out-quad: 75 % of the way at half time
  EXPECT_NEAR(obj.transform().position().x, 0.75f * target.x, 1e-5f);
  EXPECT_NEAR(obj.transform().position().y, 0.75f * target.y, 1e-5f);

  frames(15);  // one frame short of the end
  // At 31 of 32 frames out-quad has covered 1 - (1/32)^2, about 0.999 of the way, so x is near
  // 1.0989 and not yet 1.1.
  EXPECT_NE(obj.transform().position(), target);
  EXPECT_EQ(completions, 0);

  frames(1);
  EXPECT_EQ(obj.transform().position(), target);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.activeCount(), 0u);

  // Frames well past the end show that a finished tween neither completes again nor writes to the
  // transform.
  frames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(obj.transform().position(), target);
}

TEST_F(TweenTest, LongFrameOvershootingTheEndStillLandsOnTarget) {
  int completions = 0;
  // OutBack swings past its target before settling, so landing exactly on (3, 4, 5) needs the
  // progress held at 1 when the frame is longer than the 0.3 s duration.
  tween::moveLocalTo(obj.transform(), {3, 4, 5}, 0.3f).ease(Ease::OutBack).onComplete([&] { ++completions; });
  world.frame(1.0f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(3, 4, 5));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EachEntryPointDrivesItsOwnPlacement) {
  // The object sits under a shifted, scaled parent, so world and local values differ.
  struct Case {
    const char* name;
    // Creates the tween on a child that is already placed, since relative and one-axis moves take
    // their start from it.
    std::function<Tween(Transform&)> start;
    // Must read the same space that the tween drives: world position for moveTo, moveBy and moveY,
    // local values for the rest.
    std::function<glm::vec3(Transform&)> read;
    glm::vec3 expected;
  };
  const std::vector<Case> cases = {
      {"moveTo",
       [](Transform& t) {
         return tween::moveTo(t, {1, 2, 3}, 0.5f);
       },
       [](Transform& t) { return t.position(); },
       {1, 2, 3}},
      {"moveLocalTo",
       [](Transform& t) {
         return tween::moveLocalTo(t, {1, 2, 3}, 0.5f);
       },
       [](Transform& t) { return t.localPosition(); },
       {1, 2, 3}},
      {"moveBy",
       [](Transform& t) {
         return tween::moveBy(t, {1, 0, -1}, 0.5f);
       },
       [](Transform& t) { return t.position(); },
       {11, 2, -1}},  // world start (10, 2, 0)
      {"moveLocalBy",
       [](Transform& t) {
         // The offset is added in the parent's space, so its scale of 2 plays no part: local (0,
         // 1, 0) becomes (1, 1, -1).
         return tween::moveLocalBy(t, {1, 0, -1}, 0.5f);
       },
       [](Transform& t) { return t.localPosition(); },
       {1, 1, -1}},
      {"moveY",
       [](Transform& t) { return tween::moveY(t, 7, 0.5f); },
       [](Transform& t) { return t.position(); },
       {10, 7, 0}},
      {"moveLocalX relative",
       [](Transform& t) { return tween::moveLocalX(t, 300, 0.5f).relative(); },
       [](Transform& t) { return t.localPosition(); },
       {300, 1, 0}},
      {"moveLocalZ",
       [](Transform& t) { return tween::moveLocalZ(t, -4, 0.5f); },
       [](Transform& t) { return t.localPosition(); },
       {0, 1, -4}},
      {"scaleTo",
       [](Transform& t) { return tween::scaleTo(t, 1.2f, 0.5f); },
       [](Transform& t) { return t.localScale(); },
       {1.2f, 1.2f, 1.2f}},
  };
  // The parent turns a child's local (0, 1, 0) into world (0, 1, 0) * 2 + (10, 0, 0) = (10, 2, 0).
  // A tween that wrote the wrong space would miss by a wide margin: world (1, 2, 3) is local
  // (-4.5, 1, 1.5).
  GameObject& parent = world.createObject("Parent");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalScale({2, 2, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh child for each case, so no case starts from where the last one ended.
    GameObject& o = world.createObject(c.name, &parent.transform());
    o.transform().setLocalPosition({0, 1, 0});
    c.start(o.transform());
    run(0.5f);
    const glm::vec3 v = c.read(o.transform());
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
  }
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOtherCode) {
  tween::moveLocalX(obj.transform(), 5, 0.5f);
  run(0.25f);
  // Keeps the tween's own x and changes y and z at half time. The end value (5, 9, 8) holds only
  // if the tween leaves those two axes alone instead of writing back the ones it began with.
  obj.transform().setLocalPosition({obj.transform().localPosition().x, 9, 8});
  run(0.25f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(5, 9, 8));
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
  tween::moveLocalTo(obj.transform(), {2, 0, 0}, 1.0f).ease(Ease::Linear).delay(0.5f);
  run(0.25f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(0.0f));
  obj.transform().setLocalPosition({1, 0, 0});  // moved by someone else during the delay
  run(0.25f);
  // The 32 frames so far use up the delay exactly, so progress is still 0 and the object stays
  // where it was last put.
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(1, 0, 0));
  run(0.5f);  // half way from (1, 0, 0)
  EXPECT_NEAR(obj.transform().localPosition().x, 1.5f, 1e-5f);
  run(0.5f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(2, 0, 0));
}

TEST_F(TweenTest, RelativePingPongBobsAroundWhereItBegan) {
  // The idle bob of a pickup: +0.25 on y, linear, endless, after 0.1 s, default duration.
  obj.transform().setLocalPosition({0.5f, 2.0f, 0});
  // With no duration given a leg lasts 1 s, as the samples below show. The offset counts from y at
  // the end of the delay, so the bob runs from 3.0 to 3.25 and not from 2.0.
  Tween bob = tween::moveLocalY(obj.transform(), 0.25f).relative().ease(Ease::Linear).loopPingPong().delay(0.1f);
  world.frame(0.05f);
  obj.transform().setLocalPosition({0.5f, 3.0f, 0});  // placed again before the delay ends
  // Brings the elapsed time to the 0.1 s of delay; the sample times count from here.
  world.frame(0.05f);

  struct Sample {
    float after;  // seconds since the delay ended
    float y;
  };
  // One cycle up and one down take 2 s. At 2.25 s the second climb is a quarter done: 3 + 0.25 *
  // 0.25 = 3.0625. At 10.5 s five round trips have passed and 0.5 s remains, giving 3.125 again.
  const Sample samples[] = {{0.5f, 3.125f},   {1.0f, 3.25f}, {1.5f, 3.125f}, {2.0f, 3.0f},
                            {2.25f, 3.0625f}, {3.0f, 3.25f}, {4.0f, 3.0f},   {10.5f, 3.125f}};
  float at = 0, lo = 10, hi = -10;
  for (const Sample& s : samples) {
    // The slack keeps rounding in the summed 0.05 s steps from adding one frame too many before a
    // sample.
    while (at < s.after - 1e-4f) {
      world.frame(0.05f);
      at += 0.05f;
      // Tracked on each frame, so a swing outside the range between two samples is caught as well.
      lo = std::min(lo, obj.transform().localPosition().y);
      hi = std::max(hi, obj.transform().localPosition().y);
    }
    SCOPED_TRACE(s.after);
    EXPECT_NEAR(obj.transform().localPosition().y, s.y, 1e-3f);
  }
  EXPECT_NEAR(lo, 3.0f, 1e-3f);
  EXPECT_NEAR(hi, 3.25f, 1e-3f);
  EXPECT_EQ(obj.transform().localPosition().x, 0.5f);
  EXPECT_TRUE(bob.active());  // endless
}

TEST_F(TweenTest, FiniteLoopsRunTheirCyclesThenCompleteOnce) {
  struct Case {
    LoopMode mode;
    int cycles;
    // By 1.5 s a second cycle is half done. Restart is half way up again and PingPong half way
    // back, so both read 0.5; a single cycle has already ended at 1.
    float at1_5;  // x after 1.5 s of a 1 s linear move from 0 to 1
    // A cycle is one leg, so an even number of PingPong legs ends at the start, 0, and an odd
    // number at the target, 1.
    float end;
  };
  const Case cases[] = {{LoopMode::Restart, 2, 0.5f, 1.0f},
                        {LoopMode::PingPong, 2, 0.5f, 0.0f},
                        {LoopMode::PingPong, 3, 0.5f, 1.0f},
                        {LoopMode::Restart, 1, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " x" << c.cycles);
    GameObject& o = world.createObject("Looper");
    int completions = 0;
    tween::moveLocalX(o.transform(), 1, 1).ease(Ease::Linear).loops(c.cycles, c.mode).onComplete([&] {
      ++completions;
    });
    run(1.5f);
    EXPECT_NEAR(o.transform().localPosition().x, c.at1_5, 1e-5f);
    EXPECT_EQ(completions, c.cycles == 1 ? 1 : 0);
    // Brings the total to cycles + 1 seconds, one second past the end, where a second completion
    // would show.
    run(c.cycles - 1.5f + 1.0f);
    EXPECT_EQ(o.transform().localPosition().x, c.end);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
  GameObject& ui = world.createObject("Popup");
  int uiDone = 0;
  tween::moveLocalTo(obj.transform(), {1, 0, 0}, 0.5f);
  tween::moveLocalTo(ui.transform(), {1, 0, 0}, 0.5f).unscaled().onComplete([&] { ++uiDone; });
  // Set before any frame has run, so the scaled tween has not moved at all and must still be at
  // exactly zero.
  world.time().timeScale = 0;
  run(0.5f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(ui.transform().localPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(uiDone, 1);

  world.time().timeScale = 1;
  // A full 0.5 s is needed again, since time passed at scale 0 did not count towards the tween.
  run(0.5f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, ApplicationPauseFreezesEvenUnscaledTweens) {
  tween::moveLocalTo(obj.transform(), {1, 0, 0}, 0.5f).unscaled();
  // Held for 1 s, twice the duration, so an unscaled tween that ignored the pause would have
  // finished.
  world.holdPause(eng::PauseHolder::Focus, true);
  run(1.0f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(0.0f));
  // Once released the tween needs its whole 0.5 s: the paused time is not caught up.
  world.holdPause(eng::PauseHolder::Focus, false);
  run(0.5f);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, ValueTweensFeedTheSetterFromStartToEnd) {
  std::vector<glm::vec4> colours;
  int completions = 0;
  tween::value(obj, glm::vec4(1), glm::vec4(0, 0, 0, 1), 0.8f, [&](const glm::vec4& c) { colours.push_back(c); })
      .ease(Ease::Linear)
      .onComplete([&] { ++completions; });
  float scale = 0;
  tween::value(obj, 1.0f, 1.2f, 0.2f, [&](float s) { scale = s; });
  glm::vec2 anchored(0);
  tween::value(obj, glm::vec2(0, -362), glm::vec2(0, 0), 0.5f, [&](const glm::vec2& p) { anchored = p; });

  run(0.5f);
  ASSERT_FALSE(colours.empty());
  // Red falls from 1 to 0 over 0.8 s, so at 0.5 s it is 1 - 0.625 = 0.375.
  EXPECT_NEAR(colours.back().r, 1.0f - 0.5f / 0.8f, 1e-5f);
  EXPECT_EQ(colours.back().a, 1.0f);
  // Twenty more frames make 52, or 0.8125 s, the first frame time past 0.8 s (51 frames give
  // 0.796875). The last call must therefore pass the end colour and not a value beyond it.
  run(0.3125f);
  EXPECT_EQ(colours.back(), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(completions, 1);
  // This tween ended on the 13th frame, so the setter's last value has to be the exact target.
  EXPECT_EQ(scale, 1.2f);
  EXPECT_EQ(anchored, glm::vec2(0, 0));
  const std::size_t calls = colours.size();
  run(0.5f);
  EXPECT_EQ(colours.size(), calls);  // no calls after the end
}

TEST_F(TweenTest, ZeroDurationJumpsToTheTargetOnTheNextAdvance) {
  int completions = 0;
  tween::moveLocalTo(obj.transform(), {4, 0, 0}, 0).onComplete([&] { ++completions; });
  // Even with a duration of zero, starting the tween writes nothing; the jump and the completion
  // both come with the next frame.
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(0.0f));
  frames(1);
  EXPECT_EQ(obj.transform().localPosition(), glm::vec3(4, 0, 0));
  EXPECT_EQ(completions, 1);
}

}  // namespace
