// GLSL ES 3.00 sources of the back-end's three programs: lit/unlit meshes, the background,
// and sprites (particles and the 2D overlay). Valid for WebGL 2 as they are.
#pragma once

namespace eng::gles3::shaders {

// Half-Lambert diffuse from one directional light over a hemisphere-tinted ambient, a soft
// Blinn-Phong highlight and a faint rim, so shapes read clearly on a bright background.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// Compiled in three variants by a prefix: LIT with or without TEXTURED, and unlit (textured).
inline constexpr const char* kMeshFragmentLitPlain = "#version 300 es\n#define LIT 1\n";
inline constexpr const char* kMeshFragmentLitTextured = "#version 300 es\n#define LIT 1\n#define TEXTURED 1\n";
inline constexpr const char* kMeshFragmentUnlit = "#version 300 es\n#define TEXTURED 1\n";
inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uOpaque;
uniform vec3 uToLight;     // unit, toward the light
uniform vec3 uLightColor;  // colour x intensity
uniform vec3 uAmbient;     // colour x ambient intensity
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform float uShininess;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 base = uColor * texture(uTexture, vUv);
#else
  vec4 base = uColor;
#endif
#ifndef LIT
  fragColor = vec4(base.rgb, uOpaque ? 1.0 : base.a);
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorldPos);
  float ndl = dot(n, uToLight);
  float wrap = ndl * 0.5 + 0.5;
  float diffuse = wrap * wrap;
  vec3 h = normalize(uToLight + v);
  float highlight = pow(max(dot(n, h), 0.0), uShininess) * uSpecular * smoothstep(0.0, 0.3, ndl);
  float facing = 1.0 - max(dot(n, v), 0.0);
  float rim = facing * facing * facing * 0.16;
  vec3 ambient = uAmbient * mix(0.7, 1.0, n.y * 0.5 + 0.5);
  vec3 color = base.rgb * (ambient + uLightColor * (0.78 * diffuse)) + uLightColor * highlight + uAmbient * rim;
  fragColor = vec4(min(color, vec3(1.0)), uOpaque ? 1.0 : base.a);
#endif
}
)";

// One triangle covering the screen at the far plane: drawn after the opaque meshes with the
// depth test, it shades only the pixels they left uncovered.
inline constexpr const char* kBackgroundVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;  // 0..1, y up
uniform bool uPicture;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform vec4 uUvTransform;  // scale xy, offset zw: the picture covers the screen
out vec4 fragColor;
void main() {
  vec3 c;
  if (uPicture) {
    vec2 uv = vec2(vUv.x, 1.0 - vUv.y) * uUvTransform.xy + uUvTransform.zw;
    c = (texture(uTexture, uv) * uTint).rgb;
  } else {
    c = mix(uBottom.rgb, uTop.rgb, clamp(vUv.y, 0.0, 1.0));
  }
  // A little interleaved-gradient noise keeps wide gradients from banding.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

// Pre-transformed coloured, textured vertices: particles (world space, view-projection) and
// the overlay (window pixels, pixel-to-clip matrix). A 2-component position reads z = 0.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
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

inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uAlphaTexture;  // red channel is coverage (font atlases)
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaTexture) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
)";

}  // namespace eng::gles3::shaders
