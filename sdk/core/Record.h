#pragma once
// One record of what the game asked of a stand-in: a JSON object whose fields keep the order in
// which they were set, so a line reads like the call it records.
#include <nlohmann/json.hpp>

namespace sdk {

using Record = nlohmann::ordered_json;

}  // namespace sdk
