/*
 * Spreads booleans, vectors, rotations, colours and arrays over plain int, float and string keys
 * of the store. A single value is split into suffixed component keys, and an array into numbered
 * elements that each use the same scheme. A Layout tells the array code which component keys an
 * element has, and the first of them stands for the whole element. No array length is stored:
 * reading and removal walk up from an index until an element is absent, so elements must stay
 * contiguous from 0.
 */
#include "game/package/ExtraPrefs.h"

namespace TorvaskAssets {
namespace {

// The closing nullptr ends the walk in RemoveStored. One list serves two-, three- and
// four-component values, because suffixes that were not stored are skipped there.
constexpr const char* kVectorSuffixes[] = {"_x", "_y", "_z", "_w", nullptr};
constexpr const char* kColourSuffixes[] = {"_r", "_g", "_b", "_a", nullptr};

std::string Join(std::string_view key, std::string_view suffix) {
  std::string out;
  out.reserve(key.size() + suffix.size());
  out.append(key).append(suffix);
  return out;
}

// Index 2 of "path" gives "path_2"; a vector element then adds its component, as in "path_2_x".
std::string Element(std::string_view key, int index) {
  return Join(key, "_" + std::to_string(index));
}

}  // namespace

// ---- presence and removal ------------------------------------------------------------------

bool ExtraPrefs::HasKey(std::string_view key) const {
  // Probes the leading key of the different layouts, so one hit is enough. A value whose first
  // component is missing is not found through its other components.
  for (const char* suffix : {"", "_x", "_r", "_0", "_0_x", "_0_r"}) {
    if (prefs_.HasKey(Join(key, suffix))) return true;
  }
  return false;
}

// The suffix list must end in nullptr, as there is no count. Each key is checked on its own, so a
// vector without "_z" or "_w" is removed just as well as a rotation.
void ExtraPrefs::RemoveStored(const std::string& key, const char* const* suffixes) {
  for (; *suffixes != nullptr; ++suffixes) {
    std::string stored = key + *suffixes;
    if (prefs_.HasKey(stored)) prefs_.DeleteKey(stored);
  }
}

// Looks at the first component only. The setters write that component for every value of the
// layout, so its absence ends an array.
bool ExtraPrefs::ElementPresent(const std::string& element, Layout layout) const {
  switch (layout) {
    case Layout::Plain:
      return prefs_.HasKey(element);
    case Layout::Vector:
      return prefs_.HasKey(element + "_x");
    case Layout::Colour:
      return prefs_.HasKey(element + "_r");
  }
  return false;
}

// Removes all the components, not just the one ElementPresent looks at; otherwise the rest would
// stay behind under a key that counts as absent.
void ExtraPrefs::RemoveElement(const std::string& element, Layout layout) {
  switch (layout) {
    case Layout::Plain:
      prefs_.DeleteKey(element);
      break;
    case Layout::Vector:
      RemoveStored(element, kVectorSuffixes);
      break;
    case Layout::Colour:
      RemoveStored(element, kColourSuffixes);
      break;
  }
}

// Removes elements from index `from` up to the first absent one.
void ExtraPrefs::RemoveRun(std::string_view key, Layout layout, int from) {
  // With elements 0 to 4 stored and from = 2, this removes 2, 3 and 4 and stops at 5. A gap ends
  // the run too, so elements beyond it stay. The presence check must come before the removal,
  // since removing an element deletes the very key that is checked.
  for (int i = from;; ++i) {
    std::string element = Element(key, i);
    if (!ElementPresent(element, layout)) return;
    RemoveElement(element, layout);
  }
}

// The checks are independent rather than alternatives, because one key can hold values of several
// layouts at once, such as a plain int and an array. The array checks look at element 0, so a run
// that does not start there is left alone.
void ExtraPrefs::DeleteKey(std::string_view key) {
  std::string k(key);
  if (prefs_.HasKey(k)) prefs_.DeleteKey(k);
  if (prefs_.HasKey(k + "_x")) RemoveStored(k, kVectorSuffixes);
  if (prefs_.HasKey(k + "_r")) RemoveStored(k, kColourSuffixes);
  if (prefs_.HasKey(k + "_0")) RemoveRun(k, Layout::Plain, 0);
  if (prefs_.HasKey(k + "_0_x")) RemoveRun(k, Layout::Vector, 0);
  if (prefs_.HasKey(k + "_0_r")) RemoveRun(k, Layout::Colour, 0);
}

// Passes straight to the store, so it is not limited to keys written through this class.
void ExtraPrefs::DeleteAll() {
  prefs_.DeleteAll();
}

// ---- single values ---------------------------------------------------------------------------

void ExtraPrefs::SetBool(std::string_view key, bool value) {
  // Kept as an int, so a flag written here can also be read by a plain int key, as
  // CharacterUnlocked does.
  prefs_.SetInt(key, value ? 1 : 0);
}

bool ExtraPrefs::GetBool(std::string_view key) const {
  return GetBool(key, false);
}

bool ExtraPrefs::GetBool(std::string_view key, bool defaultValue) const {
  // Any nonzero int reads as true, not just the 1 that SetBool writes.
  return prefs_.GetInt(key, defaultValue ? 1 : 0) != 0;
}

void ExtraPrefs::SetVector2(std::string_view key, glm::vec2 value) {
  SetVector2(key, value.x, value.y);
}

void ExtraPrefs::SetVector2(std::string_view key, float x, float y) {
  prefs_.SetFloat(Join(key, "_x"), x);
  prefs_.SetFloat(Join(key, "_y"), y);
}

glm::vec2 ExtraPrefs::GetVector2(std::string_view key) const {
  return GetVector2(key, glm::vec2(0.0f));
}

// The default applies per component, unlike for rotations and colours: with only "_x" stored as 3
// and a default of (1, 2), the result is (3, 2).
glm::vec2 ExtraPrefs::GetVector2(std::string_view key, glm::vec2 defaultValue) const {
  return {prefs_.GetFloat(Join(key, "_x"), defaultValue.x),
          prefs_.GetFloat(Join(key, "_y"), defaultValue.y)};
}

void ExtraPrefs::SetVector3(std::string_view key, glm::vec3 value) {
  SetVector3(key, value.x, value.y, value.z);
}

void ExtraPrefs::SetVector3(std::string_view key, float x, float y, float z) {
  prefs_.SetFloat(Join(key, "_x"), x);
  prefs_.SetFloat(Join(key, "_y"), y);
  prefs_.SetFloat(Join(key, "_z"), z);
}

glm::vec3 ExtraPrefs::GetVector3(std::string_view key) const {
  return GetVector3(key, glm::vec3(0.0f));
}

// Falls back component by component, as GetVector2 does.
glm::vec3 ExtraPrefs::GetVector3(std::string_view key, glm::vec3 defaultValue) const {
  return {prefs_.GetFloat(Join(key, "_x"), defaultValue.x),
          prefs_.GetFloat(Join(key, "_y"), defaultValue.y),
          prefs_.GetFloat(Join(key, "_z"), defaultValue.z)};
}

void ExtraPrefs::SetQuaternion(std::string_view key, glm::quat value) {
  SetQuaternion(key, value.w, value.x, value.y, value.z);
}

// Takes w first, the order of glm's quaternion constructor. The components are stored under their
// own names, so the order of the writes does not matter to the reader.
void ExtraPrefs::SetQuaternion(std::string_view key, float w, float x, float y, float z) {
  prefs_.SetFloat(Join(key, "_x"), x);
  prefs_.SetFloat(Join(key, "_y"), y);
  prefs_.SetFloat(Join(key, "_z"), z);
  prefs_.SetFloat(Join(key, "_w"), w);
}

// The constructor takes w before x, y and z, so the arguments must keep this order. A caller that
// wants the identity rotation for an absent key has to pass it to the overload with a default.
glm::quat ExtraPrefs::GetQuaternion(std::string_view key) const {
  return glm::quat(prefs_.GetFloat(Join(key, "_w")), prefs_.GetFloat(Join(key, "_x")),
                   prefs_.GetFloat(Join(key, "_y")), prefs_.GetFloat(Join(key, "_z")));
}

glm::quat ExtraPrefs::GetQuaternion(std::string_view key, glm::quat defaultValue) const {
  // All or nothing: mixing stored components with those of the default would give a rotation that
  // is neither of the two. The "_x" key decides, the same one ElementPresent uses for the Vector
  // layout.
  if (!prefs_.HasKey(Join(key, "_x"))) return defaultValue;
  return GetQuaternion(key);
}

void ExtraPrefs::SetColor(std::string_view key, Color value) {
  SetColor(key, value.r, value.g, value.b, value.a);
}

// Leaves r, g and b to the overload without alpha, then adds the fourth key.
void ExtraPrefs::SetColor(std::string_view key, float r, float g, float b, float a) {
  SetColor(key, r, g, b);
  prefs_.SetFloat(Join(key, "_a"), a);
}

// An alpha stored earlier under this key stays and is read back with the new r, g and b.
void ExtraPrefs::SetColor(std::string_view key, float r, float g, float b) {
  prefs_.SetFloat(Join(key, "_r"), r);
  prefs_.SetFloat(Join(key, "_g"), g);
  prefs_.SetFloat(Join(key, "_b"), b);
}

Color ExtraPrefs::GetColor(std::string_view key) const {
  return Color(prefs_.GetFloat(Join(key, "_r")), prefs_.GetFloat(Join(key, "_g")),
               prefs_.GetFloat(Join(key, "_b")), prefs_.GetFloat(Join(key, "_a")));
}

// Once "_r" exists, nothing is taken from the default, not even its alpha: a colour stored without
// alpha reads back with alpha 0.
Color ExtraPrefs::GetColor(std::string_view key, Color defaultValue) const {
  if (!prefs_.HasKey(Join(key, "_r"))) return defaultValue;
  return GetColor(key);
}

// ---- arrays ----------------------------------------------------------------------------------

template <class T, class Write>
void ExtraPrefs::StoreArray(std::string_view key, const std::vector<T>& values, Layout layout,
                            Write write) {
  // Without this return n would be 0, and RemoveRun would delete the whole stored array. Callers
  // that want an array gone use DeleteKey.
  if (values.empty()) return;
  int n = static_cast<int>(values.size());
  // Storing 3 values over an older array of 5 overwrites elements 0 to 2, and RemoveRun then
  // starts at 3 and deletes 3 and 4. The layout must match the keys that write produces, or
  // RemoveRun would look for the old elements under the wrong names.
  for (int i = 0; i < n; ++i) {
    write(Element(key, i), values[static_cast<std::size_t>(i)]);
  }
  // Elements of an older, longer array would otherwise be read back after the new ones.
  RemoveRun(key, layout, n);
}

// The first absent element is the only end mark: with 0, 1 and 3 stored, the result has two
// values. The layout must be the one the array was stored with, or element 0 is not found and the
// result is empty.
template <class T, class Read>
std::vector<T> ExtraPrefs::ReadArray(std::string_view key, Layout layout, Read read) const {
  std::vector<T> values;
  for (int i = 0;; ++i) {
    std::string element = Element(key, i);
    if (!ElementPresent(element, layout)) return values;
    values.push_back(read(element));
  }
}

void ExtraPrefs::SetIntArray(std::string_view key, const std::vector<int>& values) {
  StoreArray(key, values, Layout::Plain,
             [this](const std::string& e, int v) { prefs_.SetInt(e, v); });
}

void ExtraPrefs::SetFloatArray(std::string_view key, const std::vector<float>& values) {
  StoreArray(key, values, Layout::Plain,
             [this](const std::string& e, float v) { prefs_.SetFloat(e, v); });
}

void ExtraPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
  StoreArray(key, values, Layout::Plain,
             [this](const std::string& e, const std::string& v) { prefs_.SetString(e, v); });
}

// Elements go through SetBool and are therefore ints, so they share the Plain layout and the key
// names of an int array.
void ExtraPrefs::SetBoolArray(std::string_view key, const std::vector<bool>& values) {
  StoreArray(key, values, Layout::Plain, [this](const std::string& e, bool v) { SetBool(e, v); });
}

void ExtraPrefs::SetVector2Array(std::string_view key, const std::vector<glm::vec2>& values) {
  StoreArray(key, values, Layout::Vector,
             [this](const std::string& e, glm::vec2 v) { SetVector2(e, v); });
}

void ExtraPrefs::SetVector3Array(std::string_view key, const std::vector<glm::vec3>& values) {
  StoreArray(key, values, Layout::Vector,
             [this](const std::string& e, glm::vec3 v) { SetVector3(e, v); });
}

// Rotations use the Vector layout as well: "_x" marks an element as present, and the suffix list
// includes "_w", so a shrinking array loses all four components.
void ExtraPrefs::SetQuaternionArray(std::string_view key, const std::vector<glm::quat>& values) {
  StoreArray(key, values, Layout::Vector,
             [this](const std::string& e, glm::quat v) { SetQuaternion(e, v); });
}

// Uses the SetColor overload that writes alpha, so each element gets all four keys.
void ExtraPrefs::SetColorArray(std::string_view key, const std::vector<Color>& values) {
  StoreArray(key, values, Layout::Colour,
             [this](const std::string& e, Color v) { SetColor(e, v); });
}

// Supplies only the element reader; ReadArray finds the end of the array. As it reads an element
// after finding its key, the store's own default for an absent int does not come into play.
std::vector<int> ExtraPrefs::GetIntArray(std::string_view key) const {
  return ReadArray<int>(key, Layout::Plain,
                        [this](const std::string& e) { return prefs_.GetInt(e); });
}

std::vector<float> ExtraPrefs::GetFloatArray(std::string_view key) const {
  return ReadArray<float>(key, Layout::Plain,
                          [this](const std::string& e) { return prefs_.GetFloat(e); });
}

std::vector<std::string> ExtraPrefs::GetStringArray(std::string_view key) const {
  return ReadArray<std::string>(key, Layout::Plain,
                                [this](const std::string& e) { return prefs_.GetString(e); });
}

std::vector<bool> ExtraPrefs::GetBoolArray(std::string_view key) const {
  return ReadArray<bool>(key, Layout::Plain, [this](const std::string& e) { return GetBool(e); });
}

// An element counts as present by its "_x" alone, so a missing "_y" reads as 0 rather than ending
// the array.
std::vector<glm::vec2> ExtraPrefs::GetVector2Array(std::string_view key) const {
  return ReadArray<glm::vec2>(key, Layout::Vector,
                              [this](const std::string& e) { return GetVector2(e); });
}

std::vector<glm::vec3> ExtraPrefs::GetVector3Array(std::string_view key) const {
  return ReadArray<glm::vec3>(key, Layout::Vector,
                              [this](const std::string& e) { return GetVector3(e); });
}

// Reads with the overload without a default, as ReadArray has already found the "_x" key that the
// other overload would test.
std::vector<glm::quat> ExtraPrefs::GetQuaternionArray(std::string_view key) const {
  return ReadArray<glm::quat>(key, Layout::Vector,
                              [this](const std::string& e) { return GetQuaternion(e); });
}

std::vector<Color> ExtraPrefs::GetColorArray(std::string_view key) const {
  return ReadArray<Color>(key, Layout::Colour,
                          [this](const std::string& e) { return GetColor(e); });
}

// With a default: the default stands in only when element 0 is absent.

std::vector<int> ExtraPrefs::GetIntArray(std::string_view key,
                                         const std::vector<int>& defaultValue) const {
  // Checks element 0 first, so the result is either the stored array or the default as a whole,
  // never a mix. A stored array shorter than the default is not padded. The call with one argument
  // goes to the overload without a default.
  return ElementPresent(Element(key, 0), Layout::Plain) ? GetIntArray(key) : defaultValue;
}

std::vector<float> ExtraPrefs::GetFloatArray(std::string_view key,
                                             const std::vector<float>& defaultValue) const {
  return ElementPresent(Element(key, 0), Layout::Plain) ? GetFloatArray(key) : defaultValue;
}

std::vector<std::string> ExtraPrefs::GetStringArray(
    std::string_view key, const std::vector<std::string>& defaultValue) const {
  return ElementPresent(Element(key, 0), Layout::Plain) ? GetStringArray(key) : defaultValue;
}

std::vector<bool> ExtraPrefs::GetBoolArray(std::string_view key,
                                           const std::vector<bool>& defaultValue) const {
  return ElementPresent(Element(key, 0), Layout::Plain) ? GetBoolArray(key) : defaultValue;
}

std::vector<glm::vec2> ExtraPrefs::GetVector2Array(
    std::string_view key, const std::vector<glm::vec2>& defaultValue) const {
  // The probe has to use the same layout as the read: here "_0_x" decides, so a plain array under
  // the same key does not count.
  return ElementPresent(Element(key, 0), Layout::Vector) ? GetVector2Array(key) : defaultValue;
}

std::vector<glm::vec3> ExtraPrefs::GetVector3Array(
    std::string_view key, const std::vector<glm::vec3>& defaultValue) const {
  return ElementPresent(Element(key, 0), Layout::Vector) ? GetVector3Array(key) : defaultValue;
}

std::vector<glm::quat> ExtraPrefs::GetQuaternionArray(
    std::string_view key, const std::vector<glm::quat>& defaultValue) const {
  return ElementPresent(Element(key, 0), Layout::Vector) ? GetQuaternionArray(key) : defaultValue;
}

std::vector<Color> ExtraPrefs::GetColorArray(std::string_view key,
                                             const std::vector<Color>& defaultValue) const {
  // Here "_0_r" decides whether anything is stored.
  return ElementPresent(Element(key, 0), Layout::Colour) ? GetColorArray(key) : defaultValue;
}

}  // namespace TorvaskAssets
