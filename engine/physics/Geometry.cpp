/*
 * Nearest points are found by projecting and clamping, and box overlap by looking for an axis with
 * a gap. The segment routines return parameters, so a caller rebuilds a point as a + t * (b - a).
 * Boxes are handled through their unit axes: the dot product of an axis with an offset from the
 * centre is a coordinate to compare with that axis's half size. No state is kept between calls.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::geom {

namespace {
constexpr float kTiny = 1e-12f;
}

float ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of no length would divide by zero; its start serves as the nearest point.
  if (len2 <= kTiny) return 0;
  return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

void ClosestBetweenSegments(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                            const glm::vec3& q1, float& s, float& t) {
  glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  if (a <= kTiny && e <= kTiny) {
    s = t = 0;
    return;
  }
  if (a <= kTiny) {
    s = 0;
    t = std::clamp(f / e, 0.0f, 1.0f);
    return;
  }
  float c = glm::dot(d1, r);
  if (e <= kTiny) {
    t = 0;
    s = std::clamp(-c / a, 0.0f, 1.0f);
    return;
  }
  float b = glm::dot(d1, d2);
  float denom = a * e - b * b;  // zero for parallel segments: any s will do, take 0
  s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  // This t suits the unclamped second line. If it leaves the segment it is pinned to an end and s
  // is solved again for that end. With p from (0,0,0) to (4,0,0) and q from (3,1,0) to (4,2,0), s
  // is first 0.5 and t is -1; pinning t to 0 moves s to 0.75, the point right below (3,1,0).
  t = (b * s + f) / e;
  if (t < 0) {
    t = 0;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1) {
    t = 1;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
}

glm::vec3 ClosestOnBox(const glm::vec3& p, const WorldShape& box) {
  glm::vec3 d = p - box.center;
  glm::vec3 q = box.center;
  for (int i = 0; i < 3; ++i) {
    float x = std::clamp(glm::dot(d, box.axes[i]), -box.half[i], box.half[i]);
    q += x * box.axes[i];
  }
  return q;
}

float SegmentClosestToBox(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
  glm::mat3 toLocal = glm::transpose(box.axes);
  glm::vec3 p = toLocal * (a - box.center);
  glm::vec3 d = toLocal * (b - a);
  const glm::vec3& e = box.half;

  // Parameters where the segment crosses a face plane split it into pieces on which the
  // squared distance is a single quadratic.
  std::array<float, 8> cuts{};
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) <= kTiny) continue;
    for (float face : {-e[i], e[i]}) {
      float t = (face - p[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  for (int k = 1; k < n; ++k) {  // at most eight values: insertion sort
    for (int m = k; m > 0 && cuts[m] < cuts[m - 1]; --m)
      std::swap(cuts[m], cuts[m - 1]);
  }

  float bestT = 0, best = std::numeric_limits<float>::max();
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = cuts[k], t1 = cuts[k + 1];
    // No face plane is crossed inside a piece, so its midpoint tells for the whole piece which
    // faces it lies beyond. An axis on which it lies between the faces adds no distance.
    float mid = 0.5f * (t0 + t1);
    float qa = 0, qb = 0, qc = 0;  // qa t^2 + qb t + qc on this piece
    for (int i = 0; i < 3; ++i) {
      float x = p[i] + mid * d[i];
      float off;
      if (x > e[i]) {
        off = p[i] - e[i];
      } else if (x < -e[i]) {
        off = p[i] + e[i];
      } else {
        continue;
      }
      qa += d[i] * d[i];
      qb += 2 * d[i] * off;
      qc += off * off;
    }
    // The vertex of the quadratic is clamped to the piece. For local x running from 3 to 2 against
    // a half size of 1, qa = 1, qb = -4 and qc = 4: the vertex 2 clamps to t = 1, with squared
    // distance 1.
    float t = qa > kTiny ? std::clamp(-qb / (2 * qa), t0, t1) : (qb > 0 ? t0 : t1);
    float value = (qa * t + qb) * t + qc;
    if (value < best) {
      best = value;
      bestT = t;
    }
  }
  return bestT;
}

bool BoxesOverlap(const WorldShape& p, const WorldShape& q) {
  constexpr float kSlack = 1e-6f;  // keeps near-parallel edge axes from giving false gaps
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(p.axes[i], q.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + kSlack;
    }
  }
  glm::vec3 d = q.center - p.center;
  float t[3] = {glm::dot(d, p.axes[0]), glm::dot(d, p.axes[1]), glm::dot(d, p.axes[2])};
  const glm::vec3& a = p.half;
  const glm::vec3& b = q.half;

  // One axis with a gap proves the boxes apart, so each test may return early; overlap is certain
  // only after all fifteen axes have failed to separate them.
  for (int i = 0; i < 3; ++i) {
    float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
    if (std::abs(t[i]) > a[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
    float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(dist) > ra + b[j]) return false;
  }
  // Cross products of edge directions: axis p_i x q_j.
  for (int i = 0; i < 3; ++i) {
    // These axes are not normalised, which is harmless because the distance and both radii scale
    // alike.
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
      float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
      float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::abs(dist) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace engine::geom
