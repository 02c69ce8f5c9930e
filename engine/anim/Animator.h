#pragma once
// An animation controller's state: named float/int/bool/trigger parameters and layer weights.
// Game code drives it; the renderer reads it to pose a character. Parameters are found by name
// or by StringToHash(name). Declared parameters (scene data) fix their kind; setting one with
// another kind is a warning and is ignored. Undeclared ones are created by their first Set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
  static constexpr const char* kNames[] = {"Float", "Int", "Bool", "Trigger"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float floatValue = 0;
  int intValue = 0;
  bool boolValue = false;  // bools and triggers
  int hash = 0;
};

class Animator : public Component {
 public:
  // A stable id for a parameter name (CRC-32 of its bytes, as a signed int).
  static int StringToHash(std::string_view name);

  // ---- scene fields ----
  std::vector<AnimatorParameter> parameters;
  std::vector<std::string> layers{"Base Layer"};  // layer 0 always weighs 1
  float speed = 1;

  void Awake() override;

  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(int id, float value) { SetFloat(id, value, {}); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(int id, int value) { SetInteger(id, value, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(int id, bool value) { SetBool(id, value, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int id) { SetTrigger(id, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  // For the renderer: true once per SetTrigger, then the trigger is cleared.
  bool ConsumeTrigger(int id);

  int layerCount() const { return static_cast<int>(weights_.size()); }
  // Clamped to 0..1; layers beyond the declared ones are added. Layer 0 stays at 1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  int GetLayerIndex(std::string_view name) const;  // -1 when unknown

  const AnimatorParameter* Find(int id) const;

 private:
  AnimatorParameter* FindSlot(int id);
  AnimatorParameter* Slot(int id, AnimatorParameterType type, std::string_view name);
  void SetFloat(int id, float value, std::string_view name);
  void SetInteger(int id, int value, std::string_view name);
  void SetBool(int id, bool value, std::string_view name);
  void SetTrigger(int id, std::string_view name);

  std::vector<float> weights_{1.0f};
};

template <>
struct FieldCodec<AnimatorParameter> : PlainCopy<AnimatorParameter> {
  static bool Read(const Json& j, AnimatorParameter& v, FieldReadContext& ctx);
  static Json Write(const AnimatorParameter& v);
};

}  // namespace engine
