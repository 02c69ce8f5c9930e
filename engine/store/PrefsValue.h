#pragma once
// A stored preference: an int, a float or a string.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The order is the on-disk kind code (0, 1, 2); never reorder.
enum class PrefsType : std::uint8_t { Int = 0, Float = 1, String = 2 };

using PrefsValue = std::variant<int, float, std::string>;

inline PrefsType TypeOf(const PrefsValue& value) {
  return static_cast<PrefsType>(value.index());
}

// "int", "float" or "string", as the automation protocol prints them.
std::string_view TypeName(PrefsType type);

// A key as it may appear in a log line, quoted: control characters shown as '?', long keys cut.
std::string QuotedKey(std::string_view key);

}  // namespace engine
