#pragma once
// The sections services.json may have: each stand-in registers its section's name with the
// function that reads it, next to its settings (ORCHARD_SERVICE_SECTION). Loading runs every
// reader over its section, so a misspelt service or field is found before the game starts.
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/ConfigReader.h"

namespace sdk {

using SectionCheck = void (*)(ConfigReader& reader);

class ConfigSections {
 public:
  static bool Add(std::string name, SectionCheck check);
  // Null for a name no stand-in registered.
  static SectionCheck Find(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace sdk

#define ORCHARD_SERVICE_SECTION_CAT2(a, b) a##b
#define ORCHARD_SERVICE_SECTION_CAT(a, b) ORCHARD_SERVICE_SECTION_CAT2(a, b)
// Registers section NAME, read by READ (Settings READ(ConfigReader&)).
#define ORCHARD_SERVICE_SECTION(NAME, READ)                                                   \
  [[maybe_unused]] static const bool ORCHARD_SERVICE_SECTION_CAT(orchardSection_, __LINE__) = \
      ::sdk::ConfigSections::Add(NAME, [](::sdk::ConfigReader& r) { (void)READ(r); })
