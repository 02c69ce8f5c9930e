#pragma once
// Builds navigation tiles on a worker thread of its own from a snapshot of the geometry, so that
// a change during play costs the main thread only the snapshot and the swap. One job at a time;
// the main thread submits it and later takes (waiting if need be) the finished tiles.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

struct NavTileJob {
  NavGeometry geometry;  // a copy: the worker never reads the world
  NavBuildSettings settings;
  NavTileGrid grid;
  std::vector<NavTileCoord> tiles;
};

class NavTileBuilder {
 public:
  NavTileBuilder() = default;
  ~NavTileBuilder();
  NavTileBuilder(const NavTileBuilder&) = delete;
  NavTileBuilder& operator=(const NavTileBuilder&) = delete;

  // Starts the worker thread ahead of the first job (so that a job during play does not pay for
  // it); Submit starts it too when needed.
  void Start();
  // Starts building `job`; false (and nothing started) while another job is not yet taken.
  bool Submit(NavTileJob job);
  // A job was submitted and its tiles not yet taken.
  bool busy() const { return busy_; }
  // Blocks until the submitted job is built (returns at once when there is none).
  void Wait();
  // Waits for the submitted job and hands over its tiles; empty when there was no job.
  std::vector<NavBuiltTile> Take();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a job or the stop
  std::condition_variable done_;  // the main thread: a result
  std::optional<NavTileJob> job_;
  std::optional<std::vector<NavBuiltTile>> result_;
  bool stopping_ = false;
  bool busy_ = false;  // main thread only
  std::thread thread_;
};

}  // namespace engine
