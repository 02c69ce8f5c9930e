/*
 * Holds the GLSL for both stages as string constants, which UiPass::Init builds into one program.
 * The vertex stage transforms the position and passes the other attributes on. The fragment stage
 * picks a branch by shape kind, turns a distance or a texture sample into alpha, multiplies in the
 * fill mask and discards what is nearly transparent.
 */
#pragma once
// Shader of the UI pass: one program for every UI quad. Shapes without a picture (rectangles,
// rounded rectangles, circles, rings, stars, arrows) are drawn from distance functions, text from
// the font's distance field, pictures from their texture; fills mask any of them.
namespace frontend::shaders {

// Locations 0 to 5 have to agree with the Attribute calls in UiPass::Init. Shape and fill are
// interpolated like the rest, so they stay constant over a triangle only if its three vertices
// carry equal values.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Kinds are compared at half steps, so a small interpolation error does not pick a neighbour: 0
// rectangle, 1 rounded box, 2 circle, 3 ring, 4 text, 5 sprite, 6 star, above that the arrow.
// Distances are negative inside; Coverage divides by the change per pixel, so the edge gets alpha
// 0.5 and fades over about one pixel. Fill method 0 runs along x, 1 along y, higher ones are
// radial. With origin 0 and clockwise 0, a pixel straight to the right has angle 0 and start
// -PI/2, so its turn is 0.25.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;  // kind, parameter, width / height, outline
in vec4 vFill;   // method (-1 none), amount, origin, clockwise
uniform sampler2D uFont;
uniform sampler2D uSprite;
out vec4 fragColor;

const float PI = 3.14159265;

float Coverage(float d) {
  float w = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / w, 0.0, 1.0);
}

float RoundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float Star(vec2 p, float r, float inner) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float Arrow(vec2 p) {
  // Pointing up in the unit box: a triangular head over a shaft.
  vec2 q = vec2(abs(p.x), p.y);
  float head = max(-q.y, dot(q - vec2(0.45, 0.0), vec2(0.743, 0.669)));
  float shaft = max(q.x - 0.17, max(q.y - 0.02, -0.5 - q.y));
  return min(head, shaft);
}

float FillMask(vec2 local) {
  if (vFill.x < 0.0) return 1.0;
  float amount = vFill.y;
  if (amount >= 1.0) return 1.0;
  if (amount <= 0.0) return 0.0;
  if (vFill.x < 0.5) {
    float t = vFill.z < 0.5 ? local.x : 1.0 - local.x;
    return Coverage(t - amount);
  }
  if (vFill.x < 1.5) {
    float t = vFill.z < 0.5 ? local.y : 1.0 - local.y;
    return Coverage(t - amount);
  }
  vec2 d = local - 0.5;
  float start = vFill.z < 0.5 ? -0.5 * PI : vFill.z < 1.5 ? 0.0 : vFill.z < 2.5 ? 0.5 * PI : PI;
  float a = atan(d.y, d.x);
  float turn = vFill.w > 0.5 ? start - a : a - start;
  turn = mod(turn, 2.0 * PI) / (2.0 * PI);
  return turn <= amount ? 1.0 : 0.0;
}

void main() {
  float kind = vShape.x;
  vec4 color = vColor;
  vec2 p = (vLocal - 0.5) * vec2(vShape.z, 1.0);
  if (kind < 0.5) {
    // plain rectangle
  } else if (kind < 1.5) {
    color.a *= Coverage(RoundedBox(p, vec2(vShape.z, 1.0) * 0.5, vShape.y * 0.5));
  } else if (kind < 2.5) {
    color.a *= Coverage(length(vLocal - 0.5) * 2.0 - 1.0);
  } else if (kind < 3.5) {
    float r = length(vLocal - 0.5) * 2.0;
    color.a *= Coverage(abs(r - (1.0 - vShape.y * 0.5)) - vShape.y * 0.5);
  } else if (kind < 4.5) {
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d), 1e-4) * 0.7;
    float fillA = smoothstep(0.502 - w, 0.502 + w, d);
    if (vShape.w > 0.0) {
      float edge = 0.502 - vShape.y;
      float outlineA = smoothstep(edge - w, edge + w, d) * vShape.w;
      color = vec4(mix(vec3(0.08, 0.09, 0.12), color.rgb, fillA), color.a * max(fillA, outlineA));
    } else {
      color.a *= fillA;
    }
  } else if (kind < 5.5) {
    color *= texture(uSprite, vUv);
  } else if (kind < 6.5) {
    color.a *= Coverage(Star(p * 2.0 + vec2(0.0, 0.09), 0.95, 0.42));
  } else {
    color.a *= Coverage(Arrow(p));
  }
  color.a *= FillMask(vLocal);
  if (color.a <= 0.002) discard;
  fragColor = color;
}
)";

}  // namespace frontend::shaders
