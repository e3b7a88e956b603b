/*
 * Holds the GLSL bodies for meshes, sky, shadow map, effects, post-processing and UI.
 * ShaderProgram puts the version, precision and defines in front, so a body with #if switches
 * needs each of those macros defined, even as 0. A vertex body hands its outputs to a fragment
 * body by name, so a renamed or retyped varying must change in both. The attribute locations and
 * uniform names are likewise a contract with the C++ code that fills them.
 */
#include "platform/rendering/gl/shader_sources.h"

namespace rw::gl::shaders {

// Locations 3 to 9 are per-instance and follow the field order that DrawBatches steps through in
// fours of floats. Dividing the normal by the squared scale before applying the matrix leaves a
// division by the scale: with x scaled by 2, the x part becomes 1 / 4 * 2 = 0.5 of itself.
// World-laid uv come from the two axes the face spans, so the top of a 4 metre box with a tiling
// of 2 shows two repeats however the mesh was scaled.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;  // a: 1 when the surface receives shadows
layout(location = 9) in vec4 aSurface;   // x: metres per repeat of a world-laid texture, 0: mesh uv

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadowPosition;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of rotation * scale without an inverse: divide by the squared scale.
  mat3 linear = mat3(model);
  vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                     dot(linear[2], linear[2]));
  vNormal = normalize(linear * (aNormal / max(scale2, vec3(1e-8))));
  vWorldPosition = world.xyz;
  vUv = aUv;
  if (aSurface.x > 0.0) {
    // Laid on from the side the face looks to, so boxes of any size share one scale.
    vec3 a = abs(vNormal);
    vec2 plane = a.y >= max(a.x, a.z) ? world.xz : (a.x >= a.z ? world.zy : world.xy);
    vUv = plane / aSurface.x;
  }
  vColor = aColor;
  vEmission = aEmission;
  vShadowPosition = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShadowPosition;

uniform sampler2D uTexture;
uniform float uShadowTexel;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunRadiance;
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec4 uPointRadianceRange[8];
uniform vec3 uCameraPosition;
uniform vec4 uFog;  // rgb: colour, a: density per metre; 0: no fog

layout(location = 0) out vec4 fragColor;

// The map compares in hardware and filters the four nearest results, so one tap already
// gives an edge a texel wide instead of a stair step.
uniform sampler2DShadow uShadowMap;

// SHADOW_MODE, set per variant: 0 none, 1 hard, 2 filtered. A software renderer runs both
// sides of a branch for every pixel, so a level without shadows gets a shader without them.
float SunVisibility() {
#if SHADOW_MODE == 0
  return 1.0;
#else
  if (vEmission.a < 0.5) return 1.0;
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  p.z -= 0.0015;
#if SHADOW_MODE == 1
  return texture(uShadowMap, p);
#else
  float lit = 0.0;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      lit += texture(uShadowMap, p + vec3((vec2(x, y) - 0.5) * 1.5 * uShadowTexel, 0.0));
    }
  }
  return lit * 0.25;
#endif
#endif
}

void main() {
  vec4 albedo = vColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  // Sky above, ground bounce below: faces keep their shape in the shade.
  vec3 light = uAmbient * (0.7 + 0.3 * n.y);
  light += uSunRadiance * max(dot(n, -uSunDirection), 0.0) * SunVisibility();
  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) break;
    vec3 toLight = uPointPosition[i] - vWorldPosition;
    float distance = length(toLight);
    float range = uPointRadianceRange[i].w;
    float fade = clamp(1.0 - distance / range, 0.0, 1.0);
    light += uPointRadianceRange[i].rgb * max(dot(n, toLight / max(distance, 1e-4)), 0.0) *
             fade * fade;
  }
  vec3 colour = albedo.rgb * light + vEmission.rgb;
  float distance = length(vWorldPosition - uCameraPosition) * uFog.a;
  colour = mix(colour, uFog.rgb, 1.0 - exp(-distance * distance));
  fragColor = vec4(colour, albedo.a);
}
)";

// Drawn after the opaque meshes at the far plane, so only the pixels nothing covers pay
// for it: fog colour at the horizon rising to the sky colour, a moon's glow opposite the sun.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The square root lifts the sky colour quickly: a direction with y = 0.25 is already half zenith,
// while those below the horizon keep the fog colour. The squarings give the 4th, 16th and 64th
// powers of the cosine to the moon. The disc ends near a cosine of 0.99965, about 0.0262 radians,
// so dividing by that puts its rim at length 1 in p. The right vector switches axis for a moon
// near the zenith, where the cross product with y would vanish.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uMoonDirection;
uniform vec3 uMoonColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 sky = mix(uHorizon, uZenith, sqrt(max(d.y, 0.0)));
  // Powers by squaring: a software renderer pays dearly for pow().
  float m = max(dot(d, uMoonDirection), 0.0);
  float m4 = m * m;
  m4 *= m4;
  float m16 = m4 * m4;
  m16 *= m16;
  float m64 = m16 * m16;
  m64 *= m64;
  // A tight halo and a faint wide one, so the moon reads as a disc in a glow, not a blob.
  // The disc, about three degrees across with a crisp rim, and darker seas on its face.
  float disc = smoothstep(0.99962, 0.99968, m);
  sky += uMoonColor * (m64 * 0.3 + m16 * 0.05) * (1.0 - disc);
  if (disc > 0.0) {
    vec3 right = normalize(cross(uMoonDirection, abs(uMoonDirection.y) > 0.99 ? vec3(1.0, 0.0, 0.0)
                                                                                : vec3(0.0, 1.0, 0.0)));
    vec3 up = cross(right, uMoonDirection);
    vec2 p = vec2(dot(d, right), dot(d, up)) / 0.0262;
    float seas = smoothstep(0.45, 0.2, length(p - vec2(-0.25, 0.2))) * 0.3 +
                 smoothstep(0.3, 0.1, length(p - vec2(0.3, -0.25))) * 0.25 +
                 smoothstep(0.25, 0.05, length(p - vec2(0.15, 0.45))) * 0.2;
    sky += uMoonColor * disc * (0.8 - seas * 1.2 - 0.2 * dot(p, p));
  }
  fragColor = vec4(sky, 1.0);
}
)";

// Takes position and model matrix from the same locations as the lit shader, so a mesh's vertex
// array serves both passes. The light matrix must be the one later given to the lit shader, or
// shadows land in the wrong place.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) *
                vec4(aPosition, 1.0);
}
)";

// The pass is run for its depth, so the colour is a constant; the stage exists because GLSL ES
// programs need a fragment shader to link.
const char* const kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Particles and ribbons: world-space vertices built on the CPU, faded by their uv.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The uv carry a flag: 0 to 1 is a plain sprite or ribbon, 2 to 3 a soft one, told apart at 1.5.
// Halfway to the edge fade is 0.5, which gives a soft sprite 0.25 of its alpha, while a plain one
// still has full alpha and fades over its outer half. Ribbons measure the edge along v alone, with
// v = 0.5 as the middle.
const char* const kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uRound;  // 1: round sprites, 0: ribbons soft across their width
layout(location = 0) out vec4 fragColor;
void main() {
  // Soft sprites come with their uv moved up by 2 and fade from the centre outwards.
  bool soft = vUv.x >= 1.5;
  vec2 uv = soft ? vUv - 2.0 : vUv;
  float edge = uRound == 1 ? length(uv * 2.0 - 1.0) : abs(uv.y * 2.0 - 1.0);
  float fade = clamp(1.0 - edge, 0.0, 1.0);
  float alpha = vColor.a * (soft ? fade * fade : clamp(fade * 2.0, 0.0, 1.0));
  fragColor = vec4(vColor.rgb, alpha);
}
)";

// Needs no vertex buffer: indices 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2), which
// become (-1, -1), (3, -1) and (-1, 3) in clip space. The part on screen has uv from 0 to 1, and a
// single triangle leaves no diagonal seam.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  // One triangle covering the screen, from the vertex index alone.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Averages four taps around the pixel so that small bright spots flicker less when the image
// shrinks. Brightness is the strongest channel, so a pure red or blue light glows as readily as a
// white one. With a threshold of 0.8, a brightness of 0.9 keeps half its colour; the floor on the
// divisor covers a threshold of 1.
const char* const kBloomPrefilterFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv + uTexel * vec2(-0.5, -0.5)).rgb +
           texture(uSource, vUv + uTexel * vec2(0.5, -0.5)).rgb +
           texture(uSource, vUv + uTexel * vec2(-0.5, 0.5)).rgb +
           texture(uSource, vUv + uTexel * vec2(0.5, 0.5)).rgb;
  c *= 0.25;
  float brightness = max(c.r, max(c.g, c.b));
  // Glow rises from nothing at the threshold to the full colour at white.
  float glow = clamp((brightness - uThreshold) / max(1.0 - uThreshold, 1e-4), 0.0, 1.0);
  fragColor = vec4(c * glow, 1.0);
}
)";

// One direction of a Gaussian blur, to be run once along each axis. The offsets lie between
// texels, so linear filtering merges two texels per tap and five taps cover nine texels; with
// nearest filtering the weights would be wrong. They add up to 1 (0.227027 + 2 * 0.316216 + 2 *
// 0.070270), which keeps the brightness.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // texel offset of one tap along the blur direction
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb * 0.227027;
  c += (texture(uSource, vUv + uStep * 1.384615).rgb +
        texture(uSource, vUv - uStep * 1.384615).rgb) * 0.316216;
  c += (texture(uSource, vUv + uStep * 3.230769).rgb +
        texture(uSource, vUv - uStep * 3.230769).rgb) * 0.070270;
  fragColor = vec4(c, 1.0);
}
)";

// The order of the effects matters: occlusion comes before bloom so that creases do not darken the
// glow, and grain comes last so that grading does not amplify it. LinearDepth undoes the
// projection, giving uNear at depth 0 and uFar at depth 1. Occlusion tests four directions at two
// radii, which shrink with distance; a hollow of 0.25 counts in full, and beyond 0.3 it fades to
// nothing at 1. An exposure of 1 doubles the light, and contrast pivots on 0.5, so 0.6 at a
// contrast of 2 becomes 0.7.
const char* const kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform sampler2D uBloom;
uniform vec2 uSceneTexel;
uniform float uNear;
uniform float uFar;
uniform float uBloomIntensity;
uniform float uAoIntensity;
uniform float uAoRadiusPixels;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform vec3 uVignetteColor;
uniform float uGrainIntensity;
uniform float uTime;
layout(location = 0) out vec4 fragColor;

float LinearDepth(vec2 uv) {
  float z = texture(uDepth, uv).r * 2.0 - 1.0;
  return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}

// Darkens creases: a pixel that lies deeper than the average of two opposite neighbours
// sits in a hollow. A flat surface never does, however steeply it is seen, because its
// depth bends the other way across the screen.
float Occlusion() {
  float centre = LinearDepth(vUv);
  float radius = uAoRadiusPixels / max(centre, 0.5);
  float occluded = 0.0;
  for (int i = 0; i < 4; ++i) {
    float angle = float(i) * 0.785398 + 0.2;
    for (int ring = 1; ring <= 2; ++ring) {
      vec2 offset = vec2(cos(angle), sin(angle)) * radius * float(ring) * 0.5 * uSceneTexel;
      float hollow = centre - 0.5 * (LinearDepth(vUv + offset) + LinearDepth(vUv - offset));
      // Fades out for steps too deep to be a crease: an object standing well in front.
      occluded += clamp(hollow * 4.0, 0.0, 1.0) * (1.0 - smoothstep(0.3, 1.0, hollow));
    }
  }
  return 1.0 - uAoIntensity * occluded / 8.0;
}

// Each effect is compiled in or out (BLOOM, AO, GRADING, VIGNETTE, GRAIN set per variant):
// a software renderer would pay for every effect on every pixel behind a branch.
void main() {
  vec3 c = texture(uScene, vUv).rgb;
#if AO
  c *= Occlusion();
#endif
#if BLOOM
  c += texture(uBloom, vUv).rgb * uBloomIntensity;
#endif
#if GRADING
  c *= exp2(uExposure);
  c = (c - 0.5) * uContrast + 0.5;
  float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(grey), c, uSaturation) * uTint;
#endif
#if VIGNETTE
  float d = length((vUv - 0.5) * vec2(1.4, 1.0));
  float v = smoothstep(0.75 - uVignetteSmoothness, 0.75, d) * uVignetteIntensity;
  c = mix(c, uVignetteColor, clamp(v, 0.0, 1.0));
#endif
#if GRAIN
  float noise = fract(sin(dot(vUv * 1000.0 + uTime, vec2(12.9898, 78.233))) * 43758.5453);
  c += (noise - 0.5) * uGrainIntensity;
#endif
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// On a 1920 by 1080 screen the pixel (960, 540) maps to the clip-space centre (0, 0). The
// bottom-left origin is also that of glScissor, so clip rectangles need no flipping.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A glyph atlas has its coverage in the red channel, which scales the alpha and leaves the text
// colour alone; multiplying by the texel as for images would tint the text red.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;  // 1: a glyph atlas whose single channel is coverage
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace rw::gl::shaders
