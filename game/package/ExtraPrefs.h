#pragma once
// Values the store cannot hold directly (booleans, vectors, rotations, colours and arrays), each
// spread over plain keys derived from the caller's key by fixed suffixes ("_x", "_r", "_0",
// "_0_x", ...). The stored keys are its only data: this is a thin view over the store.
// Storing a non-empty array also removes the elements an older, longer array left beyond it,
// so an array always reads back exactly as it was last stored.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/Prefs.h"

namespace TorvaskAssets {

// A colour as r, g, b, a.
using Color = glm::vec4;

class ExtraPrefs {
 public:
  explicit ExtraPrefs(engine::Prefs& prefs) : prefs_(prefs) {}

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  void SetBool(std::string_view key, bool value);
  bool GetBool(std::string_view key) const;
  bool GetBool(std::string_view key, bool defaultValue) const;

  void SetVector2(std::string_view key, glm::vec2 value);
  void SetVector2(std::string_view key, float x, float y);
  glm::vec2 GetVector2(std::string_view key) const;
  glm::vec2 GetVector2(std::string_view key, glm::vec2 defaultValue) const;

  void SetVector3(std::string_view key, glm::vec3 value);
  void SetVector3(std::string_view key, float x, float y, float z);
  glm::vec3 GetVector3(std::string_view key) const;
  glm::vec3 GetVector3(std::string_view key, glm::vec3 defaultValue) const;

  void SetQuaternion(std::string_view key, glm::quat value);
  void SetQuaternion(std::string_view key, float w, float x, float y, float z);
  glm::quat GetQuaternion(std::string_view key) const;
  // The whole default when key + "_x" is absent; otherwise the components, 0 for an absent one.
  glm::quat GetQuaternion(std::string_view key, glm::quat defaultValue) const;

  void SetColor(std::string_view key, Color value);
  void SetColor(std::string_view key, float r, float g, float b, float a);
  // Writes no alpha key.
  void SetColor(std::string_view key, float r, float g, float b);
  Color GetColor(std::string_view key) const;
  // The whole default when key + "_r" is absent; otherwise the components, 0 for an absent one.
  Color GetColor(std::string_view key, Color defaultValue) const;

  // An empty array stores nothing and leaves what is stored as it was.
  void SetIntArray(std::string_view key, const std::vector<int>& values);
  void SetFloatArray(std::string_view key, const std::vector<float>& values);
  void SetStringArray(std::string_view key, const std::vector<std::string>& values);
  void SetBoolArray(std::string_view key, const std::vector<bool>& values);
  void SetVector2Array(std::string_view key, const std::vector<glm::vec2>& values);
  void SetVector3Array(std::string_view key, const std::vector<glm::vec3>& values);
  void SetQuaternionArray(std::string_view key, const std::vector<glm::quat>& values);
  void SetColorArray(std::string_view key, const std::vector<Color>& values);

  // The unbroken run of elements from index 0; empty (or the default) when element 0 is absent.
  std::vector<int> GetIntArray(std::string_view key) const;
  std::vector<int> GetIntArray(std::string_view key, const std::vector<int>& defaultValue) const;
  std::vector<float> GetFloatArray(std::string_view key) const;
  std::vector<float> GetFloatArray(std::string_view key,
                                   const std::vector<float>& defaultValue) const;
  std::vector<std::string> GetStringArray(std::string_view key) const;
  std::vector<std::string> GetStringArray(std::string_view key,
                                          const std::vector<std::string>& defaultValue) const;
  std::vector<bool> GetBoolArray(std::string_view key) const;
  std::vector<bool> GetBoolArray(std::string_view key, const std::vector<bool>& defaultValue) const;
  std::vector<glm::vec2> GetVector2Array(std::string_view key) const;
  std::vector<glm::vec2> GetVector2Array(std::string_view key,
                                         const std::vector<glm::vec2>& defaultValue) const;
  std::vector<glm::vec3> GetVector3Array(std::string_view key) const;
  std::vector<glm::vec3> GetVector3Array(std::string_view key,
                                         const std::vector<glm::vec3>& defaultValue) const;
  std::vector<glm::quat> GetQuaternionArray(std::string_view key) const;
  std::vector<glm::quat> GetQuaternionArray(std::string_view key,
                                            const std::vector<glm::quat>& defaultValue) const;
  std::vector<Color> GetColorArray(std::string_view key) const;
  std::vector<Color> GetColorArray(std::string_view key,
                                   const std::vector<Color>& defaultValue) const;

 private:
  // Which component keys an element occupies, and which of them tells that it is present.
  enum class Layout { Plain, Vector, Colour };

  template <class T, class Write>
  void StoreArray(std::string_view key, const std::vector<T>& values, Layout layout, Write write);
  template <class T, class Read>
  std::vector<T> ReadArray(std::string_view key, Layout layout, Read read) const;
  bool ElementPresent(const std::string& element, Layout layout) const;
  void RemoveElement(const std::string& element, Layout layout);
  void RemoveRun(std::string_view key, Layout layout, int from);
  void RemoveStored(const std::string& key, const char* const* suffixes);

  engine::Prefs& prefs_;
};

}  // namespace TorvaskAssets
