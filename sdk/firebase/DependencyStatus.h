#pragma once
// The outcome of the analytics SDK's dependency check: Available (0), or why the services
// cannot run (1 to 7).
#include <optional>
#include <string_view>
#include <vector>

namespace sdk::firebase {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

// "Available", "UnavailableUpdating", ...
std::string_view NameOf(DependencyStatus status);
// Every name, in the order of the values.
const std::vector<std::string_view>& DependencyStatusNames();

}  // namespace sdk::firebase
