// Start-up in the browser: the canvas's GL context, the page's hooks (state query, frame
// counter, touch, vibration) and the frame loop, which the browser drives.
#pragma once
#ifdef __EMSCRIPTEN__
#include <memory>
#include <string>

#include "app/autoplay_bot.h"
#include "engine/core/world.h"

namespace app {

// The canvas element the page shell gives the game.
inline constexpr const char* kCanvasSelector = "#canvas";

// Before anything is logged: every log line goes to the browser's console too.
void PrepareBrowserLog();

// Opens the canvas and hands the frame loop to the browser, which keeps `world` and `bot`
// (may be null) for the page's lifetime; returns at once, and the caller returns from main.
// False with the reason in *error when the canvas gives no WebGL 2 context.
bool RunInBrowser(std::unique_ptr<eng::World> world, std::unique_ptr<AutoplayBot> bot, int fixedSteps,
                  std::string* error);

}  // namespace app
#endif  // __EMSCRIPTEN__
