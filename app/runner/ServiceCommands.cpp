/*
 * Lets a script inspect and steer connectivity, push messaging and analytics. Each handler checks
 * its words first, then works on the objects held by the world or on the game's own `Main`
 * instances, and returns JSON. On bad input it sets the error text and returns an empty value. The
 * `net` switches answer with the same snapshot as plain `net`, so a script sees the state right
 * after its change.
 */
#include "app/runner/ServiceCommands.h"

#include <algorithm>

#include "app/automation/Numbers.h"
#include "engine/device/Device.h"
#include "game/services/ConnectionDetector.h"
#include "game/services/FirebaseManager.h"
#include "sdk/core/Services.h"
#include "sdk/firebase/Firebase.h"
#include "sdk/network/Internet.h"

namespace app {
namespace {

using TorvaskAssets::Firebase::FirebaseManager;
using TorvaskAssets::Networking::ConnectionDetector;

const char* ReachabilityName(engine::NetworkReachability r) {
  switch (r) {
    case engine::NetworkReachability::NotReachable:
      return "NotReachable";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value outside the enum, which is reported as offline.
  return "NotReachable";
}

const char* ViewName(sdk::network::InternetView view) {
  switch (view) {
    case sdk::network::InternetView::Host:
      return "host";
    case sdk::network::InternetView::Yes:
      return "yes";
    case sdk::network::InternetView::No:
      return "no";
  }
  return "host";
}

// Puts the layers side by side: the game's detector, the device's reachability and the simulated
// internet. They can disagree, because each switch of `net` sets just one of them. Without a
// detector `Available` is null, not false; without a device the reachability fields read as
// offline.
engine::Json NetState(engine::World& world) {
  const ConnectionDetector* detector = ConnectionDetector::Main;
  const auto* device = world.Get<engine::Device>();
  return {
      {"Available", detector ? engine::Json(detector->Available()) : engine::Json()},
      {"InternetReachable", device && device->InternetReachable()},
      {"reachability", device ? ReachabilityName(device->InternetReachability()) : "NotReachable"},
      {"internet", ViewName(sdk::network::Internet::Of(world).view())},
      {"probes", detector ? detector->probes() : 0}};
}

// "yes" or "no"; anything else sets `error`.
std::optional<bool> YesNo(const std::string& word, const std::string& what, std::string& error) {
  if (word == "yes") return true;
  if (word == "no") return false;
  error = what + " takes yes or no, not '" + word + "'";
  return std::nullopt;
}

engine::Json Net(engine::World& world, const Automation::Call& c, std::string& err) {
  if (c.args.empty()) return NetState(world);
  if (c.args.size() != 2) {
    // The comma operator assigns the error first and then yields the empty value that is returned.
    return err = "net takes nothing, 'reachable yes|no' or 'internet yes|no'", engine::Json();
  }
  const std::string& what = c.args[0];
  if (what == "reachable") {
    auto* device = world.Get<engine::Device>();
    if (!device) return err = "this run has no device", engine::Json();
    auto on = YesNo(c.args[1], "net reachable", err);
    // YesNo has already written the error, so an empty answer is enough.
    if (!on) return {};
    // "yes" means a local network; the carrier data state cannot be chosen with this command.
    device->OverrideReachability(*on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                     : engine::NetworkReachability::NotReachable);
    return NetState(world);
  }
  if (what == "internet") {
    auto on = YesNo(c.args[1], "net internet", err);
    if (!on) return {};
    // Only Yes and No can be set here, so once switched, the view does not go back to Host through
    // this command.
    sdk::network::Internet::Of(world).SetView(*on ? sdk::network::InternetView::Yes
                                                  : sdk::network::InternetView::No);
    return NetState(world);
  }
  return err = "net: unknown switch '" + what + "' (reachable or internet)", engine::Json();
}

engine::Json Messaging(engine::World& world, const Automation::Call& c, std::string& err) {
  // Checking the first word here lets the branch below treat whatever is not "token" as "message".
  if (c.args.size() != 2 || (c.args[0] != "token" && c.args[0] != "message")) {
    return err = "messaging takes 'token VALUE' or 'message SENDER'", engine::Json();
  }
  auto& messaging = sdk::firebase::Firebase::Of(world).messaging();
  if (c.args[0] == "token") {
    messaging.PushToken(c.args[1]);
  } else {
    messaging.PushMessage(sdk::firebase::Message{c.args[1], "automation", {}});
  }
  return {{"ok", "messaging"}, {"sent", c.args[0]}};
}

// Lists the last `count` logged events and the last `count` still queued, 10 of each unless the
// script says otherwise. A count of 0 gives empty lists but still reports the size of the queue.
engine::Json Analytics(engine::World& world, const Automation::Call& c, std::string& err) {
  std::int64_t count = 10;
  if (c.args.size() > 1) return err = "analytics takes an optional count", engine::Json();
  if (c.args.size() == 1) {
    std::string why;
    auto n = ReadWhole(c.args[0], 0, 10000, why);
    if (!n) return err = "analytics: the count " + why, engine::Json();
    count = *n;
  }
  engine::Json sent = engine::Json::array();
  const auto events = sdk::Services::Of(world).journal("analytics").Entries("logEvent");
  // With 25 events and a count of 10 this starts at index 15. With 4 events it must start at the
  // beginning, as stepping back 10 from the end would leave the range.
  const auto from = events.size() > static_cast<std::size_t>(count)
                        ? events.end() - static_cast<std::ptrdiff_t>(count)
                        : events.begin();
  for (auto it = from; it != events.end(); ++it) {
    sent.push_back({{"name", (*it)["name"]}, {"sent", (*it)["sent"]}});
  }
  const FirebaseManager* sink = FirebaseManager::Main;
  // Null rather than false or an empty list shows that there is no manager to ask; `queuedCount`
  // is absent then.
  if (!sink) return {{"events", sent}, {"initialized", nullptr}, {"queued", nullptr}};
  std::vector<std::string> queued = sink->OfflineEvents();
  // Taken before the trim, so that `queuedCount` gives the whole backlog: 12 queued with a count
  // of 10 drops the first two from the list but still reports 12.
  const std::size_t waiting = queued.size();
  if (waiting > static_cast<std::size_t>(count)) {
    queued.erase(queued.begin(), queued.end() - static_cast<std::ptrdiff_t>(count));
  }
  return {{"events", sent},
          {"initialized", sink->Initialized()},
          {"queued", queued},
          {"queuedCount", waiting}};
}

}  // namespace

// The handlers keep a reference to `world`, so it must outlive any use of these commands.
void AddServiceCommands(Automation& automation, engine::World& world) {
  automation.Register(
      "net", "net [reachable yes|no | internet yes|no]",
      [&world](const Automation::Call& c, std::string& err) { return Net(world, c, err); });
  automation.Register(
      "messaging", "messaging token VALUE | message SENDER",
      [&world](const Automation::Call& c, std::string& err) { return Messaging(world, c, err); });
  automation.Register(
      "analytics", "analytics [N]",
      [&world](const Automation::Call& c, std::string& err) { return Analytics(world, c, err); });
}

}  // namespace app
