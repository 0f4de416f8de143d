// Audio clips: loading from WAV files or memory, and clips made from samples.
#include <algorithm>
#include <atomic>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/clip_prefetch.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
// Picks the memory-mapped branch in read(); builds without it, the browser's among them, take the
// stream branch instead.
#define RF_MAPPED_FILES 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace eng {
namespace {
// Atomic because read() may construct clips on several threads at once. Counting starts at 1, so
// no clip gets id 0.
std::atomic<std::uint64_t> g_nextClipId{1};
}

// Checks nothing: the factories vet the shape first. frames is passed apart from samples because a
// deferred clip has a length while its samples are still empty.
AudioClip::AudioClip(Key, std::string name, int sampleRate, int channels, std::size_t frames,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      samples_(std::move(samples)),
      id_(g_nextClipId.fetch_add(1)) {}

namespace {
// One frame holds one sample per channel, so 88200 stereo samples make 44100 frames. channels must
// not be 0.
std::size_t framesOf(const std::vector<std::int16_t>& samples, int channels) {
  return samples.size() / static_cast<std::size_t>(channels);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::read(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing. A directory is
  // turned away here too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    *error = "audio: sound file not found: " + path.string();
    return nullptr;
  }
  wav::Pcm16 pcm;
  std::string why;
#ifdef RF_MAPPED_FILES
  // Mapped, not read: the music alone is most of a megabyte, and a buffer to read it into
  // costs a fault on each of its fresh pages before the samples are even copied.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    *error = "audio: cannot open sound file " + path.string();
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
  // Mapping zero bytes is an error, so an empty file skips it and reaches the decoder as null with
  // size 0. The mapping outlives the descriptor, which can be closed straight away.
  void* mapped = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : nullptr;
  ::close(fd);
  // A failed mmap returns MAP_FAILED, which is not null; null here means only an empty file.
  if (mapped == MAP_FAILED) {
    *error = "audio: cannot read sound file " + path.string();
    return nullptr;
  }
  why = wav::decode(static_cast<const std::uint8_t*>(mapped), size, pcm);
  // Only after decoding, which reads straight from the mapped pages.
  if (mapped) ::munmap(mapped, size);
#else
  // Opened at the end, so that tellg() gives the file's size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    *error = "audio: cannot open sound file " + path.string();
    return nullptr;
  }
  const std::streamoff size = in.tellg();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
  in.seekg(0);
  // tellg() gives -1 on failure; the buffer size was clamped to 0 for that case, and the size is
  // tested here before any read.
  if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    *error = "audio: cannot read sound file " + path.string();
    return nullptr;
  }
  why = wav::decode(bytes.data(), bytes.size(), pcm);
#endif
  // An empty string from the decoder means success.
  if (!why.empty()) {
    *error = "audio: bad WAV file " + path.string() + ": " + why;
    return nullptr;
  }
  const std::size_t frames = framesOf(pcm.samples, pcm.channels);
  return std::make_shared<AudioClip>(Key{}, path.stem().string(), pcm.sampleRate, pcm.channels, frames,
                                     std::move(pcm.samples));
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& path) {
  // A prefetched result counts even when it failed: its stored error is logged below and the file
  // is not tried again.
  std::optional<PrefetchedClip> ahead = takePrefetchedClip(path);
  PrefetchedClip now;
  if (!ahead) now.clip = read(path, &now.error);
  PrefetchedClip& got = ahead ? *ahead : now;
  if (!got.clip) log::error(got.error);
  return got.clip;
}

std::shared_ptr<AudioClip> AudioClip::fromWavBytes(std::string name, const std::uint8_t* data, std::size_t size) {
  wav::Pcm16 pcm;
  if (std::string why = wav::decode(data, size, pcm); !why.empty()) {
    log::error("audio: bad WAV data \"" + name + "\": " + why);
    return nullptr;
  }
  const std::size_t frames = framesOf(pcm.samples, pcm.channels);
  return std::make_shared<AudioClip>(Key{}, std::move(name), pcm.sampleRate, pcm.channels, frames,
                                     std::move(pcm.samples));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
  // The channel test comes first, so the remainder never divides by 0. Seven stereo samples are
  // refused, eight make 4 frames.
  if ((channels != 1 && channels != 2) || sampleRate <= 0 || samples.empty() || samples.size() % channels != 0) {
    log::error("audio: clip \"" + name + "\" needs 1 or 2 channels, a positive rate and whole frames");
    return nullptr;
  }
  const std::size_t frames = framesOf(samples, channels);
  return std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels, frames, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, int sampleRate, int channels, std::size_t frames) {
  // A clip of zero frames would count as ready() while empty, and fill() could never succeed on
  // it.
  if ((channels != 1 && channels != 2) || sampleRate <= 0 || frames == 0) {
    log::error("audio: clip \"" + name + "\" needs 1 or 2 channels, a positive rate and some frames");
    return nullptr;
  }
  return std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels, frames, std::vector<std::int16_t>());
}

bool AudioClip::fill(std::vector<std::int16_t> samples) {
  if (ready()) {
    log::error("audio: clip \"" + name_ + "\" has its samples already; new ones ignored");
    return false;
  }
  // 1000 stereo frames take exactly 2000 samples. A refused buffer leaves the clip unfilled, so a
  // later call can still succeed.
  if (samples.size() != frames_ * static_cast<std::size_t>(channels_)) {
    log::error("audio: clip \"" + name_ + "\" takes " + std::to_string(frames_ * static_cast<std::size_t>(channels_)) +
               " samples, not " + std::to_string(samples.size()));
    return false;
  }
  samples_ = std::move(samples);
  return true;
}

const char* toString(PlayKind kind) {
  switch (kind) {
    case PlayKind::Play:
      return "play";
    case PlayKind::OneShot:
      return "oneShot";
    case PlayKind::AtPoint:
      return "atPoint";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

}  // namespace eng
