// The sound synthesiser, run for real: six clips that load, last about as long as meant,
// sit at a comfortable level without clipping or clicking, loop seamlessly (the music), come
// out the same on every run, and are heard when played through OpenAL.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/audio/openal/openal_backend.h"

namespace {

// The build puts the tools beside the asset folder.
const std::filesystem::path kSynth = std::filesystem::path(RF_TEST_ASSETS).parent_path() / "tools" / "rf_synth";

// Runs the tool through the shell and returns its exit code, or -1 if it did not exit normally.
// The tool's path is quoted here, but callers must quote any path inside args themselves. Error
// output is dropped, so a failing run shows only as its code.
int runSynth(const std::string& args) {
  const int status = std::system(("'" + kSynth.string() + "' " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the raw bytes, with no newline translation, so files can be compared exactly; one that
// cannot be opened reads as an empty string.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level relative to 16-bit full scale: 32768 gives 0 dBFS and 16384 about -6. The tiny floor keeps
// silence from taking the logarithm of zero.
double dbfs(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

struct Expected {
  const char* file;
  double seconds;
  double peakLo, peakHi;  // dBFS
};
// The music is meant to sit below the effects: its peak must lie between about 10362 and 13045,
// theirs between about 20675 and 26028.
const Expected kClips[] = {
    {"music.wav", 16.0, -10, -8},   {"hit plat.wav", 0.12, -4, -2}, {"hit glass.wav", 0.35, -4, -2},
    {"hit_coin.wav", 0.25, -4, -2}, {"death.wav", 0.7, -4, -2},     {"Win.wav", 1.2, -4, -2},
};

// The tool runs once for the whole suite and the tests share its output folder, so they must only
// read from it. A failed run is kept in exitCode, which each test asserts before it touches a
// file.
class Synth : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out = new rf_test::TempDir();
    exitCode = runSynth("'" + (out->path() / "Audio").string() + "'");
  }
  static void TearDownTestSuite() {
    delete out;
    out = nullptr;
  }
  static std::filesystem::path file(const char* name) { return out->path() / "Audio" / name; }
  static inline rf_test::TempDir* out = nullptr;
  static inline int exitCode = -1;
};

TEST_F(Synth, WritesSixCleanClipsOfTheRightLengthAndLevel) {
  ASSERT_EQ(exitCode, 0) << kSynth;
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.file);
    auto clip = eng::AudioClip::load(file(e.file));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_TRUE(clip->sampleRate() == 22050 || clip->sampleRate() == 44100) << clip->sampleRate();
    // The tolerance scales with the clip: 13.6 to 18.4 s for the music, but only 0.018 s either
    // way for the shortest hit.
    EXPECT_NEAR(clip->duration(), e.seconds, e.seconds * 0.15);

    const auto& s = clip->samples();
    const int peak = rf_test::peakOf(s);
    double sumSquares = 0;
    for (std::int16_t v : s) sumSquares += static_cast<double>(v) * v;
    const double rms = std::sqrt(sumSquares / s.size());
    EXPECT_GE(dbfs(peak), e.peakLo);
    EXPECT_LE(dbfs(peak), e.peakHi);
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(dbfs(rms), -35) << "nearly silent";
  }
}

TEST_F(Synth, EffectsStartAndEndAtRestAndTheMusicLoopsWithoutASeam) {
  ASSERT_EQ(exitCode, 0);
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.file);
    auto clip = eng::AudioClip::load(file(e.file));
    ASSERT_TRUE(clip);
    const auto& s = clip->samples();
    int largestStep = 0;
    // The samples are promoted to int before subtracting, so even a jump from one extreme to the
    // other does not wrap.
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    const int seam = std::abs(s.front() - s.back());
    if (std::string(e.file) == "music.wav") {
      // Going round the loop must look like any other step of the waveform.
      EXPECT_LE(seam, largestStep / 2);
      // Sixteen seconds of 16-bit mono take about 706 kB at 22050 Hz but 1.4 MB at 44100, so the
      // limit holds the music to the lower rate.
      EXPECT_LT(std::filesystem::file_size(file(e.file)), 800'000u);
    } else {
      // 100 is about -50 dBFS, low enough for a sound to begin or stop without a click.
      EXPECT_LT(std::abs(s.front()), 100);
      EXPECT_LT(std::abs(s.back()), 100);
    }
  }
}

TEST_F(Synth, TheSameOnEveryRun) {
  ASSERT_EQ(exitCode, 0);
  rf_test::TempDir again;
  ASSERT_EQ(runSynth("'" + again.path().string() + "'"), 0);
  for (const Expected& e : kClips) EXPECT_EQ(readAll(file(e.file)), readAll(again / e.file)) << e.file;
}

TEST_F(Synth, EveryClipIsHeardThroughOpenAL) {
  ASSERT_EQ(exitCode, 0);
  std::string why;
  auto al = eng::OpenALBackend::open({.voices = 8, .loopback = true, .loopbackRate = 44100}, &why);
  ASSERT_TRUE(al) << why;
  for (const Expected& e : kClips) {
    auto clip = eng::AudioClip::load(file(e.file));
    ASSERT_TRUE(clip) << e.file;
    eng::PlayDesc d;
    d.kind = eng::PlayKind::OneShot;
    const auto voice = al->play(clip, d);
    // A tenth of a second of stereo: 8820 samples, or 4410 frames, which is the unit render takes.
    // Even the 0.12 s clip lasts longer than this.
    std::vector<std::int16_t> out(2 * 44100 / 10);
    ASSERT_TRUE(al->render(out.data(), static_cast<int>(out.size() / 2)));
    EXPECT_GT(rf_test::peakOf(out), 1000) << e.file;
    al->stop(voice);
    // Renders one more block after the stop, so what is left of this clip cannot be counted as the
    // next one's sound.
    al->render(out.data(), static_cast<int>(out.size() / 2));
  }
}

TEST(SynthCommandLine, BadUseFailsCleanly) {
  EXPECT_EQ(runSynth(""), 2);
  rf_test::TempDir dir;
  // A plain file stands where a parent folder would have to be, so the output folder cannot be
  // made. The temporary stream closes at the end of the statement, before the tool runs.
  std::ofstream(dir / "a file") << "x";
  EXPECT_EQ(runSynth("'" + (dir / "a file" / "Audio").string() + "'"), 1);
}

}  // namespace
