// The browser's frame loop over the GLFW platform: each animation frame fits the canvas to the
// page, lets the bot play when asked, runs one platform frame and tells the page it was drawn.
#ifdef __EMSCRIPTEN__
#include "app/web_main.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "app/autoplay_bot.h"
#include "app/startup_clock.h"
#include "app/web_state.h"
#include "app/web_vibration.h"
#include "engine/core/log.h"
#include "engine/platform/glfw/glfw_platform.h"
#include "engine/platform/glfw/web_canvas.h"
#include "engine/platform/glfw/web_touch.h"
#include "engine/render/gles3/render_system.h"
#include "engine/storage/web_store.h"
#include "engine/ui/ui_system.h"
#include "game/services/admob_ads.h"

namespace app {
namespace {

struct WebLoop {
  std::unique_ptr<eng::World> world;
  std::unique_ptr<AutoplayBot> bot;
  std::unique_ptr<eng::GlfwPlatform> platform;
  std::uint64_t frames = 0;
  bool halted = false;  // for good: the page starts again to go on
};

// Tells the page why the game stopped (its Module.onAbort shows it over the canvas).
// clang-format off
EM_JS(void, rf_report_stop, (const char* why), {
  var text = UTF8ToString(why);
  if (typeof Module["onAbort"] === "function") Module["onAbort"](text);
});
// clang-format on

// Calls the page's Module[hook] when it has one.
// clang-format off
EM_JS(void, rf_tell_page, (const char* hook), {
  var f = Module[UTF8ToString(hook)];
  if (typeof f === "function") f();
});
// clang-format on

WebLoop* g_loop = nullptr;

// The game stands from now on, its progress saved when it may still save; the page says why.
void Halt(WebLoop& loop, const char* why, const char* hook) {
  if (loop.halted) return;
  loop.halted = true;
  loop.world->holdPause(eng::PauseHolder::Halted, true);
  eng::log::warn(std::string("[web] ") + why);
  rf_tell_page(hook);
}

void Frame(void* arg) {
  auto* loop = static_cast<WebLoop*>(arg);
  if (loop->halted) return;
  eng::web::fitCanvas(loop->platform->window(), kCanvasSelector);
  const double start = emscripten_get_now();
  loop->platform->frame();
  const double workMs = emscripten_get_now() - start;
  if (++loop->frames == 1) {
    // The shaders were compiling until the first frame drew with them.
    if (eng::RenderSystem& r = loop->platform->renderer(); !r.ok()) {
      const std::string why = "cannot draw in this page: the renderer cannot start: " + r.error();
      eng::log::error(why);
      emscripten_cancel_main_loop();
      rf_report_stop(why.c_str());
      return;
    }
    StartupClock::instance().firstFrameDone(loop->platform->lastDrawMs());
  }
  PublishFrame(loop->frames, workMs);
}

// A hidden tab stops the game as a phone app sent to the back does: a pause hold of its own
// (sound held, the services told) and the game's own time scale 0, as a popup pauses it.
// Showing the tab gives back what hiding took and nothing more: an ad or a popup that paused
// the game keeps it paused.
struct PagePause {
  bool hidden = false;
  bool tookTimeScale = false;
  float timeScale = 1;
};
PagePause g_pagePause;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
  auto& w = *static_cast<eng::World*>(arg);
  PagePause& p = g_pagePause;
  const bool hidden = e->hidden != 0;
  if (hidden == p.hidden) return EM_FALSE;
  p.hidden = hidden;
  eng::Time& t = w.time();
  if (hidden) {
    p.tookTimeScale = t.timeScale != 0;
    p.timeScale = t.timeScale;
    t.timeScale = 0;
    w.holdPause(eng::PauseHolder::Page, true);
    eng::log::info("[web] page hidden: the game pauses");
  } else {
    // A time scale changed while hidden (nothing runs then, but a message could) stays.
    if (p.tookTimeScale && t.timeScale == 0) t.timeScale = p.timeScale;
    w.holdPause(eng::PauseHolder::Page, false);
    eng::log::info("[web] page shown: the game goes on");
  }
  return EM_FALSE;
}

// A lost WebGL context (a GPU reset, or the browser taking it back for another page) draws
// nothing and keeps none of the game's buffers, textures or shaders. The game pauses, which
// saves its progress, and the page says so; given the context back, the page starts again on
// that save rather than the game making every GL object anew.
EM_BOOL OnContextLost(int, const void*, void* arg) {
  Halt(*static_cast<WebLoop*>(arg), "the WebGL context was lost: the game stands until the page starts again",
       "onGraphicsLost");
  return EM_TRUE;  // cancelled, or the browser never gives it back
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  eng::log::info("[web] the WebGL context is back: the page starts again on the saved progress");
  rf_tell_page("onGraphicsRestored");
  return EM_FALSE;
}

// The game opened in another tab saves from then on (see WebStore): this one stops rather than
// play on progress it can no longer keep.
// clang-format off
EM_JS(void, rf_watch_other_tabs, (const char* owner), {
  var key = UTF8ToString(owner);
  window.addEventListener("storage", function(e) {
    if (e.key === key && e.newValue !== null && e.newValue !== Module["ringfallTab"]) _rf_web_opened_elsewhere();
  });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void rf_web_opened_elsewhere() {
  if (g_loop) Halt(*g_loop, "the game was opened in another tab: this one stands", "onOpenedElsewhere");
}

void PrepareBrowserLog() { eng::log::setStderrLevel(eng::LogLevel::Info); }

bool RunInBrowser(std::unique_ptr<eng::World> world, std::unique_ptr<AutoplayBot> bot, int fixedSteps,
                  std::string* error) {
  eng::WindowDesc desc;
  const glm::ivec2 size = eng::web::canvasPixelsWanted(kCanvasSelector);
  desc.width = size.x;
  desc.height = size.y;
  // Dense screens hide the jaggies, and multisampling there multiplies the most pixels.
  if (emscripten_get_device_pixel_ratio() >= 2) desc.samples = 0;
  // Lives as long as the page: the browser calls Frame with it until the tab closes.
  auto* loop = new WebLoop{std::move(world), std::move(bot), nullptr, 0};
  loop->platform = eng::GlfwPlatform::create(desc, *loop->world, error);
  if (!loop->platform) {
    delete loop;
    return false;
  }
  StartupClock::instance().mark("window");
  loop->platform->setFixedSteps(fixedSteps);
  if (AutoplayBot* b = loop->bot.get()) loop->platform->setBeforeStep([b] { b->beforeFrame(); });
  eng::World& w = *loop->world;
  if (auto* ui = w.system<eng::ui::UiSystem>()) loop->platform->setOverlay(&ui->drawList());
  eng::web::forwardTouches(&w.input(), kCanvasSelector);
  emscripten_set_visibilitychange_callback(&w, EM_FALSE, OnVisibility);
  // On the canvas drawn on now: the platform may have put a fresh one in the page's.
  emscripten_set_webglcontextlost_callback(kCanvasSelector, loop, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvasSelector, loop, EM_FALSE, OnContextRestored);
  g_loop = loop;
  rf_watch_other_tabs(eng::WebStore::kOwnerKey);
  rf::AdmobAds::jo = std::make_shared<WebVibration>();
  InstallWebStateQuery(w);
  eng::log::info("[web] frame loop handed to the browser");
  // 0 fps: requestAnimationFrame. No simulated infinite loop: that would unwind this stack
  // with a JS exception, and native wasm exceptions would run its destructors on the way.
  emscripten_set_main_loop_arg(Frame, loop, 0, 0);
  return true;
}

}  // namespace app
#endif  // __EMSCRIPTEN__
