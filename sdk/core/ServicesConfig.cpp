/*
 * Turns the text of a services file into a checked ServicesConfig. Load guards the file access and
 * hands the text to Parse, which runs each section through the reader registered for its name. The
 * first problem ends the parse and is described in the caller's ConfigError.
 */
#include "sdk/core/ServicesConfig.h"

#include <fstream>
#include <iterator>

#include "sdk/core/ConfigSections.h"

namespace sdk {
namespace {

// "line 3, column 14" of a byte offset (1-based, as editors count).
std::string Position(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string KnownSections() {
  std::string list;
  for (const auto& n : ConfigSections::Names()) {
    list += (list.empty() ? "" : ", ") + n;
  }
  return list.empty() ? "none" : list;
}

}  // namespace

std::optional<ServicesConfig> ServicesConfig::Parse(std::string_view text, std::string file,
                                                    ConfigError& error) {
  // Filled in before `file` is moved from below, so each failure already names the file.
  error = ConfigError{file, "", ""};
  if (text.size() > kMaxFileBytes) {
    error.message = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  engine::Json doc;
  try {
    doc = engine::Json::parse(text);
  } catch (const engine::Json::parse_error& e) {
    error.field = Position(text, e.byte);
    std::string what = e.what();
    // nlohmann prefixes its own position; ours is in `field`.
    if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
    error.message = "not JSON: " + what;
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error.message = "expected an object of services, got " + std::string(doc.type_name());
    return std::nullopt;
  }
  for (const auto& [name, section] : doc.items()) {
    SectionCheck check = ConfigSections::Find(name);
    if (!check) {
      error.field = name;
      error.message = "unknown service (known: " + KnownSections() + ")";
      return std::nullopt;
    }
    ConfigReader reader(&section, name);
    // This pass keeps nothing but the reader's verdict; Read goes through the section again when
    // its settings are wanted.
    check(reader);
    reader.Finish();
    if (!reader.ok()) {
      error.field = reader.field();
      error.message = reader.message();
      return std::nullopt;
    }
  }
  // Built only once all sections have passed, so a caller never receives a partly checked
  // document.
  ServicesConfig config;
  config.file_ = std::move(file);
  config.doc_ = std::move(doc);
  return config;
}

std::optional<ServicesConfig> ServicesConfig::Load(const std::filesystem::path& file,
                                                   ConfigError& error) {
  error = ConfigError{file.string(), "", ""};
  std::error_code ec;
  // The error_code overloads turn a file system failure into a message instead of an exception.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error.message = std::filesystem::exists(file, ec) ? "not a regular file" : "no such file";
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(file, ec);
  // Refuses a large file before it is loaded: 1048576 bytes pass, 1048577 do not. When the size
  // cannot be had, Parse still checks the text.
  if (!ec && size > kMaxFileBytes) {
    error.message = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error.message = "cannot be read";
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error.message = "cannot be read";
    return std::nullopt;
  }
  return Parse(text, file.string(), error);
}

const engine::Json* ServicesConfig::Section(std::string_view name) const {
  // The returned pointer leads into doc_, so it is valid only while this config lives and is not
  // assigned to.
  auto it = doc_.find(std::string(name));
  return it == doc_.end() ? nullptr : &*it;
}

}  // namespace sdk
