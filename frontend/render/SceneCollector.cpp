/*
 * Turns the world into a RenderList once per frame. Collect settles the camera first, because
 * culling, detail levels, depth sorting and the blob area read out.view; light, renderers and
 * particles follow. CollectRenderers walks the RenderSet, reuses or renews the Shape cached for
 * each slot, and AddRenderer sorts the instance into the transparent, moving or static lists.
 * Static instances are built in staticScratch_ and replace a batch in the list only where it
 * differs, so the saving depends on passing the same list every frame.
 */
#include "frontend/render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSet.h"

namespace frontend {

namespace {

constexpr float kBlobFadeHeight = 6.0f;  // a caster this high above the ground casts no blob
constexpr float kBlobMapTexels = 512.0f;

// Half sizes of the axis-aligned world box around a turned and scaled box. The absolute values let
// each axis add its reach whatever its sign: with half sizes of 0.5 and a turn of 45 degrees about
// y, x and z each get about 0.71.
glm::vec3 WorldExtents(const glm::mat4& model, glm::vec3 half) {
  glm::mat3 m(model);
  return glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
}

}  // namespace

ViewSetup DefaultView(glm::vec2 screenSize) {
  ViewSetup v;
  v.position = {0.0f, 14.0f, -14.0f};
  // Fourteen up and fourteen back makes the view look down at 45 degrees.
  v.forward = glm::normalize(-v.position);
  // Same conventions as Camera::ViewMatrix: +Z forward in a left-handed world, mirrored.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), v.position) *
                   glm::mat4_cast(glm::quatLookAtLH(v.forward, glm::vec3(0, 1, 0)));
  v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  v.projection = glm::perspective(glm::radians(v.fieldOfView), aspect, 0.3f, v.farPlane);
  v.viewProjection = v.projection * v.view;
  return v;
}

ViewVolume ViewVolume::Of(const ViewSetup& view, float screenHeight) {
  ViewVolume v;
  // glm stores columns, so after the transpose m[i] is row i of the clip matrix.
  glm::mat4 m = glm::transpose(view.viewProjection);
  // Rows of the clip matrix combine into the six planes (left, right, bottom, top, near, far).
  v.planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  // With unit normals, the dot product in SphereVisible is a distance in world units and can be
  // compared with a radius.
  for (glm::vec4& p : v.planes)
    p /= std::max(glm::length(glm::vec3(p)), 1e-8f);
  // For a screen 960 high and a field of view of 60 degrees this is 480 / tan(30) = about 831, so
  // a radius of 1 at depth 20 covers about 42 pixels and gets level 1. The minimum of one degree
  // keeps the tangent above zero.
  v.focalPixels =
      screenHeight * 0.5f / std::tan(glm::radians(std::max(view.fieldOfView, 1.0f)) * 0.5f);
  v.eye = view.position;
  v.forward = view.forward;
  return v;
}

// Rejects a sphere only when it lies wholly behind one plane. Near a corner of the frustum an
// unseen sphere can still pass, which costs a needless draw but never loses a visible shape.
bool ViewVolume::SphereVisible(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

int LodForPixels(float radiusPixels) {
  if (radiusPixels >= 56.0f) return 0;
  if (radiusPixels >= 24.0f) return 1;
  if (radiusPixels >= 8.0f) return 2;
  return 3;
}

int ViewVolume::LodFor(glm::vec3 centre, float radius) const {
  // Shapes beside or behind the eye would give a zero or negative depth; the minimum makes them
  // count as very near.
  float depth = std::max(glm::dot(centre - eye, forward), 0.1f);
  return LodForPixels(radius * focalPixels / depth);
}

BlobInstance BlobFor(const glm::mat4& model, engine::Primitive primitive) {
  glm::vec3 half = engine::PrimitiveHalfExtents(primitive);
  return BlobFor(model, primitive, half, WorldExtents(model, half));
}

BlobInstance BlobFor(const glm::mat4& model, engine::Primitive primitive, glm::vec3 half,
                     glm::vec3 extents) {
  glm::vec3 centre(model[3]);
  // Height of the caster's lowest point above the ground at y = 0. Floating at 1.5 gives a
  // strength of 1 - 1.5 / 6 = 0.75, and from 6 upwards it is 0.
  float height = std::max(centre.y - extents.y, 0.0f);
  float strength = std::clamp(1.0f - height / kBlobFadeHeight, 0.0f, 1.0f);
  // The footprint is the shape's box seen from above: its three axes flattened onto the
  // ground. The longest gives the blob's direction; the box's support along it and across it
  // give the two half sizes.
  const glm::vec2 axes[3] = {glm::vec2(model[0].x, model[0].z) * half.x,
                             glm::vec2(model[1].x, model[1].z) * half.y,
                             glm::vec2(model[2].x, model[2].z) * half.z};
  glm::vec2 longest = axes[0];
  for (const glm::vec2& a : axes) {
    if (glm::dot(a, a) > glm::dot(longest, longest)) longest = a;
  }
  // A shape with no extent on the ground has no direction, and normalising a zero vector would
  // give NaN, so world x stands in.
  glm::vec2 along = glm::dot(longest, longest) > 1e-12f ? glm::normalize(longest) : glm::vec2(1, 0);
  glm::vec2 across(-along.y, along.x);
  // An upright box with half sizes 2 (x) and 1 (z) gives 2 along and 1 across. Once it is tilted,
  // its vertical axis also reaches sideways and adds its share.
  float alongSize = 0, acrossSize = 0;
  for (const glm::vec2& a : axes) {
    alongSize += std::abs(glm::dot(a, along));
    acrossSize += std::abs(glm::dot(a, across));
  }
  float squareness = primitive == engine::Primitive::Box ? 4.0f : 2.0f;
  return {{centre.x, centre.z}, strength, squareness, along * alongSize, across * acrossSize};
}

BlobArea BlobAreaFor(const ViewSetup& view) {
  constexpr float kReach = 90.0f;  // ground farther than this from the camera gets no blobs
  glm::mat4 inverse = glm::inverse(view.viewProjection);
  // Starting from the camera's own position keeps the ground beneath it inside the area.
  glm::vec2 lo(view.position.x, view.position.z), hi = lo;
  // Each screen corner, unprojected on the near and far planes, gives a ray that is followed down
  // to the ground. Rays that are level, rise or land too far away stop at kReach, so a visible
  // horizon does not stretch the area without limit.
  for (glm::vec2 ndc : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
    glm::vec4 a = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 origin = glm::vec3(a) / a.w;
    glm::vec3 dir = glm::normalize(glm::vec3(b) / b.w - origin);
    float distance = kReach;
    // Solves origin.y + distance * dir.y = 0: from 14 up with dir.y = -0.7 the ray lands after 20
    // units. An origin below the ground gives a negative distance, which the next line turns into
    // 0.
    if (dir.y < -1e-3f) distance = std::min(kReach, -origin.y / dir.y);
    glm::vec3 hit = origin + dir * std::max(distance, 0.0f);
    lo = glm::min(lo, glm::vec2(hit.x, hit.z));
    hi = glm::max(hi, glm::vec2(hit.x, hit.z));
  }
  // The longer side makes the area square. Its lower bound also keeps texel, a divisor below,
  // above zero.
  float size = std::clamp(std::max(hi.x - lo.x, hi.y - lo.y), 16.0f, 180.0f);
  glm::vec2 centre = (lo + hi) * 0.5f;
  // Snapping to whole texels keeps blob edges from crawling as the camera moves.
  float texel = size / kBlobMapTexels;
  glm::vec2 min = glm::floor((centre - size * 0.5f) / texel) * texel;
  return {min, size};
}

void SceneCollector::CollectCamera(const engine::World& world, RenderList& out) {
  const engine::Camera* camera = engine::Camera::Main(world);
  if (!camera) {
    // Warns once per loss of the camera rather than every frame; the flag is reset when a camera
    // is found again.
    if (!warnedNoCamera_) {
      engine::Log::Warning("Renderer: the scene has no active camera; using a default view");
      warnedNoCamera_ = true;
    }
    out.view = DefaultView(out.screenSize);
    return;
  }
  warnedNoCamera_ = false;
  ViewSetup& v = out.view;
  float aspect = out.screenSize.y > 0 ? out.screenSize.x / out.screenSize.y : 1.0f;
  v.view = camera->ViewMatrix();
  v.projection = camera->ProjectionMatrix(aspect);
  v.viewProjection = v.projection * v.view;
  v.position = camera->transform().position();
  v.forward = camera->transform().forward();
  v.clearColor = camera->backgroundColor;
  v.farPlane = camera->farClipPlane;
  v.fieldOfView = camera->fieldOfView;
  out.hasCamera = true;
}

SceneCollector::Shape SceneCollector::ShapeOf(const glm::mat4& model, engine::Primitive primitive,
                                              bool withBlob) {
  Shape shape;
  shape.primitive = primitive;
  glm::vec3 half = engine::PrimitiveHalfExtents(primitive);
  glm::vec3 extents = WorldExtents(model, half);
  shape.centre = glm::vec3(model[3]);
  // The sphere around the world box, so it encloses the shape however it is turned.
  shape.radius = glm::length(extents);
  shape.hasBlob = withBlob && !engine::IsFlat(primitive);
  if (shape.hasBlob) shape.blob = BlobFor(model, primitive, half, extents);
  return shape;
}

void SceneCollector::AddRenderer(const engine::MeshRenderer& r, const glm::mat4& model,
                                 const Shape& shape, bool isStatic, const ViewVolume& volume,
                                 RenderList& out) {
  // Added before the culling test, because a caster outside the view can still drop its shadow on
  // visible ground.
  if (r.castShadows && shape.hasBlob) out.blobs.push_back(shape.blob);
  if (!volume.SphereVisible(shape.centre, shape.radius)) {
    ++out.culled;
    return;
  }
  bool flat = engine::IsFlat(r.primitive);
  // Boxes and flat shapes look the same at every level: one batch for all of them.
  bool round = !flat && r.primitive != engine::Primitive::Box;
  int mesh = MeshIndex(r.primitive, round ? volume.LodFor(shape.centre, shape.radius) : 0);
  glm::vec4 color = glm::clamp(r.color, glm::vec4(0.0f), glm::vec4(1.0f));
  glm::vec4 emissive(r.emissive, flat && r.receiveShadows ? 1.0f : 0.0f);
  // See-through instances leave here even when static: their order depends on the view, so they
  // are gathered and sorted anew each frame.
  if (color.a < 0.999f) {
    float depth = glm::dot(shape.centre - out.view.position, out.view.forward);
    out.transparent.push_back({mesh, depth, MeshInstance{model, color, emissive}});
    return;
  }
  auto& list = isStatic ? staticScratch_ : out.opaque;
  list[static_cast<std::size_t>(mesh)].push_back(MeshInstance{model, color, emissive});
}

void SceneCollector::CollectRenderers(const engine::World& world, const ViewVolume& volume,
                                      RenderList& out) {
  // Clearing comes before the RenderSet lookup, so a world without one ends up with empty static
  // batches instead of the last ones.
  for (auto& list : staticScratch_)
    list.clear();
  if (auto* set = world.Get<engine::RenderSet>()) {
    std::span<engine::RenderSet::Entry> entries = set->meshes();
    if (shapes_.size() < entries.size()) shapes_.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      engine::RenderSet::Entry& entry = entries[i];
      const engine::MeshRenderer& r = *entry.renderer;
      if (!r.visible()) continue;
      const glm::mat4& model = set->WorldMatrix(entry);
      // Static scenery keeps its bounds and blob for as long as its matrix is held.
      Shape& shape = shapes_[i];
      bool isStatic = entry.pin != 0;
      // A cached shape holds only while the slot has the same non-zero pin and the same primitive;
      // anything that may move is worked out every frame.
      if (!isStatic || shape.pin != entry.pin || shape.primitive != r.primitive) {
        // Static shapes get their blob even when castShadows is off. That flag is not part of the
        // check above, so switching it on later must find the blob ready; AddRenderer tests the
        // flag itself.
        shape = ShapeOf(model, r.primitive, isStatic || r.castShadows);
        shape.pin = entry.pin;
      }
      AddRenderer(r, model, shape, isStatic, volume, out);
    }
  }
  // Flat scenery near to far, so that the depth test spares shading what lies behind (the
  // town's ground over the backdrop, both across the screen); other shapes seldom cover each
  // other enough to pay for the sort.
  glm::vec3 eye = out.view.position, forward = out.view.forward;
  auto nearer = [eye, forward](const MeshInstance& a, const MeshInstance& b) {
    return glm::dot(glm::vec3(a.model[3]) - eye, forward) <
           glm::dot(glm::vec3(b.model[3]) - eye, forward);
  };
  // Sorting has to precede the comparison below, which is sensitive to order. A camera move that
  // reorders a flat batch therefore counts as a change and gives it a new version.
  for (std::size_t m = 0; m < staticScratch_.size(); ++m) {
    if (!engine::IsFlat(PrimitiveOfMesh(static_cast<int>(m)))) continue;
    std::sort(staticScratch_[m].begin(), staticScratch_[m].end(), nearer);
  }
  // The static batches change version only when their contents do; a list this collector did
  // not fill last time gets new versions throughout.
  bool sameList = lastList_ == &out;
  lastList_ = &out;
  for (std::size_t m = 0; m < staticScratch_.size(); ++m) {
    std::vector<MeshInstance>& fresh = staticScratch_[m];
    std::vector<MeshInstance>& kept = out.staticOpaque[m];
    // Compares raw bytes, which works because MeshInstance holds nothing but floats. The test for
    // empty keeps null data pointers away from memcmp.
    bool same = sameList && fresh.size() == kept.size() &&
                (fresh.empty() ||
                 std::memcmp(fresh.data(), kept.data(), fresh.size() * sizeof(MeshInstance)) == 0);
    if (same) continue;
    // The swap hands the old batch's memory to the scratch list, which is cleared and refilled on
    // the next frame.
    fresh.swap(kept);
    // One counter serves all batches and lists, so this collector never gives two different
    // contents the same version.
    out.staticVersion[m] = ++versions_;
  }
}

void SceneCollector::Collect(const engine::World& world, glm::vec2 screenSize, RenderList& out) {
  out.Clear();
  out.screenSize = screenSize;
  CollectCamera(world, out);
  // Back to the defaults first, so that a scene without a light does not keep the last one's
  // values.
  out.light = LightSetup{};
  if (const engine::Light* light = engine::Light::Main(world)) {
    out.light.direction = glm::normalize(light->direction());
    out.light.color = light->color;
    out.light.intensity = light->intensity;
    out.light.ambient = light->ambientColor;
    out.light.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  }
  // Detail follows the screen size passed in, even when the caller draws the frame at another
  // resolution.
  ViewVolume volume = ViewVolume::Of(out.view, screenSize.y);
  CollectRenderers(world, volume, out);
  live_.Gather(world);
  for (const engine::ParticleEffect* effect : live_.particleEffects()) {
    for (const engine::Particle& p : effect->particles()) {
      if (p.colour.a <= 0.0f || p.size <= 0.0f) continue;
      out.particles.push_back({glm::vec4(p.position, p.size), p.colour});
    }
  }
  // Blending needs what lies behind to be drawn first. The stable sort keeps instances of equal
  // depth in the order they were gathered, so they do not swap places and flicker between frames.
  std::stable_sort(
      out.transparent.begin(), out.transparent.end(),
      [](const SortedInstance& a, const SortedInstance& b) { return a.depth > b.depth; });
  out.blobArea = BlobAreaFor(out.view);
}

}  // namespace frontend
