// The page side of the game: the module settings ringfall.js reads (canvas, arguments from the
// address, loading progress, first-frame hook), sound unlocked by the first gesture, and the
// service worker that keeps the game playable offline.
"use strict";

(function () {
  const loading = document.getElementById("loading");
  const progress = document.getElementById("progress");
  const statusLine = document.getElementById("status");
  const canvas = document.getElementById("canvas");

  function showProgress(fraction, text) {
    const pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    progress.style.width = pct + "%";
    loading.setAttribute("aria-valuenow", String(pct));
    if (text) statusLine.textContent = text;
  }

  function fail(text) {
    loading.classList.remove("done");
    loading.classList.add("failed");
    statusLine.textContent = text;
  }

  // ?autoplay lets the bot play; ?seed=N makes a run repeatable; ?steps=N advances the game N
  // fixed 1/60 s steps a drawn frame, so a test's game plays the same at any frame rate.
  const params = new URLSearchParams(location.search);
  const args = [];
  if (params.has("autoplay")) args.push("--autoplay");
  if (/^\d+$/.test(params.get("seed") || "")) args.push("--seed", params.get("seed"));
  if (/^\d+$/.test(params.get("steps") || "")) args.push("--fixed-steps", params.get("steps"));

  // The wasm compiles as it streams in, from the request the page's preload started, while
  // ringfall.js still loads; a server that calls it something other than application/wasm
  // costs the streaming, not the game.
  const wasmModule = (async () => {
    const response = fetch("ringfall.wasm", { credentials: "same-origin" });
    if (WebAssembly.compileStreaming) {
      try {
        return await WebAssembly.compileStreaming(response);
      } catch (e) {
        console.warn("ringfall.wasm: no streaming compile (" + e.message + "); compiling it whole");
      }
    }
    const again = await fetch("ringfall.wasm", { credentials: "same-origin" });
    if (!again.ok) throw new Error("ringfall.wasm: HTTP " + again.status);
    return WebAssembly.compile(await again.arrayBuffer());
  })();
  // The first use of localStorage waits for the browser to read it in: that wait goes with
  // the download instead of the game's start.
  setTimeout(() => {
    try {
      void window.localStorage.length;
    } catch {
      // the game says what it cannot keep
    }
  }, 0);

  // Browsers start audio suspended until a gesture; touchstart does not count as one, the end
  // of a touch and a click do. Every context the game makes is tracked and resumed.
  const contexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = class extends NativeAudioContext {
      constructor(options) {
        super(options);
        contexts.push(this);
      }
    };
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }
  function resumeAudio() {
    for (const c of contexts) if (c.state === "suspended") c.resume().catch(() => {});
  }
  for (const type of ["touchend", "pointerup", "mousedown", "keydown", "click"])
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  window.ringfallAudioStates = () => contexts.map((c) => c.state);
  // A hidden page is silent: the game holds its voices, and the contexts stop too (what a
  // context had already queued would play on). Those that ran start again when it shows.
  const suspendedByHiding = new Set();
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      for (const c of contexts)
        if (c.state === "running") {
          suspendedByHiding.add(c);
          c.suspend().catch(() => {});
        }
    } else {
      for (const c of suspendedByHiding) c.resume().catch(() => {});
      suspendedByHiding.clear();
    }
  });

  // The safe area (notch, rounded corners, system bars) as the game needs it: how much of the
  // canvas's box each inset covers, as shares of the box (the canvas may be letterboxed clear
  // of the notch). Measured again whenever the page is resized or turned; the game reads
  // window.ringfallSafeArea each frame.
  const safeProbe = document.getElementById("safe-area");
  function measureSafeArea() {
    const cs = getComputedStyle(safeProbe);
    const px = (v) => Math.max(0, parseFloat(v) || 0);
    const top = px(cs.paddingTop), right = px(cs.paddingRight), bottom = px(cs.paddingBottom), left = px(cs.paddingLeft);
    const box = canvas.getBoundingClientRect();
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const share = (covered, extent) => (extent > 0 ? Math.min(1, Math.max(0, covered) / extent) : 0);
    window.ringfallSafeArea = {
      top: share(top - box.top, box.height),
      right: share(box.right - (vw - right), box.width),
      bottom: share(box.bottom - (vh - bottom), box.height),
      left: share(left - box.left, box.width),
    };
  }
  if (safeProbe) {
    measureSafeArea();
    window.addEventListener("resize", measureSafeArea);
    window.addEventListener("orientationchange", measureSafeArea);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", measureSafeArea);
  }

  // iOS Safari zooms on pinch even with user-scalable=no unless the gesture is cancelled.
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  // Heard on the document: the game may put a fresh canvas in place of this one (one that
  // multisamples, see the platform's window).
  const onCanvas = (e) => e.target instanceof HTMLCanvasElement && e.target.id === "canvas";
  document.addEventListener("contextmenu", (e) => onCanvas(e) && e.preventDefault(), true);

  const pending = { log: [], warn: [] };
  function flushConsole() {
    for (const [kind, lines] of Object.entries(pending))
      if (lines.length) console[kind](lines.splice(0).join("\n"));
  }
  function toConsole(sink, text) {
    const lines = sink === console.log ? pending.log : pending.warn;
    if (!pending.log.length && !pending.warn.length) setTimeout(flushConsole, 0);
    lines.push(text);
  }

  const started = performance.now();
  window.Module = {
    canvas,
    arguments: args,
    // The game's lines go to the console a batch a task, not one call a line: with developer
    // tools (or a test) listening, every call costs the page a message of its own.
    print: (text) => toConsole(console.log, text),
    printErr: (text) => toConsole(console.warn, text),
    setStatus(text) {
      // The data package reports "Downloading data... (loaded/total)".
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) showProgress(Number(m[1]) / Math.max(1, Number(m[2])), "Loading…");
      else if (text) statusLine.textContent = text.replace(/\.\.\.$/, "…");
    },
    monitorRunDependencies(left) {
      if (left === 0) showProgress(1, "Starting…");
    },
    instantiateWasm(imports, receive) {
      wasmModule
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => fail("The game could not start: " + e.message));
      return {};
    },
    onRuntimeInitialized() {
      window.ringfallRuntimeMs = performance.now();
    },
    onFirstFrame() {
      window.ringfallFirstFrameMs = performance.now();
      window.ringfallStartupMs = performance.now() - started;
      showProgress(1);
      loading.classList.add("done");
      registerServiceWorker();
    },
    // The game stands (its progress saved) until the page starts again: when the browser gives
    // the graphics back, or when the player taps to take the game back from another tab.
    onGraphicsLost() {
      fail("The graphics were reset; the game comes back by itself.");
    },
    onGraphicsRestored() {
      location.reload();
    },
    onOpenedElsewhere() {
      fail("Ringfall is open in another tab. Tap here to play in this one.");
      loading.addEventListener("click", () => location.reload(), { once: true });
    },
    onAbort(what) {
      fail("The game stopped: " + what);
    },
  };
  window.addEventListener("error", (e) => {
    if (!window.ringfallFrames) fail("The game could not start: " + (e.message || "script error"));
  });

  // Registered once the game runs, so that caching it does not compete with loading it.
  function registerServiceWorker() {
    if ("serviceWorker" in navigator && location.protocol !== "file:")
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("service worker: " + e));
  }
})();
