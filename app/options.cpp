// Command-line parsing: every flag is checked, numbers must be whole and in range.
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace app {
namespace {
// Far beyond any run (a level takes seconds), and small enough that frame caps reckoned from it
// stay far from 64 bits.
constexpr std::uint64_t kMaxLevels = 1'000'000'000;

// The two failures stay apart so that a too-large number can be answered with the limit instead of
// being called no number at all.
enum class Count { Read, NotANumber, PastSixtyFourBits };

// Digits only; any value of 64 bits (a seed may be any), told apart from one past them.
Count readCount(std::string_view text, std::uint64_t& out) {
  if (text.empty()) return Count::NotANumber;
  std::uint64_t v = 0;
  bool past = false;
  for (char c : text) {
    if (c < '0' || c > '9') return Count::NotANumber;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since unsigned arithmetic would wrap silently. With v at
    // 1844674407370955161, a digit 5 gives exactly UINT64_MAX and passes, while a 6 lowers the
    // limit to ...160 and sets `past`. The flag sticks and the loop goes on, so a letter after
    // twenty-odd digits still makes the text NotANumber.
    past = past || v > (UINT64_MAX - digit) / 10;
    if (!past) v = v * 10 + digit;
  }
  if (past) return Count::PastSixtyFourBits;
  out = v;
  return Count::Read;
}

// For callers whose own message covers both kinds of failure.
bool parseCount(std::string_view text, std::uint64_t& out) { return readCount(text, out) == Count::Read; }
}  // namespace

// The ranges and the default size quoted here are written out by hand: they must change together
// with the checks in parseOptions.
const char* usageText() {
  return "usage: ringfall [options]\n"
         "  (no options)        play in a window\n"
         "  --autoplay          the bot plays (a demo in a window, or headless)\n"
         "  --headless          no window, no sound; fixed 1/60 s frames as fast as possible\n"
         "  --levels N          stop after N normal levels won\n"
         "  --frames N          stop after N frames\n"
         "  --seed S            seed every random draw (reproducible runs)\n"
         "  --frame-rate HZ     (headless) frames of 1/HZ s, 4 to 240, as a slower device runs\n"
         "  --fixed-steps N     (window) N steps of 1/60 s per drawn frame, 1 to 16, whatever the\n"
         "                      clock: the same game at any frame rate (tests)\n"
         "  --data-dir DIR      where prefs.db, events.jsonl and ringfall.log live\n"
         "  --assets DIR        the asset folder (default: found beside the executable)\n"
         "  --screenshot FILE   (window) save the last frame as PNG before exiting\n"
         "  --window WxH        (window) its size, 240x240 to 4096x4096 (default 540x960)\n"
         "  --safe-area T,R,B,L a phone's notch and system bars to simulate: pixels the HUD keeps\n"
         "                      clear of at the top, right, bottom and left of the window (the\n"
         "                      picture still fills it); opposite edges together at most half\n"
         "  --shots DIR         (window) the screenshot tour: start, shop, mid-level, pause, win and\n"
         "                      death, each saved in DIR as PNG, then exit\n"
         "  --help, --version\n";
}

// Goes through the arguments once, then checks ranges and combinations after the loop, because
// flags may come in any order. A repeated flag keeps its last value. --help and --version do not
// end the parsing, so a bad flag after them is still an error.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // "--levels=5" is "--levels 5".
    std::string attached;
    bool hasAttached = false;
    // Only the first '=' splits, so "--assets=a=b" gives the value "a=b". A single-dash argument
    // is left whole, and "-h=1" ends as an unknown option.
    if (const std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
      attached = a.substr(eq + 1);
      hasAttached = true;
      a = a.substr(0, eq);
    }
    // Takes the attached text if there is one, otherwise the next argument, stepping `i` past it
    // so that it is not read as an option. Clearing hasAttached marks the text as used, which the
    // check at the end of the loop body relies on. The pointer may lead into `attached`, which
    // lives for one turn of the loop, so callers copy what they keep.
    auto value = [&](const char* flag) -> const char* {
      if (hasAttached) {
        hasAttached = false;
        return attached.c_str();
      }
      if (i + 1 >= argc) {
        error = std::string("ringfall: ") + flag + " needs a value (see --help)";
        return nullptr;
      }
      return argv[++i];
    };
    // Fills the option only when the whole text was read; on false, `error` is already set, here
    // or by value(). Ranges are left to the checks after the loop.
    auto count = [&](const char* flag, std::optional<std::uint64_t>& out) {
      const char* v = value(flag);
      if (!v) return false;
      std::uint64_t n = 0;
      const Count read = readCount(v, n);
      if (read == Count::PastSixtyFourBits) {
        error = std::string("ringfall: ") + flag + " takes whole numbers up to " + std::to_string(UINT64_MAX) +
                ", not \"" + v + "\"";
        return false;
      }
      if (read != Count::Read) {
        error = std::string("ringfall: ") + flag + " needs a whole number, not \"" + v + "\"";
        return false;
      }
      out = n;
      return true;
    };
    // An empty path would read as "not given" further on: the data folder would quietly be the
    // player's real one.
    auto path = [&](const char* flag, const char* what, std::string& out) {
      const char* v = value(flag);
      if (!v) return false;
      if (!*v) {
        error = std::string("ringfall: ") + flag + " needs " + what + ", not an empty text";
        return false;
      }
      // "--data-dir --headless": the value was left out, and the game would quietly save into
      // a folder named after the next option.
      if (std::string_view(v).starts_with("--")) {
        error = std::string("ringfall: ") + flag + " needs " + what + ", not the option \"" + v + "\" (write ./" + v +
                " for one of that name)";
        return false;
      }
      out = v;
      return true;
    };
    if (a == "--headless")
      o.headless = true;
    else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--levels") {
      if (!count("--levels", o.levels)) return std::nullopt;
    } else if (a == "--frames") {
      if (!count("--frames", o.frames)) return std::nullopt;
    } else if (a == "--seed") {
      if (!count("--seed", o.seed)) return std::nullopt;
    } else if (a == "--frame-rate") {
      if (!count("--frame-rate", o.frameRate)) return std::nullopt;
    } else if (a == "--fixed-steps") {
      if (!count("--fixed-steps", o.fixedSteps)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!path("--data-dir", "a folder", o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!path("--assets", "a folder", o.assetsDir)) return std::nullopt;
    } else if (a == "--window") {
      const char* v = value("--window");
      if (!v) return std::nullopt;
      const std::string_view text = v;
      const std::size_t x = text.find('x');
      std::uint64_t w = 0, h = 0;
      // The test for a missing 'x' must come first, as the substr calls depend on its position. A
      // second 'x', as in "540x960x2", stays in the height text and fails as a non-digit. The
      // upper bound also makes the casts to int below lossless.
      if (x == std::string_view::npos || !parseCount(text.substr(0, x), w) || !parseCount(text.substr(x + 1), h) ||
          w < 240 || h < 240 || w > 4096 || h > 4096) {
        error = std::string("ringfall: --window needs WIDTHxHEIGHT, each 240 to 4096, not \"") + v + "\"";
        return std::nullopt;
      }
      o.window = std::make_pair(static_cast<int>(w), static_cast<int>(h));
    } else if (a == "--safe-area") {
      const char* v = value("--safe-area");
      if (!v) return std::nullopt;
      std::string_view text = v;
      std::array<int, 4> in{};
      bool ok = true;
      // Cuts one number off the front each turn. For "90,0,40,0" the first turn reads 90 and
      // leaves "0,40,0"; the fourth takes all that remains, so a fifth number leaves a comma in it
      // and fails. An empty place, as in "90,,40,0", fails too.
      for (std::size_t k = 0; k < 4 && ok; ++k) {
        const std::size_t comma = k < 3 ? text.find(',') : text.size();
        std::uint64_t n = 0;
        ok = comma != std::string_view::npos && parseCount(text.substr(0, comma), n) && n <= 4096;
        in[k] = static_cast<int>(n);
        text = ok && k < 3 ? text.substr(comma + 1) : std::string_view{};
      }
      if (!ok) {
        error = std::string("ringfall: --safe-area needs TOP,RIGHT,BOTTOM,LEFT, four whole numbers of pixels, not \"") +
                v + "\"";
        return std::nullopt;
      }
      o.safeArea = in;
    } else if (a == "--shots") {
      if (!path("--shots", "a folder", o.shotsDir)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!path("--screenshot", "a file name", o.screenshot)) return std::nullopt;
    } else {
      error = "ringfall: unknown option \"" + std::string(a) + "\" (see --help)";
      return std::nullopt;
    }
    // Still set here means that no branch asked for the value, as with "--headless=1"; ignoring it
    // would hide a mistake.
    if (hasAttached) {
      error = "ringfall: " + std::string(a) + " takes no value, not \"" + attached + "\" (see --help)";
      return std::nullopt;
    }
  }
  if (!o.screenshot.empty() && o.headless) {
    error = "ringfall: --screenshot needs a window; it cannot be combined with --headless";
    return std::nullopt;
  }
  if (o.headless && (o.window || !o.shotsDir.empty())) {
    error = "ringfall: --window and --shots need a window; they cannot be combined with --headless";
    return std::nullopt;
  }
  // The lower bound also keeps zero away from run(), which divides by this rate to get the frame
  // length.
  if (o.frameRate && (*o.frameRate < 4 || *o.frameRate > 240)) {
    error = "ringfall: --frame-rate must be between 4 and 240";
    return std::nullopt;
  }
  if (o.frameRate && !o.headless) {
    error = "ringfall: --frame-rate is for --headless runs; a window follows the display";
    return std::nullopt;
  }
  if (o.fixedSteps && (*o.fixedSteps < 1 || *o.fixedSteps > 16 || o.headless)) {
    error = "ringfall: --fixed-steps must be between 1 and 16, and is for a window (headless steps are fixed)";
    return std::nullopt;
  }
  if (o.safeArea) {
    // Against the window the run will have: the one asked for, the default one, or headless's.
    const int w = o.headless ? 1080 : o.window ? o.window->first : 540;
    const int h = o.headless ? 1920 : o.window ? o.window->second : 960;
    const auto& s = *o.safeArea;
    // Opposite edges share one limit: in the default 540x960 window, top and bottom together may
    // take 480 pixels, left and right 270. The bound of 4096 on each edge keeps the sums well
    // inside int.
    if (s[0] + s[2] > h / 2 || s[1] + s[3] > w / 2) {
      error = "ringfall: --safe-area leaves too little of the " + std::to_string(w) + "x" + std::to_string(h) +
              " window: top and bottom together at most " + std::to_string(h / 2) + ", left and right at most " +
              std::to_string(w / 2);
      return std::nullopt;
    }
  }
  // Zero is refused because run() multiplies the level count into the headless frame cap, which
  // would then be no frames at all.
  if (o.levels && (*o.levels == 0 || *o.levels > kMaxLevels)) {
    error = "ringfall: --levels must be between 1 and " + std::to_string(kMaxLevels);
    return std::nullopt;
  }
  return o;
}

}  // namespace app
