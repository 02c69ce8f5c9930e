// Scene form of curves: a preset name, a number (flat curve), or a list of keys, each either
// [time, value], [time, value, inTangent, outTangent] or an object with those names.
#include <cmath>
#include <string>

#include "engine/anim/Curve.h"

namespace engine {
namespace {

constexpr const char* kCurveExpected =
    "a curve: \"linear\", \"easeInOut\", \"constant\", a number, or a list of keys "
    "[time, value, inTangent, outTangent]";

// The check comes after the conversion to float, so a number too large for a float, such as 1e39,
// is refused too. On failure out may already be overwritten.
bool ReadNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return std::isfinite(out);
}

bool ReadArrayKey(const Json& j, Keyframe& k, FieldReadContext& ctx) {
  const char* expected = "a key [time, value] or [time, value, inTangent, outTangent] of numbers";
  if (j.size() != 2 && j.size() != 4) return ctx.Error(expected), false;
  // The slot order is the array format. A two-number key stops after value and keeps both tangents
  // at 0; three numbers are refused above, as one tangent alone would be ambiguous.
  float* slots[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!ReadNumber(j[i], *slots[i])) return ctx.Error(expected), false;
  }
  return true;
}

bool ReadObjectKey(const Json& j, Keyframe& k, FieldReadContext& ctx) {
  if (!j.contains("time") || !j.contains("value")) {
    return ctx.Error("a key object with \"time\" and \"value\""), false;
  }
  // Goes on after a bad field so that one pass reports every problem in the key.
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    PathScope scope(ctx, "." + it.key());
    float* slot = it.key() == "time"         ? &k.time
                  : it.key() == "value"      ? &k.value
                  : it.key() == "inTangent"  ? &k.inTangent
                  : it.key() == "outTangent" ? &k.outTangent
                                             : nullptr;
    if (!slot) {
      ctx.Error("no such key field (time, value, inTangent, outTangent)");
      ok = false;
    } else if (!ReadNumber(*it, *slot)) {
      ctx.Error("a finite number");
      ok = false;
    }
  }
  return ok;
}

bool ReadKeys(const Json& j, std::vector<Keyframe>& keys, FieldReadContext& ctx) {
  if (j.empty()) return ctx.Error("a list of at least one key"), false;
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    PathScope scope(ctx, "[" + std::to_string(i) + "]");
    Keyframe k;
    bool keyOk = j[i].is_array()    ? ReadArrayKey(j[i], k, ctx)
                 : j[i].is_object() ? ReadObjectKey(j[i], k, ctx)
                                    : (ctx.Error("a key (array or object)"), false);
    // Compares with the last accepted key, as rejected ones are not stored: times 0, 2, 1, 1.5
    // report both 1 and 1.5. Equal times pass, because they form a step.
    if (keyOk && !keys.empty() && k.time < keys.back().time) {
      ctx.Error("keys in ascending time order");
      keyOk = false;
    }
    if (keyOk) keys.push_back(k);
    ok = ok && keyOk;
  }
  return ok;
}

}  // namespace

bool FieldCodec<Curve>::Read(const Json& j, Curve& v, FieldReadContext& ctx) {
  if (j.is_string()) {
    auto preset = Curve::Preset(j.get<std::string>());
    if (!preset) return ctx.Error(kCurveExpected), false;
    v = *preset;
    return true;
  }
  float flat = 0;
  // A number that does not fit a float falls through to the array check and gets the general error
  // there.
  if (ReadNumber(j, flat)) {
    v = Curve::Constant(0, 1, flat);
    return true;
  }
  if (!j.is_array()) return ctx.Error(kCurveExpected), false;
  std::vector<Keyframe> keys;
  if (!ReadKeys(j, keys, ctx)) return false;
  v = Curve(std::move(keys));
  return true;
}

Json FieldCodec<Curve>::Write(const Curve& v) {
  // Only an exact preset becomes a name. A flat curve at 1 is written as "constant", while one at
  // 2 becomes the keys [0, 2, 0, 0] and [1, 2, 0, 0], which read back as the same curve.
  if (auto name = v.PresetName(); !name.empty()) return std::string(name);
  Json out = Json::array();
  for (const Keyframe& k : v.keys())
    out.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return out;
}

}  // namespace engine
