#pragma once
// The configuration of the outside services' stand-ins (assets/config/services.json, or the file
// given with --services): one section per service, each read by its stand-in. Parsing checks
// every section with its stand-in's reader, so reading a section later cannot fail; a section
// that is absent means that service's documented defaults.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "sdk/core/ConfigError.h"
#include "sdk/core/ConfigReader.h"

namespace sdk {

class ServicesConfig {
 public:
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // The documented defaults: no sections.
  ServicesConfig() = default;

  // `file` names the text in errors. Null with `error` set when the text is not JSON, not an
  // object, names a service no stand-in knows, or has a field of the wrong type.
  static std::optional<ServicesConfig> Parse(std::string_view text, std::string file,
                                             ConfigError& error);
  // Reads and parses a file; a missing or unreadable file is an error too.
  static std::optional<ServicesConfig> Load(const std::filesystem::path& file, ConfigError& error);

  const std::string& file() const { return file_; }
  // The section's object, or null when the file has none.
  const engine::Json* Section(std::string_view name) const;

  // The section read by its stand-in's reader (the one it registered).
  template <class Settings>
  Settings Read(std::string_view name, Settings (*read)(ConfigReader&)) const {
    ConfigReader reader(Section(name), std::string(name));
    Settings settings = read(reader);
    reader.Finish();
    if (!reader.ok()) {
      engine::Log::Error("Services: " + file_ + ": " + reader.field() + ": " + reader.message() +
                         "; using the defaults of '" + std::string(name) + "'");
      ConfigReader defaults(nullptr, std::string(name));
      return read(defaults);
    }
    return settings;
  }

 private:
  std::string file_ = "(built-in defaults)";
  engine::Json doc_ = engine::Json::object();
};

}  // namespace sdk
