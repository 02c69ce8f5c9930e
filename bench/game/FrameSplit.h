#pragma once
// Where the town's frames go: each slot of the world's frame timer (a phase of the frame loop
// or a system's hook, with the parts systems time themselves) per timed frame, and the table of
// p50 / p99 / max / mean per slot the benchmark prints.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/FrameTimer.h"

namespace townbench {

class FrameSplit {
 public:
  // Takes the last frame's figure of every slot and the CPU time the frame took on its thread
  // (call after each timed frame).
  void Record(const engine::FrameTimer& timer, std::int64_t cpuNs);
  std::size_t frames() const { return frames_; }
  // The table, heaviest first, parts under their slot; slots below 0.1 us a frame on average
  // (hooks a system barely uses: mostly the timer's own clock reads) are summed into one row.
  void Print(std::FILE* out) const;

 private:
  struct Row {
    std::string name;
    double p50, p99, max, mean;  // us
    double slowest;              // us in the timed frame that took the most CPU time
  };
  std::vector<Row> Rows() const;

  std::vector<std::string> names_;
  std::vector<std::vector<std::int64_t>> ns_;  // by slot, by frame
  std::vector<std::int64_t> cpuNs_;            // by frame
  std::size_t frames_ = 0;
};

}  // namespace townbench
