// GLSL ES 3.00 sources of the back-end's programs: lit/unlit meshes, the background, and
// sprites (particles and the 2D overlay). Valid for WebGL 2 as they are. Sources that take a
// variant prefix (the #version line and #defines) start without a #version of their own.
#pragma once

namespace eng::gles3::shaders {

// Half-Lambert diffuse from one directional light over a hemisphere-tinted ambient, a soft
// Blinn-Phong highlight and a faint rim, so shapes read clearly on a bright background.
// Everything but the highlight is worked out per vertex: it hardly changes across a face,
// and whatever stays per pixel is paid two million times a frame at 1080x1920.
// Per instance (divisor 1): the model matrix's rows, the normal matrix's columns, the colour.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModelX;
layout(location = 4) in vec4 aModelY;
layout(location = 5) in vec4 aModelZ;
layout(location = 6) in vec3 aNormalX;
layout(location = 7) in vec3 aNormalY;
layout(location = 8) in vec3 aNormalZ;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef LIT
uniform vec3 uToLight;     // unit, toward the light
uniform vec3 uLightColor;  // colour x intensity
uniform vec3 uAmbient;     // colour x ambient intensity
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform bool uDoubleSided;
#ifdef VERTEX_HIGHLIGHT
uniform float uShininess4;
#else
out vec4 vNormal;  // w: the highlight's strength
out vec3 vHalf;
#endif
#ifdef TEXTURED
out mediump vec4 vColor;
out mediump vec3 vLight;  // multiplies the texel: ambient and diffuse
out mediump vec3 vRim;    // added
#else
out mediump vec4 vShade;  // the colour lit by all but the highlight
#endif
#else
out mediump vec4 vColor;
#endif
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aModelX, p), dot(aModelY, p), dot(aModelZ, p));
  gl_Position = uViewProj * vec4(world, 1.0);
#ifdef TEXTURED
  vUv = aUv;
#endif
#ifdef LIT
  vec3 n = normalize(mat3(aNormalX, aNormalY, aNormalZ) * aNormal);
  vec3 v = normalize(uCameraPos - world);
  float nv = dot(n, v);
  // A two-sided surface is lit on the side the camera sees.
  if (uDoubleSided && nv < 0.0) {
    n = -n;
    nv = -nv;
  }
  float ndl = dot(n, uToLight);
  float wrap = ndl * 0.5 + 0.5;
  vec3 light = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * (0.78 * wrap * wrap);
  float facing = 1.0 - max(nv, 0.0);
  vec3 rim = uAmbient * (facing * facing * facing * 0.16);
#ifdef VERTEX_HIGHLIGHT
  float t = max(1.0 - (1.0 - max(dot(n, normalize(uToLight + v)), 0.0)) * uShininess4, 0.0);
  t *= t;
  rim += uLightColor * (t * t * uSpecular * smoothstep(0.0, 0.3, ndl));
#else
  vNormal = vec4(n, uSpecular * smoothstep(0.0, 0.3, ndl));
  vHalf = uToLight + v;
#endif
#ifdef TEXTURED
  vColor = aColor;
  vLight = light;
  vRim = rim;
#else
  vShade = vec4(aColor.rgb * light + rim, aColor.a);
#endif
#else
  vColor = aColor;
#endif
}
)";

// Three variants by a prefix: LIT with or without TEXTURED, and unlit (textured).
inline constexpr const char* kMeshLitPlain = "#version 300 es\n#define LIT 1\n";
inline constexpr const char* kMeshLitTextured = "#version 300 es\n#define LIT 1\n#define TEXTURED 1\n";
inline constexpr const char* kMeshUnlit = "#version 300 es\n#define TEXTURED 1\n";
inline constexpr const char* kMeshLitVertex = "#version 300 es\n#define LIT 1\n#define VERTEX_HIGHLIGHT 1\n";
// The colour buffer clamps to 0..1 itself.
inline constexpr const char* kMeshFragment = R"(
precision highp float;
uniform bool uOpaque;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef LIT
#ifndef VERTEX_HIGHLIGHT
in vec4 vNormal;
in vec3 vHalf;
uniform vec3 uLightColor;
uniform float uShininess4;  // the Blinn-Phong exponent / 4
#endif
#ifdef TEXTURED
in mediump vec4 vColor;
in mediump vec3 vLight;
in mediump vec3 vRim;
#else
in mediump vec4 vShade;
#endif
#else
in mediump vec4 vColor;
#endif
out vec4 fragColor;
void main() {
#if defined(LIT) && defined(VERTEX_HIGHLIGHT)
  fragColor = vec4(vShade.rgb, uOpaque ? 1.0 : vShade.a);
#elif defined(LIT)
  // n.h of the unit vectors, with one square root for both lengths.
  float nh = max(dot(vNormal.xyz, vHalf), 0.0) * inversesqrt(dot(vNormal.xyz, vNormal.xyz) * dot(vHalf, vHalf));
  // x^s as (1 - (1 - x) s/4)^4: the same soft spot without the exp and log of pow().
  float t = max(1.0 - (1.0 - nh) * uShininess4, 0.0);
  t *= t;
  mediump vec3 highlight = uLightColor * (t * t * vNormal.w);
#ifdef TEXTURED
  mediump vec4 base = vColor * texture(uTexture, vUv);
  fragColor = vec4(base.rgb * vLight + vRim + highlight, uOpaque ? 1.0 : base.a);
#else
  fragColor = vec4(vShade.rgb + highlight, uOpaque ? 1.0 : vShade.a);
#endif
#else
  mediump vec4 base = vColor * texture(uTexture, vUv);
  fragColor = vec4(base.rgb, uOpaque ? 1.0 : base.a);
#endif
}
)";

// One triangle covering the screen on the far plane, drawn after the opaque meshes with the
// depth test and no depth write: the frame's colour clear, in effect, wherever no mesh is. Two
// variants by a prefix: a gradient (worked out per vertex, as it is linear in y) or a PICTURE
// covering the screen.
inline constexpr const char* kBackgroundGradient = "#version 300 es\n";
inline constexpr const char* kBackgroundPicture = "#version 300 es\n#define PICTURE 1\n";
inline constexpr const char* kBackgroundVertex = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
uniform vec4 uUvTransform;  // scale xy, offset zw: the picture covers the screen
out mediump vec3 vColor;
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));  // 0..2, y up
  vColor = mix(uBottom.rgb, uTop.rgb, p.y);
  vUv = vec2(p.x, 1.0 - p.y) * uUvTransform.xy + uUvTransform.zw;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(
precision highp float;
in mediump vec3 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
#ifdef PICTURE
  mediump vec3 c = (texture(uTexture, vUv) * uTint).rgb;
#else
  mediump vec3 c = vColor;
#endif
  // A little interleaved-gradient noise keeps wide gradients from banding.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

// Pre-transformed coloured, textured vertices: particles (world space, view-projection) and
// the overlay (window pixels, pixel-to-clip matrix). A 2-component position reads z = 0.
// Two variants by a prefix: textured, and PLAIN for the overlay's untextured shapes, whose
// every pixel would otherwise fetch the same white texel.
inline constexpr const char* kSpriteTextured = "#version 300 es\n";
inline constexpr const char* kSpritePlain = "#version 300 es\n#define PLAIN 1\n";
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * aPosition;
}
)";

inline constexpr const char* kSpriteFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
#ifdef PLAIN
void main() { fragColor = vColor; }
#else
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uAlphaTexture;  // red channel is coverage (font atlases)
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaTexture) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
#endif
)";

}  // namespace eng::gles3::shaders
