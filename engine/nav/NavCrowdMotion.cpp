// The per-step motion of the crowd: path following every step, steering on each agent's tick.
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavCrowd.h"

namespace engine {
namespace {

constexpr float kArriveEpsilon = 0.01f;
constexpr float kCornerReach = 0.05f;
constexpr float kMinBrakeFraction = 0.1f;  // braking never crawls slower than this share
constexpr float kStallProgress = 0.25f;    // share of the asked speed that counts as progress
constexpr int kMaxVisited = 16;
constexpr int kSettleTicks = 30;
constexpr float kOnSegment = 0.05f;  // an agent this close to its segment needs no sight check
constexpr float kSightReach = 2.5f;  // units ahead that a sight check looks
constexpr float kFacedSine = 1e-3f;  // headings closer than this (radians) count as one

glm::vec2 XZ(const glm::vec3& v) {
  return {v.x, v.z};
}

// Into [-180, 180); sums of two wrapped angles take the quick way.
float WrapDegrees(float d) {
  if (d >= 180.0f && d < 540.0f) return d - 360.0f;
  if (d < -180.0f && d >= -540.0f) return d + 360.0f;
  if (d >= -180.0f && d < 180.0f) return d;
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

// The heading of v in degrees about +Y (0 along +Z), as atan2(v.x, v.z) gives it to within
// 1e-4 degrees, for a fraction of its cost: every walker turns on every step.
float HeadingDegrees(const glm::vec2& v) {
  const float ax = std::abs(v.x), az = std::abs(v.y);
  const float a = std::min(ax, az) / std::max(ax, az);
  const float s = a * a;
  // Minimax polynomial for atan on [0, 1].
  float r =
      a * (0.99997726f +
           s * (-0.33262347f +
                s * (0.19354346f + s * (-0.11643287f + s * (0.05265332f - s * 0.01172120f)))));
  if (ax > az) r = 1.57079633f - r;
  if (v.y < 0) r = 3.14159265f - r;
  if (v.x < 0) r = -r;
  return glm::degrees(r);
}

bool PassedCorner(const NavCrowdAgent& a) {
  const glm::vec2 corner = XZ(a.corner);
  const glm::vec2 toAgent = XZ(a.position) - corner;
  if (glm::dot(toAgent, toAgent) <= kCornerReach * kCornerReach) return true;
  // Past the line through the corner across the segment: pushed agents never orbit a corner.
  const glm::vec2 segment = corner - XZ(a.lastCorner);
  return glm::dot(toAgent, segment) >= 0;
}

glm::vec2 ClampLength(glm::vec2 v, float max) {
  const float length2 = glm::dot(v, v);
  return length2 > max * max ? v * (max / std::sqrt(length2)) : v;
}

// Auto-braking: the speed from which the acceleration stops the agent at its stopping distance.
float BrakedSpeed(const NavCrowdAgent& a) {
  const NavAgentParams& p = a.params;
  if (!p.autoBraking) return p.speed;
  const float brake = std::max(a.remainingDistance - p.stoppingDistance, 0.0f);
  return std::min(p.speed,
                  std::max(std::sqrt(2.0f * p.acceleration * brake), kMinBrakeFraction * p.speed));
}

// How far the agent is from the path's segment it walks, squared: the segment is on the mesh.
float OffSegmentSquared(const NavCrowdAgent& a) {
  const glm::vec2 from = XZ(a.lastCorner);
  const glm::vec2 segment = XZ(a.corner) - from;
  const glm::vec2 p = XZ(a.position);
  const float length2 = glm::dot(segment, segment);
  const float t = length2 > 0 ? std::clamp(glm::dot(p - from, segment) / length2, 0.0f, 1.0f) : 0;
  const glm::vec2 offset = p - (from + segment * t);
  return glm::dot(offset, offset);
}

bool OnSegment(const NavCrowdAgent& a) {
  return OffSegmentSquared(a) < kOnSegment * kOnSegment;
}

// Corners lie on the mesh edge, where a push or a wide turn leaves the mesh soonest.
bool NearCorner(const NavCrowdAgent& a, float toCorner) {
  const float r = a.params.radius;
  const glm::vec2 fromLast = XZ(a.position) - XZ(a.lastCorner);
  return toCorner < r || glm::dot(fromLast, fromLast) < r * r;
}

}  // namespace

void NavCrowd::Step(float dt) {
  SyncMesh();
  if (!mesh_.isBuilt()) return;
  ProcessPaths();
  if (!(dt > 0)) return;
  bool busy = false;
  for (const NavCrowdAgent& a : agents_)
    busy = busy || (a.alive && (a.walking || a.settling));
  if (!busy) return;
  BuildGrid();
  for (std::uint32_t i = 0; i < agents_.size(); ++i) {
    NavCrowdAgent& a = agents_[i];
    if (!a.alive) continue;
    if (a.walking) {
      Advance(i, dt);
    } else if (a.settling) {
      Settle(i, dt);
    }
  }
}

void NavCrowd::BuildGrid() {
  float maxRadius = 0;
  grid_.Begin(live_);
  for (std::uint32_t i = 0; i < agents_.size(); ++i) {
    const NavCrowdAgent& a = agents_[i];
    if (!a.alive || !a.placed) continue;
    maxRadius = std::max(maxRadius, a.params.radius);
    grid_.Add(i, a.position);
  }
  gridRange_ = 2.0f * maxRadius + settings_.separationMargin;
  grid_.Finish(gridRange_);
}

void NavCrowd::Advance(std::uint32_t index, float dt) {
  NavCrowdAgent& a = agents_[index];
  a.replanCooldown -= dt;
  a.steerTimer -= dt;
  if (a.steerTimer <= 0) {
    a.steerTimer = std::max(a.steerTimer + settings_.steerInterval, 0.0f);
    Steer(index);
    if (!a.walking) return;
  }
  while (a.cornerIndex < a.cornerCount - 1 && PassedCorner(a))
    PassCorner(index);

  const glm::vec3 corner = a.corner;
  const bool last = a.cornerIndex == a.cornerCount - 1;
  const bool final = last && !a.truncated;
  const glm::vec2 to = XZ(corner) - XZ(a.position);
  const float d = glm::length(to);
  const float climb = corner.y - a.position.y;  // 0 on flat ground, which spares two roots
  a.remainingDistance = (climb == 0 ? d : glm::distance(a.position, corner)) + a.cornerTail;
  if (last && a.truncated && d < 2.0f * a.params.radius) RequestPath(index);
  if (final && a.remainingDistance <= std::max(a.params.stoppingDistance, kArriveEpsilon)) {
    Arrive(a);
    return;
  }

  const NavAgentParams& p = a.params;
  a.desiredSpeed = final ? BrakedSpeed(a) : p.speed;
  const glm::vec2 dir = d > 1e-5f ? to / d : glm::vec2(0.0f);
  const glm::vec2 desired = ClampLength(
      dir * a.desiredSpeed + XZ(a.separation) * (p.speed * settings_.separationWeight), p.speed);
  const glm::vec2 velocity =
      XZ(a.velocity) + ClampLength(desired - XZ(a.velocity), p.acceleration * dt);
  const glm::vec2 step = velocity * dt;
  const bool landing = final && p.stoppingDistance <= kArriveEpsilon;
  const float stepLength = landing || climb != 0 ? glm::length(step) : 0.0f;

  if (landing && stepLength >= d && glm::dot(step, dir) > 0) {
    Validate(a, corner);  // lands on the goal this step
    a.velocity = glm::vec3(velocity.x, 0.0f, velocity.y);
    Turn(a, dt);
    Arrive(a);
    return;
  }
  const float rise = climb != 0 && d > 1e-5f ? climb * std::min(1.0f, stepLength / d) : 0.0f;
  a.position += glm::vec3(step.x, rise, step.y);
  a.velocity = glm::vec3(velocity.x, rise / dt, velocity.y);
  a.moved = true;
  // On its segment it is on the mesh, near a corner or not; off it, near one, it is checked.
  if (a.againstWall || (NearCorner(a, d) && !OnSegment(a))) {
    a.againstWall = Validate(a, a.position);
  }
  Turn(a, dt);
}

void NavCrowd::Steer(std::uint32_t index) {
  NavCrowdAgent& a = agents_[index];
  const bool blocked = Validate(a, a.position);
  a.againstWall = blocked;
  Separate(index);

  const float progress = a.lastRemaining - a.remainingDistance;
  const bool stalled = progress < kStallProgress * a.desiredSpeed * settings_.steerInterval;
  a.stallTimer = stalled ? a.stallTimer + settings_.steerInterval : 0.0f;
  a.lastRemaining = a.remainingDistance;
  if (a.stallTimer >= settings_.stallTime) {
    a.stallTimer = 0;
    const bool nearGoal = !a.truncated && a.cornerIndex == a.cornerCount - 1 &&
                          a.remainingDistance <= a.params.stoppingDistance + 2.0f * a.params.radius;
    if (nearGoal) {
      Arrive(a);  // others stand on the goal; this is as close as it gets
      return;
    }
    Replan(index);
  }
  // A wall in the way matters only when it stands between the agent and its corner.
  const bool clear = blocked ? a.cornerIndex > 0 && RayToCornerClear(a) : CornerInSight(a);
  if (!clear) Replan(index);
}

bool NavCrowd::CornerInSight(const NavCrowdAgent& a) const {
  if (a.cornerIndex == 0) return true;
  // On its segment the way ahead is known to be clear; only an agent pushed off it looks.
  if (OnSegment(a)) return true;
  return RayToCornerClear(a);
}

bool NavCrowd::RayToCornerClear(const NavCrowdAgent& a) const {
  float hit = 0;
  float normal[3];
  int visited = 0;
  // Looks only so far ahead: a far obstruction is seen in time as the agent comes closer.
  const glm::vec2 toCorner = XZ(a.corner) - XZ(a.position);
  const float distance = glm::length(toCorner);
  const glm::vec3 end =
      distance > kSightReach
          ? a.position + glm::vec3(toCorner.x, 0.0f, toCorner.y) * (kSightReach / distance)
          : a.corner;
  const dtStatus status = mesh_.query().raycast(a.poly, &a.position.x, &end.x, &mesh_.filter(),
                                                &hit, normal, nullptr, &visited, 0);
  return dtStatusFailed(status) || hit >= 1.0f;
}

void NavCrowd::Separate(std::uint32_t index) {
  NavCrowdAgent& a = agents_[index];
  glm::vec2 push(0.0f);
  grid_.ForEachNear(a.position, [&](std::uint32_t j) {
    if (j == index) return;
    NavCrowdAgent& b = agents_[j];
    const float touch = a.params.radius + b.params.radius;
    const float range = touch + settings_.separationMargin;
    glm::vec2 away = XZ(a.position) - XZ(b.position);
    const float d2 = glm::dot(away, away);
    if (d2 >= range * range) return;
    const float d = std::sqrt(d2);
    // Agents on the same spot part in a fixed direction so that a run stays reproducible.
    away = d > 1e-4f ? away / d : glm::vec2(index < j ? 1.0f : -1.0f, 0.0f);
    push += away * ((range - d) / range);
    // Agents at rest are not steered; one in the way is shoved aside instead.
    if (!b.walking && b.placed && d < touch) {
      const glm::vec2 shove = -away * (0.5f * (touch - d));
      Validate(b, b.position + glm::vec3(shove.x, 0.0f, shove.y));
      b.settling = true;
      b.settleTicks = kSettleTicks;
    }
  });
  const float length = glm::length(push);
  if (length > 1.0f) push /= length;
  a.separation = glm::vec3(push.x, 0.0f, push.y);
  if (length > 1e-3f) ClipToMesh(a);
}

void NavCrowd::ClipToMesh(NavCrowdAgent& a) {
  // The push is kept only as far as the mesh lets it go before the next tick, so neighbours
  // never press an agent over the edge.
  const float reach = a.params.speed * settings_.separationWeight * settings_.steerInterval;
  if (reach <= 0) return;
  const glm::vec3 target = a.position + a.separation * reach;
  if (InsidePoly(a.poly, target)) return;  // all of it is on the mesh
  dtPolyRef visited[kMaxVisited];
  int count = 0;
  float result[3];
  if (dtStatusFailed(mesh_.query().moveAlongSurface(a.poly, &a.position.x, &target.x,
                                                    &mesh_.filter(), result, visited, &count,
                                                    kMaxVisited))) {
    a.separation = glm::vec3(0.0f);
    return;
  }
  a.separation = glm::vec3(result[0] - a.position.x, 0.0f, result[2] - a.position.z) / reach;
}

void NavCrowd::Settle(std::uint32_t index, float dt) {
  NavCrowdAgent& a = agents_[index];
  a.steerTimer -= dt;
  if (a.steerTimer > 0) return;
  a.steerTimer = std::max(a.steerTimer + settings_.steerInterval, 0.0f);
  glm::vec2 out(0.0f);
  grid_.ForEachNear(a.position, [&](std::uint32_t j) {
    if (j == index) return;
    const NavCrowdAgent& b = agents_[j];
    const float touch = a.params.radius + b.params.radius;
    glm::vec2 away = XZ(a.position) - XZ(b.position);
    const float d = glm::length(away);
    if (d >= touch) return;
    away = d > 1e-4f ? away / d : glm::vec2(index < j ? 1.0f : -1.0f, 0.0f);
    // Walkers make their own way round; two resting agents each take half.
    out += away * ((touch - d) * (b.walking ? 0.25f : 0.5f));
  });
  // Pinned agents (against a wall, in a tight crowd) give up after a while.
  if (glm::dot(out, out) < 1e-6f || --a.settleTicks <= 0) {
    a.settling = false;
    return;
  }
  Validate(a, a.position + glm::vec3(out.x, 0.0f, out.y));
}

bool NavCrowd::Validate(NavCrowdAgent& a, const glm::vec3& to) {
  const dtNavMeshQuery& q = mesh_.query();
  dtPolyRef visited[kMaxVisited];
  int count = 0;
  float result[3];
  if (InsidePoly(a.poly, to)) {  // what moveAlongSurface finds first, without its search
    result[0] = to.x, result[1] = to.y, result[2] = to.z;
    visited[0] = a.poly;
    count = 1;
  } else if (dtStatusFailed(q.moveAlongSurface(a.poly, &a.validPosition.x, &to.x, &mesh_.filter(),
                                               result, visited, &count, kMaxVisited)) ||
             count == 0) {
    NavPoint p;
    if (!FindPlacement(to, p)) return true;
    a.poly = p.poly;
    a.position = a.validPosition = p.position;
    a.moved = true;
    return true;
  }
  a.poly = visited[count - 1];
  if (a.poly == a.flatPoly) {
    result[1] = a.flatHeight;  // what the detail mesh gives everywhere on a level polygon
  } else {
    float h = result[1];
    if (dtStatusSucceed(q.getPolyHeight(a.poly, result, &h))) result[1] = h;
    if (LevelPoly(a.poly, h)) a.flatPoly = a.poly, a.flatHeight = h;
  }
  const float dx = result[0] - to.x, dz = result[2] - to.z;
  const bool blocked = dx * dx + dz * dz > 1e-6f;
  if (a.position.x != result[0] || a.position.y != result[1] || a.position.z != result[2]) {
    a.moved = true;
  }
  a.position = a.validPosition = {result[0], result[1], result[2]};
  return blocked;
}

bool NavCrowd::LevelPoly(std::uint32_t ref, float& height) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_.detour()->getTileAndPolyByRef(ref, &tile, &poly)) ||
      poly->getType() != DT_POLYTYPE_GROUND) {
    return false;
  }
  const float y = tile->verts[static_cast<std::size_t>(poly->verts[0]) * 3 + 1];
  for (std::size_t i = 1; i < poly->vertCount; ++i) {
    if (tile->verts[static_cast<std::size_t>(poly->verts[i]) * 3 + 1] != y) return false;
  }
  const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
  for (std::size_t i = 0; i < detail.vertCount; ++i) {
    if (tile->detailVerts[(detail.vertBase + i) * 3 + 1] != y) return false;
  }
  height = y;
  return true;
}

bool NavCrowd::InsidePoly(std::uint32_t ref, const glm::vec3& p) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_.detour()->getTileAndPolyByRef(ref, &tile, &poly)) ||
      poly->getType() != DT_POLYTYPE_GROUND ||
      (poly->flags & mesh_.filter().getIncludeFlags()) == 0 ||
      (poly->flags & mesh_.filter().getExcludeFlags()) != 0) {
    return false;
  }
  // Detour's polygons are convex: inside (or on an edge) when on one side of every edge.
  bool left = false, right = false;
  const float* last = &tile->verts[static_cast<std::size_t>(poly->verts[poly->vertCount - 1]) * 3];
  for (std::size_t i = 0; i < poly->vertCount; ++i) {
    const float* v = &tile->verts[static_cast<std::size_t>(poly->verts[i]) * 3];
    const float side = (v[0] - last[0]) * (p.z - last[2]) - (v[2] - last[2]) * (p.x - last[0]);
    left = left || side > 0;
    right = right || side < 0;
    last = v;
  }
  return !(left && right);
}

void NavCrowd::PassCorner(std::uint32_t index) {
  NavCrowdAgent& a = agents_[index];
  // Checked in two legs, so that the chord never cuts the inside of the turn off the mesh.
  const glm::vec3 beyond = a.position;
  Validate(a, a.corner);
  Validate(a, beyond);
  ++a.cornerIndex;
  AimAtCorner(index);
}

void NavCrowd::Arrive(NavCrowdAgent& a) {
  a.remainingDistance = glm::distance(a.position, a.corner) + a.cornerTail;
  a.arrived = true;
  a.settling = true;
  a.settleTicks = kSettleTicks;
  a.stallTimer = 0;
  StopWalking(a);
}

void NavCrowd::StopWalking(NavCrowdAgent& a) {
  a.walking = false;
  a.velocity = glm::vec3(0.0f);
  a.separation = glm::vec3(0.0f);
}

void NavCrowd::Turn(NavCrowdAgent& a, float dt) {
  const glm::vec2 v = XZ(a.velocity);
  const float speed2 = glm::dot(v, v);
  if (speed2 < 1e-6f) return;
  // Facing the way it walks already (within a twentieth of a degree): nothing to turn.
  const glm::vec2 faced = a.facedVelocity;
  const float across = v.x * faced.y - v.y * faced.x;
  if (glm::dot(v, faced) > 0 && across * across < kFacedSine * kFacedSine * speed2) return;
  const float target = HeadingDegrees(v);
  const float delta = WrapDegrees(target - a.yaw);
  const float limit = a.params.angularSpeed * dt;
  const bool reached = std::abs(delta) <= limit;
  a.yaw = reached ? WrapDegrees(target) : WrapDegrees(a.yaw + std::clamp(delta, -limit, limit));
  a.facedVelocity = reached ? v / std::sqrt(speed2) : glm::vec2(0.0f);
  a.moved = true;
}

}  // namespace engine
