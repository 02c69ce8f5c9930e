#include "sdk/core/Secret.h"

namespace sdk {

std::string Masked(std::string_view secret) {
  constexpr std::size_t kShown = 4;
  constexpr std::size_t kShortest = 12;  // below this, four characters give too much away
  std::string length = "(" + std::to_string(secret.size()) + " characters)";
  if (secret.size() < kShortest) return length;
  std::string shown;
  for (char c : secret.substr(0, kShown)) {
    shown += (c >= 0x21 && c <= 0x7e) ? c : '?';
  }
  return shown + "..." + length;
}

}  // namespace sdk
