/*
 * Runs one tile job at a time on a worker thread. Submit puts the job in job_ and wakes Run, which
 * builds it and leaves the tiles in result_ for Take. The mutex guards job_, result_ and
 * stopping_, while busy_ spans Submit to Take and belongs to the submitting thread.
 */
#include "engine/nav/NavTileBuilder.h"

#include <utility>

#include "engine/core/WorkerThread.h"

namespace engine {

NavTileBuilder::~NavTileBuilder() {
  {
    // Set under the lock, or the worker could test it, miss the wake and sleep on while join
    // waits.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void NavTileBuilder::Start() {
  if (!thread_.joinable()) thread_ = StartWorkerThread([this] { Run(); });
}

bool NavTileBuilder::Submit(NavTileJob job) {
  if (busy_) return false;
  busy_ = true;
  {
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
  }
  if (!thread_.joinable()) {
    Start();  // it finds the job waiting
  } else {
    wake_.notify_one();
  }
  return true;
}

void NavTileBuilder::Wait() {
  if (!busy_) return;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return result_.has_value(); });
}

std::vector<NavBuiltTile> NavTileBuilder::Take() {
  if (!busy_) return {};
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return result_.has_value(); });
  std::vector<NavBuiltTile> tiles = std::move(*result_);
  result_.reset();
  busy_ = false;
  return tiles;
}

void NavTileBuilder::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || job_.has_value(); });
    if (stopping_) return;
    NavTileJob job = std::move(*job_);
    job_.reset();
    // The build runs unlocked, so the destructor can set stopping_ meanwhile; join still waits for
    // the build to end.
    lock.unlock();
    std::vector<NavBuiltTile> tiles(job.tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      NavBuiltTile& t = tiles[i];
      t.coord = job.tiles[i];
      t.ok =
          BuildNavTile(job.geometry, job.settings, job.grid, t.coord.x, t.coord.z, t.data, t.error);
    }
    lock.lock();
    result_ = std::move(tiles);
    done_.notify_one();
  }
}

}  // namespace engine
