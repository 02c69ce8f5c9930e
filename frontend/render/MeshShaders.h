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
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmissive;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // The inverse transpose of rotation * scale, without an inverse per vertex.
  vec3 invScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-8), 1.0 / max(dot(m[1], m[1]), 1e-8),
                        1.0 / max(dot(m[2], m[2]), 1e-8));
  vNormal = m * (aNormal * invScale2);
  vWorld = world.xyz;
  vColor = iColor;
  vEmissive = iEmissive;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vEmissive;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uShadowStrength;
uniform vec3 uBlobArea;  // min x, min z, size
uniform sampler2D uBlobMap;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toLight = -uLightDirection;
  float ndl = dot(n, toLight);
  // Mostly Lambert, with a little wrap so the shade side keeps its shape.
  float diffuse = max(ndl, 0.0) * 0.8 + (ndl * 0.5 + 0.5) * 0.2;
  // Sky light from above, a warmer bounce from the ground.
  vec3 ambient = uAmbient * mix(0.78, 1.08, n.y * 0.5 + 0.5);
  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
  lit += rim * uAmbient;
  if (vEmissive.w > 0.5) {
    vec2 uv = (vWorld.xz - uBlobArea.xy) / uBlobArea.z;
    if (uv.x > 0.0 && uv.y > 0.0 && uv.x < 1.0 && uv.y < 1.0) {
      lit *= 1.0 - texture(uBlobMap, uv).r * uShadowStrength;
    }
  }
  lit += vEmissive.rgb;
  float fog = 1.0 - exp(-uFogDensity * length(uCameraPosition - vWorld));
  fragColor = vec4(mix(lit, uFogColor, clamp(fog, 0.0, 0.6)), vColor.a);
}
)";

// Blob shadows into the top-down map: one quad per caster, a soft disc, kept by MAX blending so
// overlapping parts of one model do not darken twice.
inline constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec4 iBlob;  // centre x, centre z, radius, strength
uniform vec3 uBlobArea;
out vec2 vLocal;
out float vStrength;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec2 world = iBlob.xy + corner * iBlob.z;
  vec2 uv = (world - uBlobArea.xy) / uBlobArea.z;
  vLocal = corner;
  vStrength = iBlob.w;
  gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlobFragment = R"(
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float soft = 1.0 - smoothstep(0.35, 1.0, r);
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
