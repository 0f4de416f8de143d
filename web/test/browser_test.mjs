// The built web version in Debian's Chromium, headless, driven by playwright-core: the page
// loads and draws, taps press buttons, a drag (mouse and touch) turns the tower, play breaks
// rings, saves survive a reload, the service worker serves the game offline. Prints the time to
// the first frame, the frame rate and the payload size.
// Usage: node web/test/browser_test.mjs [SITE_DIR]   (default build/web/site)
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { availableParallelism, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants as zc, gzipSync } from "node:zlib";

import { chromium } from "playwright-core";

import { startServer } from "../serve.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const site = resolve(process.argv[2] || join(here, "..", "..", "build", "web", "site"));
const VIEW = { width: 540, height: 960 };

let passed = 0;
let failed = 0;
function check(ok, what, detail = "") {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? "ok" : "not ok"} - ${what}${detail ? ` (${detail})` : ""}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

function findChromium() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      const path = execFileSync("which", [name], { encoding: "utf8" }).trim();
      if (path) return path;
    } catch {
      // not this one
    }
  }
  return null;
}

// ---- payload ----
function payload() {
  const files = ["ringfall.js", "ringfall.wasm", "ringfall.data"];
  const rows = files.map((f) => {
    const bytes = readFileSync(join(site, f));
    return {
      f,
      raw: bytes.length,
      gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, {
        params: { [zc.BROTLI_PARAM_QUALITY]: 11, [zc.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }).length,
    };
  });
  const total = { f: "total", raw: 0, gzip: 0, brotli: 0 };
  for (const r of rows) for (const k of ["raw", "gzip", "brotli"]) total[k] += r[k];
  for (const r of [...rows, total])
    console.log(`# payload ${r.f.padEnd(14)} raw ${kib(r.raw).padStart(9)}  gzip ${kib(r.gzip).padStart(9)}  brotli ${kib(r.brotli).padStart(9)}`);
  // What a portal weighs a game by: the first download, compressed as static hosts serve it
  // (many only gzip), and no one file so big that it holds the rest up.
  const KiB = 1024, MiB = 1024 * 1024;
  check(total.brotli <= MiB, "the payload is at most 1 MiB with brotli", kib(total.brotli));
  check(total.gzip <= 1.2 * MiB, "the payload is at most 1.2 MiB with gzip", kib(total.gzip));
  const big = rows.filter((r) => Math.max(r.gzip, r.brotli) > 512 * KiB);
  check(big.length === 0, "no file is over 512 KiB compressed", big.map((r) => `${r.f} ${kib(r.gzip)}`).join(", "));
  return total;
}

// ---- the first frame of a first visit ----
// Each visit is a fresh browser context: nothing cached, stored or installed. The time is the
// game's own: the page's clock (from the start of the navigation) when the first frame has been
// drawn. A loaded or small machine makes one visit slow now and then, so the budget holds the
// median of a few; it is never retried.
// The budget is a phone's: the browser, its GPU process and the server get four cores or more.
// On a smaller machine (a 2-core CI runner) the figure is still printed, and held to twice the
// budget so that a slide back still fails.
const FIRST_VISITS = 5;
const FIRST_FRAME_GOAL_MS = 600;
const CORES = availableParallelism();
const FIRST_FRAME_BUDGET_MS = CORES >= 4 ? FIRST_FRAME_GOAL_MS : 2 * FIRST_FRAME_GOAL_MS;

// Counts the canvases that get a WebGL context, and can make the browser report another GPU.
function watchWebGL(gpu) {
  const made = new Set();
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    const context = getContext.call(this, type, attributes);
    if (context && /webgl/.test(type)) made.add(this);
    window.ringfallGlCanvases = made.size;
    return context;
  };
  if (gpu) {
    const getParameter = WebGL2RenderingContext.prototype.getParameter;
    WebGL2RenderingContext.prototype.getParameter = function (name) {
      return name === 0x9246 /* UNMASKED_RENDERER_WEBGL */ ? gpu : getParameter.call(this, name);
    };
  }
}

const startupLine = (text) => (text.split("\n").find((l) => l.includes("start-up: first frame")) || "").replace(/^I /, "");

async function firstVisits(browser, url) {
  const visits = [];
  for (let i = 0; i < FIRST_VISITS; ++i) {
    const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 1, hasTouch: true });
    await context.addInitScript(watchWebGL, null);
    const page = await context.newPage();
    let line = "";
    page.on("console", (m) => (line = line || startupLine(m.text())));
    await page.goto(url);
    const ms = await firstFrame(page);
    for (let wait = 0; !line && wait < 40; ++wait) await sleep(50);  // the console gets it a task later
    const [canvases, runtime] = await page.evaluate(() => [window.ringfallGlCanvases, window.ringfallRuntimeMs]);
    visits.push({ ms, line, canvases });
    console.log(`# first visit ${i + 1}: first frame ${ms.toFixed(0)} ms after navigation, the game's code ready at ${runtime.toFixed(0)}; ` +
      `the game's ${line || "start-up line missing"}`);
    await context.close();
  }
  const sorted = visits.map((v) => v.ms).sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const budget = FIRST_FRAME_BUDGET_MS === FIRST_FRAME_GOAL_MS ? `${FIRST_FRAME_BUDGET_MS} ms`
    : `${FIRST_FRAME_BUDGET_MS} ms (twice the ${FIRST_FRAME_GOAL_MS} ms goal: ${CORES} cores here)`;
  check(median <= FIRST_FRAME_BUDGET_MS, `the first frame of a first visit comes within ${budget} (median of ${FIRST_VISITS})`,
    `median ${median.toFixed(0)} ms; ${sorted.map((t) => t.toFixed(0)).join(", ")}`);
  // A second context would cost about as much as the first: the software renderer here needs
  // no multisampling, and the game makes its one context without.
  check(visits.every((v) => v.canvases === 1), "the game makes one WebGL context",
    visits.map((v) => v.canvases).join(", "));
  return median;
}

// ---- page helpers ----
const state = (page) => page.evaluate(() => (window.ringfallState ? window.ringfallState() : null));

async function waitFor(page, predicate, timeoutMs, stepMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await state(page);
    if (s && predicate(s)) return s;
    if (Date.now() > end) return s;
    await sleep(stepMs);
  }
}

// Drawing-buffer pixels (what the game reports) to page coordinates.
async function toPage(page, [x, y]) {
  return page.evaluate(
    ([x, y]) => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return [r.left + (x * r.width) / c.width, r.top + (y * r.height) / c.height];
    },
    [x, y],
  );
}

async function firstFrame(page, timeoutMs = 20000) {
  await page.waitForFunction(() => window.ringfallFrames >= 1, null, { timeout: timeoutMs });
  return page.evaluate(() => window.ringfallFirstFrameMs);
}

// Distinct colours in a screenshot of the canvas (5 bits a channel, every 3rd pixel).
async function distinctColours(page) {
  const png = (await page.locator("#canvas").screenshot()).toString("base64");
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bmp = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext("2d");
    g.drawImage(bmp, 0, 0);
    const px = g.getImageData(0, 0, bmp.width, bmp.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 12) seen.add(((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3));
    return seen.size;
  }, png);
}

async function mouseDrag(page, from, dx, steps = 12) {
  const [x, y] = await toPage(page, from);
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(x + (dx * i) / steps, y);
    await sleep(16);
  }
  await page.mouse.up();
}

async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })) });
}

async function touchDrag(page, cdp, from, dx, steps = 12) {
  const [x, y] = await toPage(page, from);
  await touch(cdp, "touchStart", [[x, y]]);
  for (let i = 1; i <= steps; ++i) {
    await touch(cdp, "touchMove", [[x + (dx * i) / steps, y]]);
    await sleep(16);
  }
  await touch(cdp, "touchEnd", []);
}

async function touchTap(page, cdp, at) {
  const [x, y] = await toPage(page, at);
  await touch(cdp, "touchStart", [[x, y]]);
  await sleep(50);
  await touch(cdp, "touchEnd", []);
}

const yawChange = (a, b) => Math.abs(((b - a + 540) % 360) - 180);

async function fps(page, ms) {
  const a = await page.evaluate(() => [window.ringfallFrames, performance.now()]);
  await sleep(ms);
  const b = await page.evaluate(() => [window.ringfallFrames, performance.now()]);
  return ((b[0] - a[0]) * 1000) / (b[1] - a[1]);
}

// What the game's code took of a drawn frame (its update and the GL calls it makes), over the
// last frames: the cost of play that a slower phone multiplies.
const frameWork = (s) => s.frameWorkMs
  ? `the game's work a frame: mean ${s.frameWorkMs.mean.toFixed(2)} ms, median ${s.frameWorkMs.median.toFixed(1)} ms, 90th percentile ${s.frameWorkMs.p90.toFixed(1)} ms (last ${s.frameWorkMs.frames} frames)`
  : "no frame's work measured";

// ---- the run ----
async function main() {
  for (const f of ["index.html", "ringfall.js", "ringfall.wasm", "ringfall.data", "sw.js", "manifest.webmanifest"])
    if (!existsSync(join(site, f))) throw new Error(`${join(site, f)} is missing: build with web/build.sh`);
  const executablePath = findChromium();
  if (!executablePath) throw new Error("no chromium on the PATH: run scripts/setup.sh --web");

  const sizes = payload();
  const { server, url } = await startServer(site);
  const args = [
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--use-angle=swiftshader", // WebGL 2 on the CPU: no GPU here
    "--enable-unsafe-swiftshader",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await chromium.launch({ executablePath, headless: true, args });
  const started = Date.now();
  const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 1, hasTouch: true });
  // Records what the game asks of the Vibration API (headless Chromium has no motor to ask).
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return true;
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  const cdp = await context.newCDPSession(page);
  let firstVisitMs;

  try {
    firstVisitMs = await firstVisits(browser, url);

    // Load and draw.
    await page.goto(url);
    await firstFrame(page);
    const timeline = await page.evaluate(() => {
      const done = (name) => {
        const e = performance.getEntriesByType("resource").find((r) => r.name.endsWith(name));
        return e ? `${e.startTime.toFixed(0)}-${e.responseEnd.toFixed(0)}` : "?";
      };
      return `js ${done("ringfall.js")}, wasm ${done("ringfall.wasm")}, data ${done("ringfall.data")}, runtime ${window.ringfallRuntimeMs.toFixed(0)}, first frame ${window.ringfallFirstFrameMs.toFixed(0)} ms`;
    });
    console.log(`# a first visit's load: ${timeline}`);
    let s = await waitFor(page, (s) => s.screen === "Start", 10000);
    check(s && s.screen === "Start", "the page loads and shows the start screen", s && `screen ${s.screen}`);
    check(await page.evaluate(() => document.getElementById("loading").classList.contains("done")), "the loading bar is gone once the game draws");
    const colours = await distinctColours(page);
    check(colours > 40, "the canvas draws a picture", `${colours} distinct colours`);
    const box = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, cssW: c.getBoundingClientRect().width, cssH: c.getBoundingClientRect().height };
    });
    check(box.w === Math.round(box.cssW) && box.h === Math.round(box.cssH) && box.h > box.w,
      "the canvas is portrait and sharp (buffer = CSS box × devicePixelRatio)", `${box.w}×${box.h}`);
    const scroll = await page.evaluate(() => [document.scrollingElement.scrollHeight, innerHeight, getComputedStyle(document.body).touchAction]);
    check(scroll[0] <= scroll[1] && scroll[2] === "none", "the page neither scrolls nor pans", `height ${scroll[0]}/${scroll[1]}, touch-action ${scroll[2]}`);

    // Taps press buttons: the skins button opens the shop, its close button closes it.
    s = await state(page);
    if (check(s.controls && s.controls.skin, "the skins button is on the start screen")) {
      await touchTap(page, cdp, s.controls.skin);
      s = await waitFor(page, (s) => s.screen === "Shop", 3000);
      check(s.screen === "Shop", "a tap on the skins button opens the shop", `screen ${s.screen}`);
      s = await waitFor(page, (s) => s.controls && s.controls.shopClose, 3000);
      if (s.controls.shopClose) await touchTap(page, cdp, s.controls.shopClose);
      s = await waitFor(page, (s) => s.screen === "Start", 3000);
      check(s.screen === "Start", "a tap on the shop's close button closes it", `screen ${s.screen}`);
    }
    check((await page.evaluate(() => window.ringfallAudioStates())).includes("running"), "sound runs after the first touch",
      (await page.evaluate(() => window.ringfallAudioStates())).join(","));

    // The phone's safe area moves the HUD, not the picture or the tower's touch surface. Headless
    // Chromium has no notch: the measuring element gets the padding env() would give it.
    const setSafePadding = (padding) =>
      page.evaluate((padding) => {
        document.getElementById("safe-area").style.padding = padding;
        window.dispatchEvent(new Event("resize"));
      }, padding);
    s = await state(page);
    const plain = s.controls;
    await setSafePadding("90px 0px 0px 0px");
    s = await waitFor(page, (s) => s.safeArea && s.safeArea[0] > 0, 3000);
    check(s.safeArea && Math.abs(s.safeArea[0] - 90) < 1 && s.safeArea[1] === 0 && s.safeArea[2] === 0 && s.safeArea[3] === 0,
      "the page's safe-area inset reaches the game in drawing-buffer pixels", `insets ${JSON.stringify(s.safeArea)}`);
    // The layout fits the 870 px left below the inset, so it also shrinks a little (870 / 960).
    check(s.controls.pause && plain.pause && s.controls.pause[1] > 90 + plain.pause[1] * 0.85 && s.controls.pause[1] < 90 + plain.pause[1],
      "a 90 px top inset moves the pause button below it", `${JSON.stringify(plain.pause)} -> ${JSON.stringify(s.controls.pause)}`);
    check(s.controls.tower && Math.abs(s.controls.tower[1] - plain.tower[1]) < 0.5, "the tower's touch surface still fills the canvas",
      `${JSON.stringify(plain.tower)} -> ${JSON.stringify(s.controls.tower)}`);
    await setSafePadding("");
    s = await waitFor(page, (s) => s.safeArea && s.safeArea[0] === 0, 3000);
    check(s.controls.pause && Math.abs(s.controls.pause[1] - plain.pause[1]) < 0.5, "without the inset the pause button goes back",
      `${JSON.stringify(s.controls.pause)}`);

    // A mouse drag starts the level and turns the tower; so does a finger.
    s = await state(page);
    const tower = s.controls.tower;
    let before = s.towerYaw;
    await mouseDrag(page, tower, 160);
    s = await waitFor(page, (s) => s.screen === "Playing" && yawChange(before, s.towerYaw) > 5, 2000);
    check(s.screen === "Playing", "the first press on the tower starts the level", `screen ${s.screen}`);
    check(yawChange(before, s.towerYaw) > 5, "a mouse drag turns the tower", `yaw ${before.toFixed(1)} -> ${s.towerYaw.toFixed(1)}`);
    before = s.towerYaw;
    await touchDrag(page, cdp, tower, -160);
    s = await waitFor(page, (s) => yawChange(before, s.towerYaw) > 5, 2000);
    check(yawChange(before, s.towerYaw) > 5, "a one-finger drag turns the tower", `yaw ${before.toFixed(1)} -> ${s.towerYaw.toFixed(1)}`);

    // Play: keep turning the tower one way, so every part of the top ring passes under the
    // ball, until it drops through.
    const start = await state(page);
    const until = Date.now() + 45000;
    s = start;
    while (Date.now() < until && s.score === start.score && s.rings === start.rings) {
      if (s.screen === "GameOver" && s.controls.replay) await touchTap(page, cdp, s.controls.replay);
      else await mouseDrag(page, [tower[0] - 100, tower[1]], 200, 10);
      s = await state(page);
    }
    check(s.score > start.score || s.rings < start.rings, "dragging breaks rings: the level progresses",
      `score ${start.score} -> ${s.score}, rings ${start.rings} -> ${s.rings}`);

    const buzzes = await page.evaluate(() => window.vibrations);
    check(buzzes.length > 0 && buzzes.every((p) => p === 30), "a broken ring buzzes through navigator.vibrate", `calls ${JSON.stringify(buzzes.slice(0, 5))}`);

    // Saves survive a reload (served by the service worker from now on).
    const keys = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("ringfall:")).length);
    check(keys > 0, "progress is written to localStorage", `${keys} ringfall: keys`);
    const launches = s.launches;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    const cachedMs = await firstFrame(page);
    console.log(`# first frame ${cachedMs.toFixed(0)} ms after navigation (reload)`);
    s = await waitFor(page, (s) => s.screen, 5000);
    check(s.launches === launches + 1, "a reload keeps the saved launch count", `${launches} -> ${s.launches}`);

    // The frame rate while the bot plays in real time.
    const levelBefore = s.level;
    await page.goto(url + "?autoplay&seed=3");
    await firstFrame(page);
    const rate = await fps(page, 4000);
    console.log(`# frame rate ${rate.toFixed(1)} fps while playing at ${box.w}×${box.h} (goal 60); ${frameWork(await state(page))}`);

    // Hidden, the game stands still and is silent, even were the browser to go on drawing (a
    // hidden page here is one the page is told of; it keeps its animation frames).
    s = await waitFor(page, (s) => s.screen === "Playing" && s.gameTime > 0.5, 10000);
    const setHidden = (hidden) =>
      page.evaluate((hidden) => {
        Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    await setHidden(true);
    const hiddenAt = await state(page);
    await sleep(600);
    const stillHidden = await state(page);
    const contextsHidden = await page.evaluate(() => window.ringfallAudioStates());
    check(hiddenAt.timeScale === 0 && hiddenAt.hostPaused && stillHidden.gameTime === hiddenAt.gameTime &&
        stillHidden.frames > hiddenAt.frames,
      "a hidden page pauses the game: time scale 0, the clock stands while frames go on",
      `time scale ${hiddenAt.timeScale}, game time ${hiddenAt.gameTime.toFixed(3)} -> ${stillHidden.gameTime.toFixed(3)}, frames ${hiddenAt.frames} -> ${stillHidden.frames}`);
    check(stillHidden.soundPaused && !contextsHidden.includes("running"), "a hidden page is silent",
      `voices held ${stillHidden.soundPaused}, audio contexts ${contextsHidden.join(",")}`);
    await setHidden(false);
    await sleep(600);
    const shown = await state(page);
    check(shown.timeScale === 1 && !shown.hostPaused && !shown.soundPaused && shown.gameTime > stillHidden.gameTime,
      "shown again, the game goes on where it stood", `time scale ${shown.timeScale}, game time ${shown.gameTime.toFixed(3)}`);

    // A level won (by the bot, through the same input queue) stays won after a reload. The page
    // runs the game in fixed steps, four a drawn frame, so the bot's level plays out the same at
    // any frame rate: with this seed it wins within its frames or not at all.
    const kBotFrames = 60 * 60 * 3;
    await page.setViewportSize({ width: 270, height: 480 });
    await page.goto(url + "?autoplay&seed=3&steps=4");
    await firstFrame(page);
    const botStart = Date.now();
    s = await waitFor(page, (s) => s.level > levelBefore || s.gameFrames > kBotFrames, 240000, 500);
    await page.setViewportSize(VIEW);
    if (!check(s.level > levelBefore, "the bot wins a level in the browser, on the game's own clock",
        `level ${levelBefore} -> ${s.level} after ${s.gameFrames} game frames, ${((Date.now() - botStart) / 1000).toFixed(1)} s`)) {
      const shot = join(tmpdir(), "ringfall-bot-stuck.png");
      await page.screenshot({ path: shot });
      console.log(`# the bot did not win (screen ${s.screen}, score ${s.score}, rings ${s.rings}, ball ${JSON.stringify(s.ball)}); the page: ${shot}`);
    }
    console.log(`# the bot's level, four steps a frame: ${frameWork(s)}`);
    const won = s.level;
    await page.goto(url);
    await firstFrame(page);
    s = await waitFor(page, (s) => s.screen, 5000);
    check(s.level >= won && won > levelBefore, "a reload keeps the saved level", `level ${s.level}, saved ${won}`);

    // A lost WebGL context (a GPU reset, the browser taking it back): the game holds still and
    // the page says so; given the context back, the page starts again on the saved progress.
    {
      const before = await waitFor(page, (s) => s.gameTime > 0.2, 3000);
      await page.evaluate(() => {
        window.lostContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
        window.lostContext.loseContext();
      });
      await page.waitForFunction(() => document.getElementById("loading").classList.contains("failed"), null, { timeout: 3000 }).catch(() => {});
      const lostAt = await state(page);
      await sleep(500);
      const held = await page.evaluate(() => ({
        failed: document.getElementById("loading").classList.contains("failed"),
        text: document.getElementById("status").textContent,
        gameTime: window.ringfallState().gameTime,
      }));
      check(held.failed && /graphics were reset/.test(held.text) && held.gameTime === lostAt.gameTime && lostAt.hostPaused,
        "a lost WebGL context pauses the game and the page says so",
        `"${held.text}", game time ${before.gameTime.toFixed(3)} -> ${lostAt.gameTime.toFixed(3)} -> ${held.gameTime.toFixed(3)}, paused ${lostAt.hostPaused}`);
      let restarted = true;
      try {
        await Promise.all([page.waitForNavigation({ timeout: 5000 }), page.evaluate(() => void setTimeout(() => window.lostContext.restoreContext(), 0))]);
        await firstFrame(page);
      } catch {
        restarted = false;
      }
      s = restarted ? await waitFor(page, (s) => s.screen, 5000) : null;
      check(restarted && s.level >= won, "given the context back, the page starts again on the saved level",
        restarted ? `level ${s.level}, saved ${won}` : "the page did not start again");
    }

    // Two tabs: the one opened last plays and saves; the one before stands, says so, and takes
    // the game back with a tap on its notice.
    {
      const notice = (p) => p.evaluate(() => ({
        failed: document.getElementById("loading").classList.contains("failed"),
        text: document.getElementById("status").textContent,
        gameTime: window.ringfallState().gameTime,
      }));
      const told = (p) => p.waitForFunction(() => document.getElementById("loading").classList.contains("failed"), null, { timeout: 3000 }).catch(() => {});
      const newer = await context.newPage();
      await newer.goto(url);
      await firstFrame(newer);
      await told(page);
      const older = await notice(page);
      await sleep(300);
      const olderLater = await notice(page);
      check(older.failed && /open in another tab/.test(older.text) && olderLater.gameTime === older.gameTime && !(await notice(newer)).failed,
        "a tab the game is opened again in plays; the one before stands and says so",
        `"${older.text}", game time ${older.gameTime.toFixed(3)} -> ${olderLater.gameTime.toFixed(3)}`);
      let back = true;
      try {
        await Promise.all([page.waitForNavigation({ timeout: 5000 }), page.mouse.click(VIEW.width / 2, VIEW.height / 2)]);
        await firstFrame(page);
        await told(newer);
      } catch {
        back = false;
      }
      check(back && !(await notice(page)).failed && (await notice(newer)).failed, "a tap on that notice takes the game back to its tab");
      await newer.close();
    }

    // A tab that has not heard of a newer one yet (a phone keeps a tab in the back frozen) still
    // cannot write its values over the newer one's progress.
    {
      const ctx = await browser.newContext({ viewport: VIEW, hasTouch: true });
      const stale = await ctx.newPage();
      await stale.addInitScript(() => window.addEventListener("storage", (e) => e.stopImmediatePropagation(), true));
      const c = await ctx.newCDPSession(stale);
      await stale.goto(url);
      await firstFrame(stale);
      let t = await waitFor(stale, (t) => t.screen === "Start" && t.controls.pause, 5000);
      const newer = await ctx.newPage();
      await newer.goto(url);
      await firstFrame(newer);
      const saved = await newer.evaluate(() => localStorage.getItem("ringfall:Mute"));
      // The sound switch on the stale tab's pause panel: a change its pause would save.
      await touchTap(stale, c, t.controls.pause);
      t = await waitFor(stale, (t) => t.controls.sound, 3000);
      if (t.controls.sound) await touchTap(stale, c, t.controls.sound);
      await sleep(1500);
      const after = await newer.evaluate(() => localStorage.getItem("ringfall:Mute"));
      check(t.controls.sound && after === saved, "a stale tab's save does not overwrite the newer tab's",
        `Mute ${saved} -> ${after}`);
      await ctx.close();
    }

    // Storage the browser refuses (private browsing, site data blocked) or has no room in: the
    // player is told so in the browser's terms.
    for (const [what, refuse, said] of [
      ["blocked storage", () => Object.defineProperty(window, "localStorage", { get() { throw new DOMException("no", "SecurityError"); } }), /keeps no data for the page/],
      ["full storage", () => (Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); }), /storage for this site is full/],
    ]) {
      const ctx = await browser.newContext({ viewport: VIEW });
      await ctx.addInitScript(refuse);
      const p = await ctx.newPage();
      let line = "";
      p.on("console", (m) => (line = line || (m.text().split("\n").find((l) => l.startsWith("ringfall: Progress")) || "")));
      await p.goto(url);
      await firstFrame(p);
      for (let wait = 0; !line && wait < 60; ++wait) await sleep(50);
      check(said.test(line) && !/disk|file|ringfall\.log/.test(line), `with ${what} the player is told in the browser's terms`, `"${line}"`);
      await ctx.close();
    }

    // Offline after the first visit.
    const wasmFetches = server.requests.get("/ringfall.wasm") || 0;
    await context.setOffline(true);
    await page.reload();
    let offline = true;
    try {
      await firstFrame(page, 15000);
    } catch {
      offline = false;
    }
    await context.setOffline(false);
    check(offline && (server.requests.get("/ringfall.wasm") || 0) === wasmFetches, "the game starts offline from the service worker's cache");

    // Other screens: a dense phone held upright is filled edge to edge at full sharpness, a
    // wide window gets the portrait picture in the middle; taps land where they are drawn.
    // A GPU that multisamples (one the browser reports; it still draws on the CPU here) gets
    // a fresh canvas whose one context multisamples, and taps and clicks reach the game on it.
    const screens = [
      { name: "a 390×844 phone at 3× density", w: 390, h: 844, dpr: 3, css: [390, 844], left: 0 },
      { name: "a 1280×720 desktop window", w: 1280, h: 720, dpr: 1, css: [405, 720], left: 437.5 },
      { name: "an 844×390 phone held sideways", w: 844, h: 390, dpr: 3, css: [219.375, 390], left: 312.3125, turn: true },
      { name: "a 540×960 window on a GPU", w: 540, h: 960, dpr: 1, css: [540, 960], left: 0, gpu: "ANGLE (Test GPU 1.0)" },
    ];
    for (const sc of screens) {
      const ctx = await browser.newContext({ viewport: { width: sc.w, height: sc.h }, deviceScaleFactor: sc.dpr, hasTouch: true, isMobile: sc.dpr > 1 });
      await ctx.addInitScript(watchWebGL, sc.gpu || null);
      const p = await ctx.newPage();
      p.on("pageerror", (e) => errors.push(String(e)));
      const c = await ctx.newCDPSession(p);
      await p.goto(url);
      await firstFrame(p);
      const got = await p.evaluate(() => {
        const c = document.getElementById("canvas");
        const r = c.getBoundingClientRect();
        return { w: c.width, h: c.height, css: [r.width, r.height], left: r.left };
      });
      check(Math.abs(got.css[0] - sc.css[0]) < 1 && Math.abs(got.css[1] - sc.css[1]) < 1 && Math.abs(got.left - sc.left) < 1 &&
          got.w === Math.round(sc.css[0] * sc.dpr) && got.h === Math.round(sc.css[1] * sc.dpr),
        `on ${sc.name} the canvas fills its place at the screen's density`,
        `CSS ${got.css.map((v) => v.toFixed(0)).join("×")} at x ${got.left}, buffer ${got.w}×${got.h}`);
      if (sc.gpu) {
        const gl = await p.evaluate(() => ({
          antialias: document.getElementById("canvas").getContext("webgl2").getContextAttributes().antialias,
          canvases: document.querySelectorAll("canvas").length,
          made: window.ringfallGlCanvases,
        }));
        check(gl.antialias && gl.canvases === 1 && gl.made === 2, `on ${sc.name} the game draws multisampled on a canvas of its own`,
          `antialias ${gl.antialias}, canvases on the page ${gl.canvases}, given a context ${gl.made}`);
      }
      // Only a phone held sideways is asked to turn, beside the picture, never over it.
      const turn = await p.evaluate(() => {
        const r = document.getElementById("turn").getBoundingClientRect();
        const c = document.getElementById("canvas").getBoundingClientRect();
        return { shown: r.width > 0 && r.height > 0, clear: r.right <= c.left + 0.5, width: r.width };
      });
      check(turn.shown === !!sc.turn && (!turn.shown || (turn.clear && turn.width >= 120)),
        `on ${sc.name} the page ${sc.turn ? "asks, beside the picture," : "does not ask"} to turn the phone upright`,
        `shown ${turn.shown}, clear of the canvas ${turn.clear}, ${turn.width.toFixed(0)} px wide`);
      let t = await waitFor(p, (t) => t.screen === "Start" && t.controls.skin, 10000);
      if (sc.left > 0) {
        // A side inset narrower than the bars beside the canvas does not reach the game.
        await p.evaluate(() => {
          document.getElementById("safe-area").style.padding = "0px 0px 0px 300px";
          window.dispatchEvent(new Event("resize"));
        });
        await sleep(300);
        t = await state(p);
        check(t.safeArea && t.safeArea.every((v) => v === 0), `on ${sc.name} an inset that ends beside the canvas leaves the HUD be`,
          `insets ${JSON.stringify(t.safeArea)}`);
      }
      if (t.controls && t.controls.skin) await touchTap(p, c, t.controls.skin);
      t = await waitFor(p, (t) => t.screen === "Shop", 3000);
      check(t.screen === "Shop", `on ${sc.name} a tap reaches the button under the finger`, `screen ${t.screen}`);
      if (sc.gpu && t.controls && t.controls.shopClose) {
        const [x, y] = await toPage(p, t.controls.shopClose);
        await p.mouse.click(x, y);
        t = await waitFor(p, (t) => t.screen === "Start", 3000);
        check(t.screen === "Start", `on ${sc.name} a click reaches the button under the pointer`, `screen ${t.screen}`);
      }
      await ctx.close();
    }

    // Shaders the browser will not link: the page says the game cannot draw, and why.
    {
      const ctx = await browser.newContext({ viewport: VIEW });
      await ctx.addInitScript(() => {
        const getProgramParameter = WebGL2RenderingContext.prototype.getProgramParameter;
        WebGL2RenderingContext.prototype.getProgramParameter = function (program, name) {
          return name === this.LINK_STATUS ? false : getProgramParameter.call(this, program, name);
        };
      });
      const p = await ctx.newPage();
      await p.goto(url);
      await p.waitForFunction(() => document.getElementById("loading").classList.contains("failed"), null, { timeout: 20000 }).catch(() => {});
      const shown = await p.evaluate(() => ({
        failed: document.getElementById("loading").classList.contains("failed"),
        text: document.getElementById("status").textContent,
        frames: window.ringfallFrames || 0,
      }));
      check(shown.failed && /renderer cannot start: shader build failed/.test(shown.text) && shown.frames === 0,
        "shaders that do not link stop the game with the reason on the page", `"${shown.text}", frames ${shown.frames}`);
      await ctx.close();
    }

    check(errors.length === 0, "no script errors", errors.slice(0, 3).join(" | "));
  } finally {
    console.log(`# browser part took ${((Date.now() - started) / 1000).toFixed(1)} s; payload raw ${kib(sizes.raw)}, brotli ${kib(sizes.brotli)}` +
      (firstVisitMs !== undefined ? `; first frame of a first visit ${firstVisitMs.toFixed(0)} ms (median)` : ""));
    await browser.close();
    server.close();
  }
}

try {
  await main();
} catch (e) {
  check(false, "the browser test ran to the end", e.message);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
