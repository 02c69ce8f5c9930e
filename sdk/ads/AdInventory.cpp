/*
 * Keeps one lister per network and calls them all afresh for each report.
 */
#include "sdk/ads/AdInventory.h"

namespace sdk::ads {

Subscription AdInventory::Register(const std::string& network, Lister lister) {
  (*listers_)[network] = std::move(lister);
  // Held weakly so that a Subscription outliving the inventory ends without touching a destroyed
  // map.
  std::weak_ptr<std::map<std::string, Lister>> weak = listers_;
  return Subscription([weak, network] {
    if (auto listers = weak.lock()) listers->erase(network);
  });
}

Record AdInventory::Report() const {
  Record report = Record::object();
  for (const auto& [network, lister] : *listers_) {
    report[network] = lister();
  }
  return report;
}

}  // namespace sdk::ads
