// Writes mono 16-bit PCM WAV files: a 44-byte RIFF header and little-endian samples.
#include "wav_writer.h"

#include <cstdint>
#include <fstream>

namespace synth {
namespace {
// Builds the whole file in memory, then writes it in one go. The put helpers append the low byte
// first whatever the machine's byte order: 22050 (0x5622) through put32 becomes 22 56 00 00.
void put16(std::string& b, std::uint32_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
}  // namespace

std::string writeWav(const std::filesystem::path& path, const Samples& samples, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string b;
  b.reserve(44 + dataBytes);
  b += "RIFF";
  // Counts all that follows this field: 100 samples make 200 data bytes, so 236 here and 244 in
  // the file.
  put32(b, 36 + dataBytes);
  b += "WAVEfmt ";
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, static_cast<std::uint32_t>(rate));
  put32(b, static_cast<std::uint32_t>(rate) * 2);
  put16(b, 2);
  put16(b, 16);
  b += "data";
  put32(b, dataBytes);
  for (std::int16_t v : toPcm16(samples)) put16(b, static_cast<std::uint32_t>(v) & 0xFFFF);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot create " + path.string();
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
  // Closing flushes the buffer, so a late write error shows in the check below.
  out.close();
  if (!out) return "cannot write " + path.string();
  return {};
}

}  // namespace synth
