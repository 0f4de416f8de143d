// The silent back-end: what it records, and voices that last as long as their clips.
#include "engine/audio/silent/silent_backend.h"

#include <gtest/gtest.h>

#include "audio_test_util.h"

namespace {

using eng::PlayDesc;
using eng::PlayKind;

// The defaults are full gain, no loop and the origin, so a call spells out only what its test
// depends on.
PlayDesc desc(PlayKind kind, float gain = 1, bool loop = false, glm::vec3 at = glm::vec3(0)) {
  PlayDesc d;
  d.kind = kind;
  d.gain = gain;
  d.loop = loop;
  d.position = at;
  return d;
}

TEST(SilentBackend, RecordsEveryRequestWithKindTimeAndGain) {
  eng::SilentBackend silent;
  auto plat = rf_test::tone("hit plat", 300, 0.12);
  auto coin = rf_test::tone("hit_coin", 1000, 0.25);
  silent.play(plat, desc(PlayKind::Play));
  // Moves the clock between requests: the first is stamped 0.0 and the next two 0.5.
  silent.advance(0.5);
  silent.play(coin, desc(PlayKind::OneShot, 0.0f));
  silent.play(coin, desc(PlayKind::AtPoint, 0.5f, false, {1, 2, 3}));
  silent.play(nullptr, desc(PlayKind::OneShot));  // nothing to play: not a request

  const auto r = silent.records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].clip, "hit plat");
  EXPECT_EQ(r[0].kind, PlayKind::Play);
  EXPECT_DOUBLE_EQ(r[0].time, 0.0);
  EXPECT_EQ(r[1].kind, PlayKind::OneShot);
  EXPECT_DOUBLE_EQ(r[1].time, 0.5);
  EXPECT_FLOAT_EQ(r[1].gain, 0.0f);
  EXPECT_EQ(r[2].kind, PlayKind::AtPoint);
  EXPECT_EQ(r[2].position, glm::vec3(1, 2, 3));
  // Counting by name takes in both coin requests, even the one at gain 0; adding a kind narrows it
  // to the single AtPoint.
  EXPECT_EQ(silent.count("hit_coin"), 2);
  EXPECT_EQ(silent.count("hit_coin", PlayKind::AtPoint), 1);
  EXPECT_EQ(silent.count("death"), 0);
  ASSERT_NE(silent.last(), nullptr);
  EXPECT_EQ(silent.last()->kind, PlayKind::AtPoint);

  silent.clearRecords();
  EXPECT_TRUE(silent.records().empty());
  EXPECT_EQ(silent.last(), nullptr);
}

TEST(SilentBackend, KeepsTheLatestRequestsWhenItsRingIsFull) {
  // The second argument is the ring's size. Six requests, c0 to c5, into four places push out c0
  // and c1, while recordedTotal still counts all six.
  eng::SilentBackend silent(32, 4);
  std::vector<std::shared_ptr<eng::AudioClip>> clips;
  for (int i = 0; i < 6; ++i) clips.push_back(rf_test::tone("c" + std::to_string(i), 400, 0.01));
  for (auto& c : clips) silent.play(c, desc(PlayKind::OneShot));
  const auto r = silent.records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r.front().clip, "c2");
  EXPECT_EQ(r.back().clip, "c5");
  EXPECT_EQ(silent.recordedTotal(), 6u);
}

TEST(SilentBackend, VoicesEndWithTheirClipUnlessLooping) {
  eng::SilentBackend silent;
  auto clip = rf_test::tone("blip", 500, 0.12);
  auto once = silent.play(clip, desc(PlayKind::OneShot));
  auto looped = silent.play(clip, desc(PlayKind::Play, 1, true));
  // Seven frames of 1/60 s stop just short of the 0.12 s clip; the eighth reaches 0.1333 s and
  // ends it.
  for (int frame = 0; frame < 7; ++frame) silent.update(1.0f / 60);  // 0.1167 s
  EXPECT_TRUE(silent.isPlaying(once));
  silent.update(1.0f / 60);
  EXPECT_FALSE(silent.isPlaying(once));
  EXPECT_TRUE(silent.isPlaying(looped));
  silent.advance(10);
  EXPECT_TRUE(silent.isPlaying(looped));
  // Clearing the loop lets the voice run out at the end of its current pass. The clip lasts 0.12
  // s, so 0.2 s is enough from whatever point it had reached.
  silent.setLoop(looped, false);
  silent.advance(0.2);
  EXPECT_FALSE(silent.isPlaying(looped));
  EXPECT_EQ(silent.playingVoices(), 0);
}

TEST(SilentBackend, AClipWithoutSamplesLastsItsLength) {
  // A headless run's clips are never filled: their lengths alone time the voices.
  eng::SilentBackend silent;
  // 2205 frames at 22050 Hz make 0.1 s, so the voice is still there at 0.09 s and gone at 0.11 s.
  auto clip = eng::AudioClip::deferred("blip", 22050, 1, 2205);
  auto once = silent.play(clip, desc(PlayKind::OneShot));
  silent.advance(0.09);
  EXPECT_TRUE(silent.isPlaying(once));
  silent.advance(0.02);
  EXPECT_FALSE(silent.isPlaying(once));
  // Playing and timing the clip must not have given it samples.
  EXPECT_FALSE(clip->ready());
}

TEST(SilentBackend, PauseHoldsVoicesWhileTheClockRuns) {
  eng::SilentBackend silent;
  auto v = silent.play(rf_test::tone("blip", 500, 0.2), desc(PlayKind::OneShot));
  silent.advance(0.1);
  silent.setPaused(true);
  // A request made during the pause is recorded and gets a voice at once, but that voice uses up
  // none of its length until the pause ends.
  auto started = silent.play(rf_test::tone("late", 500, 0.2), desc(PlayKind::OneShot));
  // Far longer than either clip, so a voice that still aged while paused would be gone by the
  // checks below.
  silent.advance(5);
  EXPECT_TRUE(silent.isPlaying(v));
  EXPECT_TRUE(silent.isPlaying(started));
  EXPECT_DOUBLE_EQ(silent.last()->time, 0.1);
  silent.setPaused(false);
  // Falls between the two remainders, 0.1 s and 0.2 s, so just one voice ends. The clock has
  // counted the pause too: 0.1 + 5 + 0.15 = 5.25.
  silent.advance(0.15);
  EXPECT_FALSE(silent.isPlaying(v));       // had 0.1 s left
  EXPECT_TRUE(silent.isPlaying(started));  // had all of its 0.2 s
  EXPECT_DOUBLE_EQ(silent.now(), 5.25);
}

TEST(SilentBackend, AFullPoolCutsTheOldestOneOffButNeverALoop) {
  eng::SilentBackend silent(3);
  auto clip = rf_test::tone("blip", 500, 1.0);
  auto music = silent.play(clip, desc(PlayKind::Play, 1, true));
  auto a = silent.play(clip, desc(PlayKind::OneShot));
  auto b = silent.play(clip, desc(PlayKind::OneShot));
  // The music, a and b already fill the three voices. The music is the oldest but loops, so a
  // gives way to c.
  auto c = silent.play(clip, desc(PlayKind::OneShot));
  EXPECT_TRUE(silent.isPlaying(music));
  EXPECT_FALSE(silent.isPlaying(a));
  EXPECT_TRUE(silent.isPlaying(b));
  EXPECT_TRUE(silent.isPlaying(c));
  silent.stop(a);  // a stale handle must not touch the voice that took its place
  EXPECT_TRUE(silent.isPlaying(c));
  EXPECT_EQ(silent.playingVoices(), 3);
}

TEST(SilentBackend, GainAndHandlesOfOtherBackendsAreIgnored) {
  eng::SilentBackend one, two;
  auto clip = rf_test::tone("blip", 500, 1.0);
  auto v = one.play(clip, desc(PlayKind::OneShot, 0.8f));
  // Each back-end has played once, so v and w differ only in the back-end they belong to.
  auto w = two.play(clip, desc(PlayKind::OneShot));
  EXPECT_FLOAT_EQ(one.gain(v), 0.8f);
  one.setGain(v, 0);
  EXPECT_FLOAT_EQ(one.gain(v), 0.0f);
  one.stop(w);  // same slot and serial, other back-end
  EXPECT_TRUE(two.isPlaying(w));
  EXPECT_FALSE(one.isPlaying(w));
}

}  // namespace
