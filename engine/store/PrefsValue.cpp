/*
 * Gives preference types and keys a printable form for messages.
 */
#include "engine/store/PrefsValue.h"

#include <algorithm>

namespace engine {

std::string_view TypeName(PrefsType type) {
  switch (type) {
    case PrefsType::Int:
      return "int";
    case PrefsType::Float:
      return "float";
    case PrefsType::String:
      return "string";
  }
  return "unknown";
}

std::string QuotedKey(std::string_view key) {
  constexpr std::size_t kShown = 120;
  std::string out = "\"" + std::string(key.substr(0, kShown));
  // Starts past the opening quote. The unsigned cast keeps UTF-8 bytes from 0x80 up from counting
  // as negative, and so as control characters.
  std::replace_if(
      out.begin() + 1, out.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
  if (key.size() > kShown) out += "...";
  return out + "\"";
}

}  // namespace engine
