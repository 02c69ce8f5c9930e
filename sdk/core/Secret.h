#pragma once
// Secrets of a real account (app keys, tokens) as logs and records may show them: the first
// four characters and the length, never the whole value.
#include <string>
#include <string_view>

namespace sdk {

// "a1b2...(32 characters)"; short values show no characters at all: "(6 characters)".
std::string Masked(std::string_view secret);

}  // namespace sdk
