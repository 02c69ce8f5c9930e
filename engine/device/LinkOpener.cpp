/*
 * Checks a link and hands it to the system's xdg-open. LinkOpener::Open first asks LinkRefusal for
 * a reason, and only an empty reason lets the link reach the launcher, which is a SpawnLauncher
 * unless the caller supplied another. SpawnLauncher remembers the process ids it started and
 * collects the finished ones at the start of its next launch.
 */
#include "engine/device/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Bytes of 0x80 and above count as ordinary, so UTF-8 text passes; the cast keeps them from
// comparing as negative where char is signed.
bool IsControl(char c) {
  auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// The link as it may appear in a log line: control characters shown as '?'.
std::string Printable(std::string_view url) {
  std::string out(url.substr(0, 200));
  std::replace_if(out.begin(), out.end(), IsControl, '?');
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace

std::string LinkRefusal(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return "only http and https links are opened";
  }
  if (std::any_of(url.begin(), url.end(), [](char c) { return IsControl(c) || c == ' '; })) {
    return "the link contains spaces or control characters";
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return "the link names no host";
  }
  return {};
}

// waitpid gives 0 for a child still running, which stays listed. A collected pid or an error (-1)
// is dropped, because the system may give a collected id to another process.
void SpawnLauncher::ReapFinished() {
  // Only our own children: another part of the program may be waiting for its own.
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SpawnLauncher::operator()(const std::vector<std::string>& argv) {
  ReapFinished();
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) {
    args.push_back(const_cast<char*>(a.c_str()));
  }
  // posix_spawnp reads up to a null pointer; the other entries point into argv's strings, which
  // outlive the call.
  args.push_back(nullptr);
  pid_t pid = 0;
  // The error code is the return value, not errno.
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    Log::Warning("Device: cannot start " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

LinkOpener::LinkOpener(LinkLauncher launcher)
    : launcher_(launcher ? std::move(launcher) : LinkLauncher(SpawnLauncher{})) {}

bool LinkOpener::Open(std::string_view url) {
  if (std::string why = LinkRefusal(url); !why.empty()) {
    Log::Warning("Device: refused to open link \"" + Printable(url) + "\": " + why);
    return false;
  }
  return launcher_({"xdg-open", std::string(url)});
}

}  // namespace engine
