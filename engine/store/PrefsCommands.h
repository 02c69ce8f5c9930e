#pragma once
// The automation protocol's store commands. Each takes the text after its command word and
// returns the JSON object to print, or null with `error` saying what is wrong:
//   prefs KEY            {"key": KEY, "type": "int"|"float"|"string"|null, "value": ...}
//   prefs-set KEY int|float|string VALUE   (for a string, the rest of the line after one space)
//   prefs-delete KEY
// KEY is a word without spaces, or a JSON string ("a key with spaces"). prefs-set and
// prefs-delete answer with the key's object as it reads afterwards. Every text in the results
// is valid UTF-8 (stored bytes that are not show replacement characters), so dumping them
// never fails.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/store/Prefs.h"

namespace engine {

nlohmann::json PrefsGetCommand(const Prefs& prefs, std::string_view rest, std::string& error);
nlohmann::json PrefsSetCommand(Prefs& prefs, std::string_view rest, std::string& error);
nlohmann::json PrefsDeleteCommand(Prefs& prefs, std::string_view rest, std::string& error);

// The object of one key (type and value null when absent).
nlohmann::json PrefsEntryJson(const Prefs& prefs, std::string_view key);

}  // namespace engine
