/*
 * Keeps an animator's parameters in one vector and finds them by hash with a linear scan. The name
 * overloads in the header hash the name and forward to the id versions, so both routes reach the
 * same entry. Setters go through Slot, which checks the kind or adds the parameter; getters never
 * add one. Awake has to run after the scene fields are filled, since it derives hashes and layer
 * weights from them. The codec at the end turns parameters into scene JSON and back.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

// Entry i is what eight shift steps make of byte i, which lets StringToHash take a whole byte per
// lookup. For i = 128, seven shifts leave 1 and the eighth yields 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

const char* KindName(AnimatorParameterType t) {
  return EnumNames<AnimatorParameterType>::names[static_cast<int>(t)];
}

}  // namespace

// An empty name gives 0; "123456789" gives 0xCBF43926, which is -873187034 as an int.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : name)
    crc = kCrcTable[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

void Animator::Awake() {
  for (AnimatorParameter& p : parameters)
    p.hash = StringToHash(p.name);
  // Weights set before Awake are dropped here. At least one entry is kept even with no layers
  // declared, so that index 0 exists.
  weights_.assign(std::max<std::size_t>(1, layers.size()), 0.0f);
  weights_[0] = 1;
}

const AnimatorParameter* Animator::Find(int id) const {
  for (const AnimatorParameter& p : parameters) {
    if (p.hash == id) return &p;
  }
  return nullptr;
}

AnimatorParameter* Animator::FindSlot(int id) {
  for (AnimatorParameter& p : parameters) {
    if (p.hash == id) return &p;
  }
  return nullptr;
}

// Returns the entry to write to, or null when the id exists with another kind. The pointer refers
// into parameters, so it must not be kept across a later Set that may grow the vector.
AnimatorParameter* Animator::Slot(int id, AnimatorParameterType type, std::string_view name) {
  if (AnimatorParameter* p = FindSlot(id)) {
    if (!name.empty() && p->name.starts_with('#')) p->name = name;  // first set by hash only
    if (p->type == type) return p;
    Log::Warning("Animator on " + gameObject().Path() + ": parameter \"" + p->name + "\" is a " +
                 KindName(p->type) + ", not a " + KindName(type));
    return nullptr;
  }
  AnimatorParameter p;
  // With only an id the name is unknown, so id 42 is called "#42" until a Set by name supplies the
  // real one.
  p.name = name.empty() ? "#" + std::to_string(id) : std::string(name);
  p.type = type;
  p.hash = id;
  parameters.push_back(std::move(p));
  return &parameters.back();
}

void Animator::SetFloat(int id, float value, std::string_view name) {
  if (auto* p = Slot(id, AnimatorParameterType::Float, name)) p->floatValue = value;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
  if (auto* p = Slot(id, AnimatorParameterType::Int, name)) p->intValue = value;
}
void Animator::SetBool(int id, bool value, std::string_view name) {
  if (auto* p = Slot(id, AnimatorParameterType::Bool, name)) p->boolValue = value;
}
void Animator::SetTrigger(int id, std::string_view name) {
  if (auto* p = Slot(id, AnimatorParameterType::Trigger, name)) p->boolValue = true;
}

float Animator::GetFloat(int id) const {
  const auto* p = Find(id);
  return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}
int Animator::GetInteger(int id) const {
  const auto* p = Find(id);
  return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}
bool Animator::GetBool(int id) const {
  const auto* p = Find(id);
  // Reading a trigger here leaves it set; ConsumeTrigger reads and clears.
  return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger)
             ? p->boolValue
             : false;
}

void Animator::ResetTrigger(int id) {
  if (AnimatorParameter* p = FindSlot(id)) {
    if (p->type == AnimatorParameterType::Trigger) p->boolValue = false;
  }
}

bool Animator::ConsumeTrigger(int id) {
  const bool set = GetBool(id);
  ResetTrigger(id);
  return set;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0) {
    Log::Warning("Animator on " + gameObject().Path() + ": no layer " + std::to_string(layer));
    return;
  }
  if (layer == 0) return;
  // With one layer present, setting layer 3 grows the list to four, with 1 and 2 at weight 0. The
  // names in layers are not extended, so GetLayerIndex cannot find the added ones.
  if (layer >= layerCount()) weights_.resize(static_cast<std::size_t>(layer) + 1, 0.0f);
  weights_[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return weights_[static_cast<std::size_t>(layer)];
}

int Animator::GetLayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// ---- scene form: {"name": "speed", "type": "Float", "default": 0} ----------------------------

bool FieldCodec<AnimatorParameter>::Read(const Json& j, AnimatorParameter& v,
                                         FieldReadContext& ctx) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    return ctx.Error("a parameter {\"name\": ..., \"type\": \"Float|Int|Bool|Trigger\"}"), false;
  }
  // Filled in a local so that v keeps its old value when anything fails.
  AnimatorParameter out;
  out.name = j["name"].get<std::string>();
  out.hash = Animator::StringToHash(out.name);
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    PathScope scope(ctx, "." + it.key());
    if (it.key() == "name") continue;
    if (it.key() == "type") {
      // Read stands left of && so that it still runs, and can report, after an earlier error.
      ok = FieldCodec<AnimatorParameterType>::Read(*it, out.type, ctx) && ok;
    } else if (it.key() != "default") {
      ctx.Error("no such parameter field (name, type, default)");
      ok = false;
    }
  }
  if (!ok) return false;
  // Handled after the loop because the value's kind depends on "type", wherever that key stands.
  // Without "type" it is read as a Float.
  if (auto it = j.find("default"); it != j.end()) {
    PathScope scope(ctx, ".default");
    switch (out.type) {
      case AnimatorParameterType::Float:
        ok = FieldCodec<float>::Read(*it, out.floatValue, ctx);
        break;
      case AnimatorParameterType::Int:
        ok = FieldCodec<int>::Read(*it, out.intValue, ctx);
        break;
      default:
        ok = FieldCodec<bool>::Read(*it, out.boolValue, ctx);
        break;
    }
  }
  if (ok) v = std::move(out);
  return ok;
}

// The value fields hold both the default and the live value, so writing after a Set stores the
// current value as the default.
Json FieldCodec<AnimatorParameter>::Write(const AnimatorParameter& v) {
  Json out = {{"name", v.name}, {"type", KindName(v.type)}};
  switch (v.type) {
    case AnimatorParameterType::Float:
      out["default"] = v.floatValue;
      break;
    case AnimatorParameterType::Int:
      out["default"] = v.intValue;
      break;
    default:
      out["default"] = v.boolValue;
      break;
  }
  return out;
}

ORCHARD_REFLECT(Animator) {
  r.Field("parameters", &Animator::parameters);
  r.Field("layers", &Animator::layers);
  r.Field("speed", &Animator::speed);
}

}  // namespace engine
