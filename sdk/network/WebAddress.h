#pragma once
// The web addresses the game may fetch: http or https, with a host, and nothing a shell or a
// terminal would read specially (no spaces or control characters).
#include <string>
#include <string_view>

namespace sdk::network {

// True for an acceptable address; otherwise false with the reason in `why`.
bool IsWebAddress(std::string_view url, std::string& why);
// The host part of an acceptable address ("www.google.com").
std::string HostOf(std::string_view url);

}  // namespace sdk::network
