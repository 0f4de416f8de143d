// WAV decoding: walks the RIFF chunks, checks the format, copies the samples little-endian.
#include "engine/audio/wav.h"

#include <bit>
#include <cstring>

namespace eng::wav {
namespace {

// Checks a WAV image in memory and hands its samples over as 16-bit integers. decode walks the
// chunks in file order, takes the layout from 'fmt ' and stops at the first 'data' chunk, so 'fmt
// ' has to come before it. The result is written only after every check has passed: a failure
// returns a message and leaves out as it was.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter:
// bytes 44 AC read as 0xAC44, 44100.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

std::string decode(const std::uint8_t* data, std::size_t size, Pcm16& out) {
  if (!data || size < 12) return "too short for a WAV header (" + std::to_string(size) + " bytes)";
  if (!tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE")) return "not a RIFF/WAVE file";

  bool haveFormat = false;
  int channels = 0, rate = 0;
  std::size_t blockAlign = 0;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmBytes = 0;

  std::size_t pos = 12;
  // Eight bytes hold a chunk's tag and size; with fewer left the walk ends, which also keeps the
  // subtraction for available from wrapping.
  while (pos + 8 <= size) {
    const std::uint8_t* chunk = data + pos;
    const std::size_t chunkSize = u32(chunk + 4);
    const std::size_t body = pos + 8;
    const std::size_t available = size - body;
    if (tagIs(chunk, "fmt ")) {
      if (chunkSize < 16 || available < 16) return "'fmt ' chunk truncated";
      std::uint16_t tag = u16(chunk + 8);
      channels = u16(chunk + 10);
      // A value above INT_MAX turns negative here and is then refused by the range check.
      rate = static_cast<int>(u32(chunk + 12));
      blockAlign = u16(chunk + 20);
      const int bits = u16(chunk + 22);
      if (tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (chunkSize < 40 || available < 40) return "extensible 'fmt ' chunk truncated";
        tag = u16(chunk + 8 + 24);
      }
      if (tag != kFormatPcm) return "format tag " + std::to_string(tag) + ", only 16-bit PCM is supported";
      if (bits != 16) return std::to_string(bits) + " bits per sample, only 16-bit PCM is supported";
      if (channels != 1 && channels != 2) return std::to_string(channels) + " channels, only mono or stereo";
      if (rate < 1000 || rate > 384000) return "sample rate " + std::to_string(rate) + " Hz out of range";
      // Mono needs 2 and stereo 4, so blockAlign cannot be zero in the modulo after the loop.
      if (blockAlign != static_cast<std::size_t>(channels) * 2)
        return "block align " + std::to_string(blockAlign) + " does not match the channels";
      haveFormat = true;
    } else if (tagIs(chunk, "data")) {
      if (!haveFormat) return "'data' chunk before the 'fmt ' chunk";
      if (chunkSize > available)
        return "'data' chunk truncated (" + std::to_string(chunkSize) + " bytes declared, " +
               std::to_string(available) + " present)";
      pcm = data + body;
      pcmBytes = chunkSize;
      break;
    }
    if (chunkSize > available) return "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' truncated";
    // A chunk of 5 bytes moves the walk by 6. When the last chunk's pad byte is absent, pos lands
    // one past size and the loop ends.
    pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) return "no 'fmt ' chunk";
  if (!pcm) return "no 'data' chunk";
  if (pcmBytes == 0) return "'data' chunk holds no samples";
  // A stereo frame takes 4 bytes, so 10 bytes would end in half a frame: 10 % 4 is 2.
  if (pcmBytes % blockAlign != 0)
    return "'data' chunk size " + std::to_string(pcmBytes) + " is not a whole number of frames";

  out.sampleRate = rate;
  out.channels = channels;
  out.samples.resize(pcmBytes / 2);
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(out.samples.data(), pcm, pcmBytes);
  else
    for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = static_cast<std::int16_t>(u16(pcm + 2 * i));
  return {};
}

}  // namespace eng::wav
