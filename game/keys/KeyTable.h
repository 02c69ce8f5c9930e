#pragma once
// The table of every value the game keeps in the persistent store: each key's pattern, type,
// default and the area of the game that owns it. Typed keys (StoredKey.h) are built from these
// rows, so a key's name and its documentation cannot drift apart. docs/persistence.md repeats
// the table, and a test holds the two together.
#include <span>
#include <string_view>

namespace keys {

enum class StoredType { Int, Float, String };

// One stored value. Placeholders in braces ("{town}") are filled, in order, from the parts a
// key is made with; keys are plain concatenations without separators.
struct KeySpec {
  std::string_view pattern;
  StoredType type;
  std::string_view fallback;  // the default, as the docs give it
  std::string_view area;      // owning area of the game
  std::string_view meaning;
};

inline constexpr KeySpec kCash{"cash", StoredType::Int, "the configured initial amount", "economy",
                               "the cash balance"};
inline constexpr KeySpec kPlayerSpeedLevel{"playerSpeedLevel", StoredType::Int, "0", "population",
                                           "the player's speed level"};
inline constexpr KeySpec kPlayerCapacityLevel{"playerCapacityLevel", StoredType::Int, "0",
                                              "population", "the player's capacity level"};
inline constexpr KeySpec kPropertyOwned{"{town}{property}", StoredType::Int, "0", "estates",
                                        "1 once that facility is bought"};
inline constexpr KeySpec kCashDeposited{"{point}CashDeposited", StoredType::Int, "0", "economy",
                                        "cash paid so far into a purchase point"};
inline constexpr KeySpec kCashierHired{"{town}Cashier", StoredType::Int, "0", "estates",
                                       "1 once the town's cashier is hired"};
inline constexpr KeySpec kLandConquered{"{land}", StoredType::Int, "0", "population",
                                        "1 once that land is conquered"};
inline constexpr KeySpec kFirstCash{"firstCash", StoredType::Int, "0", "estates",
                                    "1 after the first cash collection"};
inline constexpr KeySpec kWorkers{"{town}Workers", StoredType::Int, "0", "population",
                                  "workers hired in that town"};
inline constexpr KeySpec kWorkersSpeedLevel{"{town}WorkersSpeedLevel", StoredType::Int, "0",
                                            "population", "that town's worker speed level"};
inline constexpr KeySpec kWorkersCapacityLevel{"{town}WorkersCapacityLevel", StoredType::Int, "0",
                                               "population", "that town's worker capacity level"};
inline constexpr KeySpec kSuperWorker{"superWorker", StoredType::Int, "0", "population",
                                      "1 once the free super worker has been used (all towns)"};
inline constexpr KeySpec kMusicToggle{"MusicToggle", StoredType::String, "True", "shell",
                                      "music (and the cash loop) on: \"True\" or \"False\""};
inline constexpr KeySpec kSfxToggle{"SfxToggle", StoredType::String, "True", "shell",
                                    "sound effects on: \"True\" or \"False\""};

inline constexpr KeySpec kRunCount{"runCount", StoredType::Int, "0", "shell",
                                   "1 once the game scene has been opened"};
inline constexpr KeySpec kCurrencyBalance{"Currency_{currency}", StoredType::Int, "0", "economy",
                                          "the balance of a package currency"};
inline constexpr KeySpec kCharacterUnlocked{"Character_{character}", StoredType::Int, "0", "shell",
                                            "1 once that character is unlocked"};
inline constexpr KeySpec kTutorial{"Tutorial", StoredType::Int, "0", "tutorial",
                                   "the tutorial's current level (all towns)"};

// Every row, in the order of the docs.
std::span<const KeySpec* const> KeyTable();

}  // namespace keys
