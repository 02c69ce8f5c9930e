#pragma once
// What the host system itself reports: physical memory and whether any network interface
// could carry internet traffic.
namespace engine {

// Physical memory in megabytes; 0 when the system does not say.
int SystemMemoryMb();

// True when a non-loopback interface is up and has an address (the platform-level flag; it
// does not prove that the internet answers).
bool AnyNetworkInterfaceUp();

}  // namespace engine
