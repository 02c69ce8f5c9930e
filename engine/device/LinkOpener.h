#pragma once
// Opening a web link in the system browser. Only http and https links are opened, and the
// browser is started directly with the link as one argument, never through a shell.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Starts a program from its argument vector (argv[0] is the program); true when it started.
using LinkLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// Why a link is refused, or empty when it may be opened.
std::string LinkRefusal(std::string_view url);

// Starts a program with posix_spawnp (no shell) and collects its own finished children without
// blocking, so none is left a zombie.
class SpawnLauncher {
 public:
  bool operator()(const std::vector<std::string>& argv);

 private:
  void ReapFinished();
  std::vector<int> children_;
};

class LinkOpener {
 public:
  explicit LinkOpener(LinkLauncher launcher = {});

  // Opens `url` when it is an http or https link; anything else is refused with a warning.
  bool Open(std::string_view url);

 private:
  LinkLauncher launcher_;
};

}  // namespace engine
