#pragma once
// The ad networks the mediation knows, and a format's choice of main and fallback network as
// the scene sets it. Scene fields take the number or the member name.
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace Drevanto {

// NOLINTNEXTLINE(readability-identifier-naming): the name the game's code uses
enum class AD_TYPE : std::int32_t {
  ADMOB = 0,
  APPLOVIN = 1,
  IRONSOURCE = 2,
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the game's code uses
struct AD_Type {
  AD_TYPE Main_Ad = AD_TYPE::ADMOB;
  AD_TYPE Fallback_Ad = AD_TYPE::ADMOB;

  template <class V>
  void Visit(V&& v) {
    v("Main_Ad", Main_Ad);
    v("Fallback_Ad", Fallback_Ad);
  }
};

// "ADMOB", "APPLOVIN", "IRONSOURCE"; "UNKNOWN" for a value outside the three.
const char* NameOf(AD_TYPE type);

}  // namespace Drevanto

template <>
struct engine::EnumNames<Drevanto::AD_TYPE> {
  static constexpr const char* kNames[] = {"ADMOB", "APPLOVIN", "IRONSOURCE"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};
