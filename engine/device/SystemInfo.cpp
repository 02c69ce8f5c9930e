/*
 * Asks the operating system for memory size and network state in two independent functions that
 * keep nothing between calls and turn a failed query into 0 or false.
 */
#include "engine/device/SystemInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

namespace engine {

int SystemMemoryMb() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying so that a 32-bit long cannot overflow: 4194304 pages of 4096 bytes,
  // shifted right by 20, give 16384.
  std::uint64_t mb = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) >> 20;
  return mb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                              : static_cast<int>(mb);
}

bool AnyNetworkInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i != nullptr && !up; i = i->ifa_next) {
    // An entry may lack an address; an interface is listed once per address, so a later entry of
    // it can still match.
    if (i->ifa_addr == nullptr) continue;
    int family = i->ifa_addr->sa_family;
    bool usable =
        (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
    up = usable && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace engine
