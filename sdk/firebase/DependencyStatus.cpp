/*
 * Names the dependency statuses through one list indexed by the enum's value, so both must keep
 * the same order.
 */
#include "sdk/firebase/DependencyStatus.h"

namespace sdk::firebase {

const std::vector<std::string_view>& DependencyStatusNames() {
  static const std::vector<std::string_view> names{
      "Available",           "UnavailableDisabled",   "UnavailableInvalid",
      "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
      "UnavailableUpdating", "UnavailableOther"};
  return names;
}

std::string_view NameOf(DependencyStatus status) {
  const auto& names = DependencyStatusNames();
  // A negative value becomes a huge index, so like 8 it yields "UnavailableOther".
  const auto i = static_cast<std::size_t>(status);
  return i < names.size() ? names[i] : std::string_view("UnavailableOther");
}

}  // namespace sdk::firebase
