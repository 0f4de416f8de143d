// Draws the app icon — a ball over a stack of rings on a pole — as icon.svg and as the PNG
// sizes a home screen asks for, from one list of shapes. Usage: node make_icons.mjs OUT_DIR
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

// Shapes in unit coordinates (0..1, y down), painted in order.
const background = { top: [0x24, 0x1e, 0x4e], bottom: [0x0e, 0x5e, 0x8a] };
const shapes = [];
const ring = { rx: 0.3, ry: 0.085, thick: 0.06, top: [0xf4, 0xc5, 0x3d], side: [0xb8, 0x86, 0x16] };
shapes.push({ kind: "rect", x: 0.46, y: 0.3, w: 0.08, h: 0.55, color: [0xe8, 0xe8, 0xf0] });
for (let i = 3; i >= 0; --i) {
  const cy = 0.47 + i * 0.095;
  shapes.push({ kind: "ellipse", cx: 0.5, cy: cy + ring.thick, rx: ring.rx, ry: ring.ry, color: ring.side });
  shapes.push({ kind: "rect", x: 0.5 - ring.rx, y: cy, w: 2 * ring.rx, h: ring.thick, color: ring.side });
  shapes.push({ kind: "ellipse", cx: 0.5, cy, rx: ring.rx, ry: ring.ry, color: ring.top });
  // The dangerous piece of each ring, turned a little further on each.
  const a0 = 0.4 + i * 0.9;
  shapes.push({ kind: "wedge", cx: 0.5, cy, rx: ring.rx, ry: ring.ry, a0, a1: a0 + 1.1, color: [0xe0, 0x3a, 0x4c] });
  shapes.push({ kind: "ellipse", cx: 0.5, cy, rx: 0.045, ry: 0.014, color: [0xc8, 0xc8, 0xd4] });
}
shapes.push({ kind: "ellipse", cx: 0.5, cy: 0.29, rx: 0.08, ry: 0.08, color: [0xff, 0x6b, 0x9a] });
shapes.push({ kind: "ellipse", cx: 0.476, cy: 0.266, rx: 0.026, ry: 0.026, color: [0xff, 0xd6, 0xe4] });

const hex = (c) => "#" + c.map((v) => v.toString(16).padStart(2, "0")).join("");

function svg() {
  const s = 512;
  const f = (v) => +(v * s).toFixed(2);
  const body = shapes.map((p) => {
    if (p.kind === "rect") return `<rect x="${f(p.x)}" y="${f(p.y)}" width="${f(p.w)}" height="${f(p.h)}" fill="${hex(p.color)}"/>`;
    if (p.kind === "ellipse") return `<ellipse cx="${f(p.cx)}" cy="${f(p.cy)}" rx="${f(p.rx)}" ry="${f(p.ry)}" fill="${hex(p.color)}"/>`;
    const x0 = p.cx + p.rx * Math.cos(p.a0), y0 = p.cy + p.ry * Math.sin(p.a0);
    const x1 = p.cx + p.rx * Math.cos(p.a1), y1 = p.cy + p.ry * Math.sin(p.a1);
    const large = p.a1 - p.a0 > Math.PI ? 1 : 0;
    return `<path d="M${f(p.cx)} ${f(p.cy)}L${f(x0)} ${f(y0)}A${f(p.rx)} ${f(p.ry)} 0 ${large} 1 ${f(x1)} ${f(y1)}Z" fill="${hex(p.color)}"/>`;
  });
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${s} ${s}" width="${s}" height="${s}">
<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${hex(background.top)}"/><stop offset="1" stop-color="${hex(background.bottom)}"/></linearGradient></defs>
<rect width="${s}" height="${s}" fill="url(#bg)"/>
${body.join("\n")}
</svg>
`;
}

function inside(p, x, y) {
  if (p.kind === "rect") return x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
  const dx = (x - p.cx) / p.rx, dy = (y - p.cy) / p.ry;
  if (dx * dx + dy * dy > 1) return false;
  if (p.kind === "ellipse") return true;
  let a = Math.atan2(dy, dx);
  while (a < p.a0) a += 2 * Math.PI;
  return a <= p.a1;
}

// RGBA pixels, 4×4 samples a pixel so the edges are smooth.
function raster(size) {
  const px = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let j = 0; j < size; ++j) {
    for (let i = 0; i < size; ++i) {
      const sum = [0, 0, 0];
      for (let sj = 0; sj < n; ++sj) {
        for (let si = 0; si < n; ++si) {
          const x = (i + (si + 0.5) / n) / size, y = (j + (sj + 0.5) / n) / size;
          let c = background.top.map((t, k) => t + (background.bottom[k] - t) * y);
          for (const p of shapes) if (inside(p, x, y)) c = p.color;
          for (let k = 0; k < 3; ++k) sum[k] += c[k];
        }
      }
      const o = (j * size + i) * 4;
      for (let k = 0; k < 3; ++k) px[o + k] = Math.round(sum[k] / (n * n));
      px[o + 3] = 255;
    }
  }
  return px;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}
function png(size) {
  const px = raster(size);
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let j = 0; j < size; ++j) px.copy(rows, j * (size * 4 + 1) + 1, j * size * 4, (j + 1) * size * 4);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 6;  // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

const out = process.argv[2];
if (!out) {
  console.error("usage: node make_icons.mjs OUT_DIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
writeFileSync(join(out, "icon.svg"), svg());
for (const size of [192, 512]) writeFileSync(join(out, `icon-${size}.png`), png(size));
