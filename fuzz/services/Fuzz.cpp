// Services configuration files from outside: any bytes must parse or be refused with an error
// that names the file, and a file that parses must read without error in every stand-in.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/core/ConfigSections.h"
#include "sdk/core/ServicesConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sdk::ConfigError error;
  auto config = sdk::ServicesConfig::Parse(text, "fuzz.json", error);
  if (!config) {
    if (error.file != "fuzz.json" || error.message.empty()) std::abort();
    return 0;
  }
  for (const std::string& name : sdk::ConfigSections::Names()) {
    sdk::ConfigReader reader(config->Section(name), name);
    sdk::ConfigSections::Find(name)(reader);
    reader.Finish();
    if (!reader.ok()) std::abort();  // parsing accepted what a stand-in refuses
  }
  return 0;
}
