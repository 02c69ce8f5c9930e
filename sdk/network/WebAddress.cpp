/*
 * Decides whether a text is an http or https address with a host, and cuts that host out. Both
 * public functions strip the scheme through AfterScheme, and the check calls HostOf to catch an
 * address that names no host.
 */
#include "sdk/network/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace sdk::network {
namespace {

std::string_view AfterScheme(std::string_view url) {
  auto lower = [](std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
  };
  if (lower(url, "https://")) return url.substr(8);
  if (lower(url, "http://")) return url.substr(7);
  return {};
}

}  // namespace

bool IsWebAddress(std::string_view url, std::string& why) {
  if (url.empty()) return why = "the address is empty", false;
  if (std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
      })) {
    return why = "the address has spaces or control characters", false;
  }
  std::string_view rest = AfterScheme(url);
  if (rest.data() == nullptr) {
    return why = "'" + std::string(url) + "' is not an http or https address", false;
  }
  if (HostOf(url).empty()) return why = "'" + std::string(url) + "' names no host", false;
  return true;
}

std::string HostOf(std::string_view url) {
  std::string_view rest = AfterScheme(url);
  if (rest.data() == nullptr) return {};
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  // A bracketed IPv6 host keeps its brackets, "[::1]:80" giving "[::1]"; with no ']' npos + 1
  // wraps to 0 and the host is empty.
  if (!rest.empty() && rest.front() == '[') return std::string(rest.substr(0, rest.find(']') + 1));
  return std::string(rest.substr(0, rest.find(':')));
}

}  // namespace sdk::network
