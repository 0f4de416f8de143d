// The engine log: levelled lines to a UTF-8 file in the data folder and to standard error,
// and an in-memory capture that tests read back.
#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace log {

void write(LogLevel level, std::string_view text);
inline void debug(std::string_view text) { write(LogLevel::Debug, text); }
inline void info(std::string_view text) { write(LogLevel::Info, text); }
inline void warn(std::string_view text) { write(LogLevel::Warning, text); }
inline void error(std::string_view text) { write(LogLevel::Error, text); }
// The file and the capture only, never standard error: for what the caller has just said
// there in words of its own.
void fileOnly(LogLevel level, std::string_view text);
// One info line from its pieces, joined in a buffer kept between calls: lines logged while a
// level runs (ad events, say) then build no string of their own.
void infoJoined(std::initializer_list<std::string_view> parts);

// Appends to `path` from now on; returns false (and logs to stderr) when it cannot be opened.
// Appends to `path`. Past `maxBytes` (0: no cap) the file becomes `path` + ".1", replacing the
// older one there, and a new file starts: a long life of the game keeps at most twice the cap.
inline constexpr std::uintmax_t kLogFileCap = std::uintmax_t{1024} * 1024;
bool openFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kLogFileCap);
void closeFile();
// Lines at or above this level are mirrored to standard error (default: Warning).
void setStderrLevel(LogLevel level);

// Tests: keep every line written from now on (without the level prefix).
void startCapture();
void stopCapture();
const std::vector<std::string>& captured();
bool capturedContains(std::string_view fragment);
void clearCapture();

}  // namespace log
}  // namespace eng
