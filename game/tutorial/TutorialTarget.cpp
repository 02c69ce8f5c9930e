/*
 * Turns a target into its text name: the kind picks the word, and the index is appended for the
 * facility arrays alone.
 */
#include "game/tutorial/TutorialTarget.h"

namespace tutorial {

std::string TargetName(const Target& target) {
  // Tree with index 2 becomes "trees[2]". The single objects skip this helper, so their index
  // never shows.
  auto indexed = [&](const char* array) {
    return std::string(array) + "[" + std::to_string(target.index) + "]";
  };
  switch (target.kind) {
    case TargetKind::CounterTable:
      return "counterTable";
    case TargetKind::Tree:
      return indexed("trees");
    case TargetKind::AppleStall:
      return indexed("appleStalls");
    case TargetKind::JuiceStall:
      return indexed("juiceStalls");
    case TargetKind::JamStall:
      return indexed("jamStalls");
    case TargetKind::JuiceFactory:
      return indexed("juiceFactories");
    case TargetKind::JamFactory:
      return indexed("jamFactories");
    case TargetKind::Cashier:
      return "cashier";
    case TargetKind::Podium:
      return "podium";
    case TargetKind::WorkerUpgrades:
      return "workerUpgrades";
    case TargetKind::PlayerUpgrades:
      return "playerUpgrades";
    case TargetKind::FirstCustomer:
      return "firstCustomer";
    case TargetKind::SuperWorker:
      return "superWorker";
    case TargetKind::Player:
      return "player";
  }
  // Reached when the kind holds a value outside the enumerators, such as a cast integer; the
  // switch has no default.
  return "unknown";
}

}  // namespace tutorial
