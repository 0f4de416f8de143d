// WAV decoding and clip loading: what is accepted, and that every bad file is named with its fault.
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include <fstream>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/audio/clip_prefetch.h"
#include "engine/core/log.h"

namespace {

// Builds a WAV byte stream piece by piece so each case can break one thing.
struct WavBytes {
  // Holds the chunks only; riff() puts the file header in front of them.
  std::vector<std::uint8_t> b;
  // Copies exactly four characters, so a shorter tag needs its trailing space, as in "fmt ".
  WavBytes& tag(const char* t) {
    b.insert(b.end(), t, t + 4);
    return *this;
  }
  // Low byte first, as RIFF wants: 0x4142 is stored as 42 41. Bits above the sixteenth are
  // dropped.
  WavBytes& u16(std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
    return *this;
  }
  WavBytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  // Writes the 16-byte body, deriving the byte rate and frame size so that they agree with the
  // other fields: stereo 16-bit at 44100 Hz gives 176400 and 4.
  WavBytes& fmt(int channels, int rate, int bits, int formatTag = 1) {
    tag("fmt ").u32(16).u16(formatTag).u16(channels).u32(rate).u32(rate * channels * bits / 8);
    return u16(channels * bits / 8).u16(bits);
  }
  // Leaving declared at 0xFFFFFFFF writes the true byte count; another value is written as the
  // chunk's size whatever the samples take. Samples are two bytes each, so the chunk has an even
  // length and needs no pad byte.
  WavBytes& data(const std::vector<std::int16_t>& s, std::uint32_t declared = 0xFFFFFFFF) {
    tag("data").u32(declared == 0xFFFFFFFF ? s.size() * 2 : declared);
    for (std::int16_t v : s) u16(static_cast<std::uint16_t>(v));
    return *this;
  }
  // RIFF header with the right total size.
  std::vector<std::uint8_t> riff() const {
    WavBytes w;
    // The RIFF size counts what follows it: the four bytes of "WAVE" and the chunks, but not the
    // first eight bytes. The result is a new stream, so the builder itself is unchanged.
    w.tag("RIFF").u32(4 + b.size()).tag("WAVE");
    w.b.insert(w.b.end(), b.begin(), b.end());
    return w.b;
  }
};

TEST(Wav, DecodesMonoAndStereoAndSkipsOtherChunks) {
  // An odd-sized LIST chunk before the samples must be skipped with its pad byte.
  WavBytes mono;
  mono.fmt(1, 22050, 16).tag("LIST").u32(3).u16(0x4142).u16(0x0043);  // 3 bytes + pad byte
  mono.data({0, 1000, -1000, 32767, -32768});
  eng::wav::Pcm16 pcm;
  const auto bytes = mono.riff();
  // decode returns an empty string on success and the reason otherwise.
  ASSERT_EQ(eng::wav::decode(bytes.data(), bytes.size(), pcm), "");
  EXPECT_EQ(pcm.sampleRate, 22050);
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));

  WavBytes stereo;
  stereo.fmt(2, 44100, 16).data({1, -1, 2, -2});
  const auto sbytes = stereo.riff();
  // The same pcm is used again: four samples here means the five from the mono stream were
  // replaced, not added to.
  ASSERT_EQ(eng::wav::decode(sbytes.data(), sbytes.size(), pcm), "");
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.samples.size(), 4u);
}

TEST(Wav, DecodesExtensiblePcm) {
  // The layout OpenAL Soft's wave writer uses: WAVE_FORMAT_EXTENSIBLE with the PCM sub-format.
  WavBytes w;
  // The 40 bytes are the usual 16, a two-byte extension size and the 22 bytes it announces.
  w.tag("fmt ").u32(40).u16(0xFFFE).u16(2).u32(22050).u32(22050 * 4).u16(4).u16(16);
  // After the extension size come the valid bits, the speaker mask and the 16-byte sub-format,
  // whose leading 1 is the PCM tag that 0xFFFE leaves out of the usual place.
  w.u16(22).u16(16).u32(3).u16(1).u16(0).u32(0x00100000).u32(0xAA000080).u32(0x719B3800);
  w.data({5, 6, 7, 8});
  eng::wav::Pcm16 pcm;
  const auto bytes = w.riff();
  ASSERT_EQ(eng::wav::decode(bytes.data(), bytes.size(), pcm), "");
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{5, 6, 7, 8}));
}

TEST(Wav, RejectsBadStreamsWithTheReason) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;  // fragment of the message
  };
  const std::vector<std::int16_t> some = {1, 2, 3, 4};
  std::vector<std::uint8_t> truncatedData = WavBytes().fmt(1, 22050, 16).data(some).riff();
  // The chunk still declares 8 bytes of samples but only 5 are left.
  truncatedData.resize(truncatedData.size() - 3);
  std::vector<std::uint8_t> cutHeader = WavBytes().fmt(1, 22050, 16).riff();
  // Keeps the 12-byte file header and the 8-byte chunk header, so 'fmt ' announces 16 bytes and
  // has none.
  cutHeader.resize(20);
  WavBytes noFmt;
  noFmt.data(some);
  // Long enough to pass the length check, so it is the missing RIFF tag that gets reported.
  const std::string garbage = "this is certainly not a sound file at all";
  const std::vector<Case> cases = {
      {"empty", {}, "too short"},
      {"garbage", std::vector<std::uint8_t>(garbage.begin(), garbage.end()), "not a RIFF/WAVE"},
      {"truncated samples", truncatedData, "'data' chunk truncated"},
      {"truncated fmt", cutHeader, "'fmt ' chunk truncated"},
      {"8-bit", WavBytes().fmt(1, 22050, 8).data(some).riff(), "8 bits per sample"},
      {"float", WavBytes().fmt(1, 22050, 32, 3).data(some).riff(), "format tag 3"},
      {"six channels", WavBytes().fmt(6, 22050, 16).data(std::vector<std::int16_t>(12)).riff(), "6 channels"},
      {"no fmt", noFmt.riff(), "before the 'fmt ' chunk"},
      {"no data", WavBytes().fmt(1, 22050, 16).riff(), "no 'data' chunk"},
      {"empty data", WavBytes().fmt(1, 22050, 16).data({}).riff(), "holds no samples"},
      {"half a frame", WavBytes().fmt(2, 22050, 16).data({1, 2, 3}).riff(), "not a whole number of frames"},
      {"zero rate", WavBytes().fmt(1, 0, 16).data(some).riff(), "sample rate 0"},
  };
  for (const Case& c : cases) {
    eng::wav::Pcm16 pcm;
    const std::string why = eng::wav::decode(c.bytes.data(), c.bytes.size(), pcm);
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": got \"" << why << "\"";
  }
}

class ClipLoading : public ::testing::Test {
 protected:
  // Captured lines outlive a single test, so clear them on both sides of it; otherwise the checks
  // on the number of lines would depend on what ran before.
  void SetUp() override {
    eng::log::clearCapture();
    eng::log::startCapture();
  }
  void TearDown() override {
    eng::log::stopCapture();
    eng::log::clearCapture();
  }
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before a test loads it.
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  rf_test::TempDir dir;
};

TEST_F(ClipLoading, LoadsAFileAndNamesTheClipAfterIt) {
  std::vector<std::int16_t> samples(2205);
  // The index is unsigned, so the subtraction wraps for small i and the cast brings the negative
  // value back: sample 0 is -30000. The ramp makes a lost or shifted sample show.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 29 - 30000);
  write("hit plat.wav", WavBytes().fmt(1, 22050, 16).data(samples).riff());
  auto clip = eng::AudioClip::load(dir / "hit plat.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "hit plat");
  EXPECT_EQ(clip->frames(), 2205u);
  EXPECT_EQ(clip->samples(), samples);
  EXPECT_NEAR(clip->duration(), 0.1, 1e-9);
  EXPECT_TRUE(eng::log::captured().empty());
}

TEST_F(ClipLoading, MissingAndMalformedFilesLogTheFileAndTheFault) {
  std::vector<std::uint8_t> truncated = WavBytes().fmt(1, 22050, 16).data(std::vector<std::int16_t>(100)).riff();
  // The full file is 244 bytes: 44 of headers and 200 of samples. Cutting it at 120 leaves the
  // headers whole and only 76 bytes of samples.
  truncated.resize(120);
  write("cut.wav", truncated);
  write("noise.wav", {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 1, 2, 3, 4, 5, 6, 7, 8});
  write("empty.wav", {});

  struct Case {
    std::string file, fault;
  };
  for (const Case& c : {Case{"nothing here.wav", "not found"}, Case{"cut.wav", "truncated"},
                        Case{"noise.wav", "not a RIFF/WAVE"}, Case{"empty.wav", "too short"}}) {
    // Clearing for each case makes the single line counted below the one this load wrote.
    eng::log::clearCapture();
    EXPECT_EQ(eng::AudioClip::load(dir / c.file), nullptr) << c.file;
    ASSERT_EQ(eng::log::captured().size(), 1u) << c.file;
    const std::string& line = eng::log::captured()[0];
    EXPECT_NE(line.find((dir / c.file).string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
  }
}

TEST_F(ClipLoading, SamplesMadeInCodeMustBeWholeFrames) {
  EXPECT_TRUE(eng::AudioClip::fromSamples("ok", 22050, 2, {1, 2, 3, 4}));
  // Three samples over two channels leave half a frame, where the four above make two whole ones.
  EXPECT_FALSE(eng::AudioClip::fromSamples("odd", 22050, 2, {1, 2, 3}));
  EXPECT_FALSE(eng::AudioClip::fromSamples("empty", 22050, 1, {}));
  EXPECT_FALSE(eng::AudioClip::fromSamples("rate", 0, 1, {1}));
  EXPECT_TRUE(eng::log::capturedContains("\"odd\""));
}

TEST_F(ClipLoading, ADeferredClipKnowsItsLengthAndTakesItsSamplesOnce) {
  // The last argument is the length in frames. No frames, three channels or a rate of zero each
  // yield no clip.
  EXPECT_FALSE(eng::AudioClip::deferred("none", 22050, 1, 0));
  EXPECT_FALSE(eng::AudioClip::deferred("three", 22050, 3, 10));
  EXPECT_FALSE(eng::AudioClip::deferred("rate", 0, 1, 10));

  // 4410 frames at 22050 Hz last 0.2 s, known before a sample exists; in stereo they need 8820
  // samples.
  auto clip = eng::AudioClip::deferred("late", 22050, 2, 4410);
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->ready());
  EXPECT_NEAR(clip->duration(), 0.2, 1e-9);
  EXPECT_TRUE(clip->samples().empty());

  eng::log::clearCapture();
  EXPECT_FALSE(clip->fill(std::vector<std::int16_t>(4410, 7))) << "frames, not samples: stereo wants twice as many";
  EXPECT_TRUE(eng::log::capturedContains("\"late\" takes 8820 samples, not 4410"));
  EXPECT_FALSE(clip->ready());
  // The refused fill must leave the clip open to a correct one.
  EXPECT_TRUE(clip->fill(std::vector<std::int16_t>(8820, 7)));
  EXPECT_TRUE(clip->ready());
  // The right size this time, so it is refused only because the clip is already filled; the first
  // sample stays 7.
  EXPECT_FALSE(clip->fill(std::vector<std::int16_t>(8820, 9))) << "samples never change once there";
  EXPECT_EQ(clip->samples()[0], 7);
  EXPECT_EQ(clip->frames(), 4410u);
}

}  // namespace

namespace {

// Files read ahead are taken from memory once, with any fault logged by the load that takes it;
// the reading goes in name order, so once "b" is taken "a" was read before it.
TEST_F(ClipLoading, AFileReadAheadIsTakenOnceAndItsFaultLoggedByTheLoad) {
  std::vector<std::int16_t> samples(441);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 31 - 7000);
  write("a.wav", WavBytes().fmt(1, 44100, 16).data(samples).riff());
  write("b.wav", WavBytes().fmt(1, 44100, 16).data({1, 2}).riff());
  // Only the first four bytes of a header, so reading it ahead meets a fault that must stay
  // unlogged until c.wav is loaded.
  write("c.wav", {'R', 'I', 'F', 'F'});
  write("notes.txt", {'x'});
  eng::prefetchClipFolder(dir.path());
  ASSERT_TRUE(eng::AudioClip::load(dir / "b.wav"));
  // With the file gone from disk, the load below can succeed only from what was read ahead.
  std::filesystem::remove(dir / "a.wav");
  auto a = eng::AudioClip::load(dir / "a.wav");
  ASSERT_TRUE(a) << "a file read ahead is read again";
  EXPECT_EQ(a->samples(), samples);
  EXPECT_TRUE(eng::log::captured().empty());
  // The first load used up the copy in memory, so this one goes to the disk and finds nothing.
  EXPECT_EQ(eng::AudioClip::load(dir / "a.wav"), nullptr) << "a clip read ahead is taken more than once";
  ASSERT_EQ(eng::log::captured().size(), 1u);
  EXPECT_NE(eng::log::captured()[0].find("not found"), std::string::npos);
  eng::log::clearCapture();
  EXPECT_EQ(eng::AudioClip::load(dir / "c.wav"), nullptr);
  ASSERT_EQ(eng::log::captured().size(), 1u);
  EXPECT_NE(eng::log::captured()[0].find((dir / "c.wav").string()), std::string::npos);
  EXPECT_FALSE(eng::takePrefetchedClip(dir / "notes.txt")) << "only sound files are read ahead";
}

}  // namespace
