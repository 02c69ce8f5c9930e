#pragma once
// The names of the game's sound clips; each is found among the app's clips as "Audio/" + name.
#include <string_view>

struct AudioName {
  static constexpr std::string_view Fly = "Fly";
  static constexpr std::string_view Purchase = "Purchase";
  static constexpr std::string_view UITap1 = "UITap1";
  static constexpr std::string_view UITap2 = "UITap2";
  static constexpr std::string_view UIPop = "UIPop";
  static constexpr std::string_view Item = "Item";
  static constexpr std::string_view Unlock = "Unlock";
  static constexpr std::string_view Step1 = "Step1";
  static constexpr std::string_view Step2 = "Step2";
};
