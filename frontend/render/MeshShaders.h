/*
 * Holds the GLSL sources of three programs, whose attribute locations and uniform names must match
 * what the C++ passes set: locations 0 to 7 for meshes, two vec4 per instance for blobs and for
 * particles. The blob vertex shader and the mesh fragment shader turn world x and z into map
 * coordinates with the same formula, so both need the same uBlobArea; with a minimum of -50 and a
 * size of 100, x = 25 lands at 0.75. The soft shoulder in the mesh light turns a channel of 1.8
 * into 0.8 + 1.0 / 6.0, about 0.97, before the glow is added.
 */
#pragma once
// Shader sources of the 3D passes (lit instanced meshes, blob shadows, particle billboards), in
// the GLSL ES 3.0-compatible subset; Program::Build adds the version line.
namespace frontend::shaders {

// Instanced mesh: per-vertex position and normal, per-instance model matrix, colour and glow.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
uniform float uTwoSided;  // 1 for flat shapes, which are seen from both sides
out vec3 vFront;   // lit colour of the outward face
out vec3 vBack;    // lit colour of the inward face (seen on flat shapes from behind)
out vec2 vGround;  // world x, z for the blob map
out float vFog;
out float vAlpha;
flat out float vReceives;

vec3 Shade(vec3 n, vec3 toEye) {
  float ndl = dot(n, -uLightDirection);
  // Mostly Lambert, with a little wrap so the shade side keeps its shape.
  float diffuse = max(ndl, 0.0) * 0.8 + (ndl * 0.5 + 0.5) * 0.2;
  // Sky light from above, a cooler fill from below, a faint rim towards the eye.
  vec3 ambient = uAmbient * mix(0.78, 1.08, n.y * 0.5 + 0.5);
  float facing = 1.0 - max(dot(n, toEye), 0.0);
  float rim = facing * facing * facing * 0.12;
  vec3 c = iColor.rgb * (ambient + uLightColor * diffuse) + rim * uAmbient;
  // A soft shoulder instead of clipping: bright lights keep colours saturated, not white.
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + over / (1.0 + over * 5.0) + iEmissive.rgb;
}

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // The inverse transpose of rotation * scale, without an inverse per vertex.
  vec3 invScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-8), 1.0 / max(dot(m[1], m[1]), 1e-8),
                        1.0 / max(dot(m[2], m[2]), 1e-8));
  vec3 n = normalize(m * (aNormal * invScale2));
  vec3 toEye = uCameraPosition - world.xyz;
  float distance = length(toEye);
  toEye /= max(distance, 1e-4);
  vFront = Shade(n, toEye);
  vBack = uTwoSided > 0.5 ? Shade(-n, toEye) : vFront;
  vGround = world.xz;
  vFog = clamp(1.0 - exp(-uFogDensity * distance), 0.0, 0.6);
  vAlpha = iColor.a;
  vReceives = iEmissive.w;
  gl_Position = uViewProjection * world;
}
)";

// Lighting is done per vertex (the shapes are simple); a fragment only adds its blob shadow
// and the haze.
inline constexpr const char* kMeshFragment = R"(
in vec3 vFront;
in vec3 vBack;
in vec2 vGround;
in float vFog;
in float vAlpha;
flat in float vReceives;
uniform vec3 uFogColor;
uniform float uShadowStrength;
uniform vec3 uBlobArea;  // min x, min z, size
uniform sampler2D uBlobMap;
out vec4 fragColor;
void main() {
  vec3 lit = gl_FrontFacing ? vFront : vBack;
  if (vReceives > 0.5 && uShadowStrength > 0.0) {
    vec2 uv = (vGround - uBlobArea.xy) / uBlobArea.z;
    if (uv.x > 0.0 && uv.y > 0.0 && uv.x < 1.0 && uv.y < 1.0) {
      lit *= 1.0 - texture(uBlobMap, uv).r * uShadowStrength;
    }
  }
  fragColor = vec4(mix(lit, uFogColor, vFog), vAlpha);
}
)";

// Blob shadows into the top-down map: one quad per caster, a soft disc, kept by MAX blending so
// overlapping parts of one model do not darken twice.
inline constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec4 iBlob;  // centre x, centre z, strength, squareness
layout(location = 1) in vec4 iAxes;  // half footprint along (x, z), half footprint across (x, z)
uniform vec3 uBlobArea;
out vec2 vLocal;
out float vStrength;
out float vSquareness;
const float kMargin = 1.35;  // the soft edge reaches a little past the footprint
void main() {
  vec2 corner = (vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0) * kMargin;
  // Tiny footprints still cast a blob the size of a small coin.
  vec2 along = iAxes.xy, across = iAxes.zw;
  float minimum = 0.08;
  if (length(along) < minimum) along = vec2(minimum, 0.0);
  if (length(across) < minimum) across = vec2(0.0, minimum);
  vec2 world = iBlob.xy + along * corner.x + across * corner.y;
  vec2 uv = (world - uBlobArea.xy) / uBlobArea.z;
  vLocal = corner;
  vStrength = iBlob.z;
  vSquareness = iBlob.w;
  gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vLocal runs from -1.35 to 1.35, with the footprint's edge at 1. The exponent shapes the distance
// r: squareness 2 gives a round blob and larger values a boxier one, so the corner (1, 1) has r =
// 1.41 at 2 but 1.09 at 8. It must be above zero, as it is also a divisor. The blob is at full
// strength up to r = 0.45, at half at 0.875 and gone from 1.3, just inside the quad's margin, so
// no hard edge shows. Only red matters, since the map has a single channel.
inline constexpr const char* kBlobFragment = R"(
in vec2 vLocal;
in float vStrength;
in float vSquareness;
out vec4 fragColor;
void main() {
  vec2 a = abs(vLocal);
  float r = pow(pow(a.x, vSquareness) + pow(a.y, vSquareness), 1.0 / vSquareness);
  float soft = 1.0 - smoothstep(0.45, 1.3, r);
  fragColor = vec4(soft * vStrength, 0.0, 0.0, 1.0);
}
)";

// Particles: camera-facing quads built from per-particle position, size and colour.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 iParticle;  // world position, size
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 world = iParticle.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * iParticle.w * 0.5;
  vLocal = corner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Rounds the quad into a soft disc. vLocal has length 1 at the middle of each side and 1.41 at the
// corners, while alpha is full up to 0.55, half at 0.775 and zero from 1.0, so the corners vanish.
// Fragments with alpha of 0.003 or less are dropped, as that is under one step of an 8-bit channel
// (1/255, about 0.0039). Colour goes out without being multiplied by alpha because the blend
// function set in DrawParticles does that.
inline constexpr const char* kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (alpha <= 0.003) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace frontend::shaders
