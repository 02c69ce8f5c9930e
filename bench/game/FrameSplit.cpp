/*
 * Collects slot times frame by frame and boils them down to a printed table. Record appends one
 * figure per slot, Rows turns the lists into sorted and folded rows, and Print adds the shares and
 * the sum. The lists share one frame index: names_[i] belongs to ns_[i], and position f in each
 * list is the same frame as cpuNs_[f]. This holds as long as the timer only appends slots and
 * never removes or reorders them.
 */
#include "bench/game/FrameSplit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string_view>

namespace townbench {
namespace {

// Takes the value at rank ceil(p * n), counted from 1, with no interpolation: five frames at p =
// 0.5 give rank 3, the third smallest. The rank is kept within 1 to n. The list is passed by value
// because sorting the original would break its frame order.
double PercentileUs(std::vector<std::int64_t> ns, double p) {
  if (ns.empty()) return 0;
  std::sort(ns.begin(), ns.end());
  const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(ns.size())));
  return 1e-3 * static_cast<double>(ns[std::min(std::max<std::size_t>(at, 1), ns.size()) - 1]);
}

// What each slot stands for in the game's terms.
const char* Meaning(std::string_view name) {
  struct Known {
    std::string_view prefix;
    const char* meaning;
  };
  static constexpr Known kKnown[] = {
      {"PhysicsWorld.PreUpdate/pairs", "physics: colliders placed, broadphase, pairs"},
      {"PhysicsWorld.PreUpdate/events", "triggers: Enter/Stay/Exit, game callbacks included"},
      {"PhysicsWorld", "physics and triggers"},
      {"NavSystem", "navigation: crowd, paths, agents"},
      {"Tweens", "tweens"},
      {"Routines", "routines (game coroutines)"},
      {"EndOfFrameRoutines", "routines waiting for the frame's end"},
      {"Update", "components: Update"},
      {"LateUpdate", "components: LateUpdate"},
      {"Start", "components: Start"},
      {"Invoke", "delayed calls"},
      {"Destroy", "destruction at the frame's end"},
      {"MainThreadQueue", "results handed to the main thread"},
      {"Prefs", "store: the frame's commit"},
  };
  // The first match wins, so the longer physics prefixes must stay above the plain one. "Update"
  // does not catch "LateUpdate", since only the start of the name is compared.
  for (const Known& k : kKnown) {
    if (name.substr(0, k.prefix.size()) == k.prefix) return k.meaning;
  }
  return "";
}

}  // namespace

void FrameSplit::Record(const engine::FrameTimer& timer, std::int64_t cpuNs) {
  cpuNs_.push_back(cpuNs);
  const auto& slots = timer.slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // New slots appear at the end, so an index equal to the size means one not seen before.
    // frames_ still counts only the earlier frames here: a slot first seen in the fourth frame
    // gets three zeros and then its own figure.
    if (i == names_.size()) {
      names_.push_back(slots[i].name);
      ns_.emplace_back(frames_, 0);  // slots made later were not running before
      // Room for 40,000 frames, about 320 KB per slot, keeps the lists from growing during shorter
      // runs.
      ns_.back().reserve(40000);
    }
    ns_[i].push_back(slots[i].frameNs);
  }
  ++frames_;
}

std::vector<FrameSplit::Row> FrameSplit::Rows() const {
  // The slowest frame by CPU time: a frame the machine held up is slow by the wall clock only.
  const auto slowestFrame =
      static_cast<std::size_t>(std::max_element(cpuNs_.begin(), cpuNs_.end()) - cpuNs_.begin());
  std::vector<Row> rows;
  std::map<std::string, double> means;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const auto& ns = ns_[i];
    if (ns.empty()) continue;
    const std::int64_t most = *std::max_element(ns.begin(), ns.end());
    const double sum = static_cast<double>(std::accumulate(ns.begin(), ns.end(), std::int64_t{0}));
    // The mean is taken over all timed frames, idle ones included: 10 us in one frame out of ten
    // gives 1 us, while p50 is 0.
    rows.push_back({names_[i], PercentileUs(ns, 0.5), PercentileUs(ns, 0.99),
                    1e-3 * static_cast<double>(most), 1e-3 * sum / static_cast<double>(frames_),
                    1e-3 * static_cast<double>(ns[slowestFrame])});
    means[names_[i]] = rows.back().mean;
  }
  // Heaviest slot first, each slot's parts right under it.
  auto parent = [](const std::string& name) { return name.substr(0, name.find('/')); };
  // Groups are ordered by the mean of the slot before the slash, so a heavy part cannot lift its
  // group. With PhysicsWorld.PreUpdate at 9 and Tweens at 5, a /pairs part of 6 still comes before
  // Tweens.
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    const std::string pa = parent(a.name), pb = parent(b.name);
    if (pa != pb) return means[pa] > means[pb];
    if ((pa == a.name) != (pb == b.name)) return pa == a.name;  // the slot before its parts
    return a.mean > b.mean;
  });
  // The slots that barely run, in one row.
  Row rest{"", 0, 0, 0, 0, 0};
  int folded = 0;
  std::erase_if(rows, [&](const Row& r) {
    // A small part stays visible when its slot is heavy; a row is folded only if both means are
    // below 0.1.
    if (r.mean >= 0.1 || means[parent(r.name)] >= 0.1) return false;
    rest.max = std::max(rest.max, r.max);
    rest.mean += r.mean;
    rest.slowest += r.slowest;
    ++folded;
    return true;
  });
  if (folded > 0) {
    rest.name = std::to_string(folded) + " other slots";
    // Percentiles of separate slots cannot be added up, so -1 marks them as absent and Print
    // leaves those cells blank.
    rest.p50 = rest.p99 = -1;
    rows.push_back(rest);
  }
  return rows;
}

void FrameSplit::Print(std::FILE* out) const {
  const std::vector<Row> rows = Rows();
  double total = 0, slowest = 0;
  for (const Row& r : rows) {
    // A part's time is already inside its slot's, so adding it would count it twice.
    if (r.name.find('/') != std::string::npos) continue;
    total += r.mean;
    slowest += r.slowest;
  }
  std::fprintf(out, "  %-28s %8s %8s %8s %8s %6s %8s  %s\n", "slot (us per frame)", "p50", "p99",
               "max", "mean", "share", "slowest", "what it is");
  for (const Row& r : rows) {
    const bool part = r.name.find('/') != std::string::npos;
    const std::string label = part ? "  " + r.name.substr(r.name.find('/')) : r.name;
    if (r.p50 < 0) {
      std::fprintf(out, "  %-28s %8s %8s %8.1f %8.2f %5.1f%% %8.1f  %s\n", label.c_str(), "", "",
                   r.max, r.mean, total > 0 ? 100.0 * r.mean / total : 0.0, r.slowest,
                   "hooks barely used, each mostly the timer's clock reads");
      continue;
    }
    std::fprintf(out, "  %-28s %8.2f %8.2f %8.1f %8.2f %5.1f%% %8.1f  %s\n", label.c_str(), r.p50,
                 r.p99, r.max, r.mean, total > 0 ? 100.0 * r.mean / total : 0.0, r.slowest,
                 Meaning(r.name));
  }
  const double slowestCpuUs =
      cpuNs_.empty() ? 0
                     : 1e-3 * static_cast<double>(*std::max_element(cpuNs_.begin(), cpuNs_.end()));
  std::fprintf(out,
               "  %-28s %8s %8s %8s %8.2f %6s %8.1f  (%zu timed frames; slowest: the one that "
               "took the most CPU time, %.1f us)\n",
               "sum of slots", "", "", "", total, "", slowest, frames_, slowestCpuUs);
}

}  // namespace townbench
