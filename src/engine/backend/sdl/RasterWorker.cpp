/*
 * Decodes pictures into RGBA surfaces on one background thread, or on the caller's where there are
 * no threads. Requests enter a queue, Run takes them from the front, and results wait in a
 * finished list until they are collected in bulk or by key. One mutex guards the queue, the
 * finished list and the key of the running job. That key is 0 when nothing is being rasterised, so
 * 0 cannot serve as a job's key.
 */
#include "engine/backend/sdl/RasterWorker.h"

#include <SDL_image.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/backend/sdl/SpriteDecode.h"

namespace hoist::backend {

// The browser build has no threads: there the worker does each job at once, on the caller's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kInline = true;
#else
constexpr bool kInline = false;
#endif

// The caller owns the returned surface. When decoding fails, the result is null and the reason
// goes to error if one was given.
SDL_Surface* RasterisePicture(const std::vector<uint8_t>& bytes, bool svg, int w, int h, std::string* error) {
  std::string why;
  SDL_Surface* surf = DecodeSprite(bytes.data(), bytes.size(), svg ? ImageKind::Svg : ImageKind::Png, w, h, why);
  if (!surf) {
    if (error) *error = why;
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surf);
  return rgba;
}

RasterWorker::RasterWorker() {
  if (!kInline) thread_ = std::thread([this] { Run(); });
}

RasterWorker::~RasterWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();  // rasters nobody will draw
    // Set under the lock so that the worker cannot test its wait condition, miss the change and
    // then sleep through the notification. The join lets a job already running finish, and its
    // surface is freed below with the uncollected ones.
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  for (Done& d : done_)
    if (d.surface) SDL_FreeSurface(d.surface);
}

void RasterWorker::Rasterise(uint64_t key, PictureBytes bytes, bool svg, int w, int h) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Job j;
    j.key = key;
    j.bytes = std::move(bytes);
    j.svg = svg;
    j.w = w;
    j.h = h;
    jobs_.push_back(std::move(j));
  }
  wake_.notify_one();
  if (kInline) RunQueuedHere();
}

// Queued as a job, the trim runs after the rasters already waiting and off the calling thread.
void RasterWorker::GiveBackFreeMemory() {
#if defined(__GLIBC__)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Job j;
    j.trim = true;
    jobs_.push_back(std::move(j));
  }
  wake_.notify_one();
  if (kInline) RunQueuedHere();
#endif
}

void RasterWorker::TakeFinished(std::vector<Done>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The surfaces now belong to the caller; clearing the list keeps the destructor from freeing
  // them.
  for (Done& d : done_) out.push_back(d);
  done_.clear();
}

// Returns false at once for a key that is neither finished, running nor queued, such as one
// already collected; waiting for it would never end. With A, B and C queued, waiting for C makes
// the order C, A, B, so at most the job in progress is ahead of it. The caller takes over the
// surface, which is null if decoding failed.
bool RasterWorker::WaitFor(uint64_t key, Done& out) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto finishedAt = [&]() {
    return std::find_if(done_.begin(), done_.end(), [&](const Done& d) { return d.key == key; });
  };
  auto queued = [&]() {
    return running_ == key || std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == key; });
  };
  if (finishedAt() == done_.end()) {
    if (!queued()) return false;
    // Nothing else can jump the queue while the render thread waits: move this one to the front.
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == key; });
    if (it != jobs_.end() && it != jobs_.begin()) {
      Job j = std::move(*it);
      jobs_.erase(it);
      jobs_.push_front(std::move(j));
    }
    finished_.wait(lock, [&]() { return finishedAt() != done_.end(); });
  }
  auto it = finishedAt();
  out = *it;
  done_.erase(it);
  return true;
}

size_t RasterWorker::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + (running_ ? 1 : 0);
}

void RasterWorker::RunQueuedHere() {
  // Run() returns once the queue is empty when stopping.
  stop_ = true;
  Run();
  stop_ = false;
}

void RasterWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [&]() { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (job.trim) {
      lock.unlock();
#if defined(__GLIBC__)
      malloc_trim(0);
#endif
      lock.lock();
      // Skips the finished list, since a trim has no result to hand over.
      continue;
    }
    // Set in the same locked stretch that took the job off the queue, so WaitFor and pending()
    // cannot find it in neither place.
    running_ = job.key;
    lock.unlock();
    Done d;
    d.key = job.key;
    // Runs unlocked so that callers can queue and collect meanwhile. A failed picture is still
    // listed as finished, with a null surface; otherwise WaitFor would hang on it.
    d.surface = RasterisePicture(*job.bytes, job.svg, job.w, job.h);
    lock.lock();
    done_.push_back(d);
    running_ = 0;
    finished_.notify_all();
  }
}

}  // namespace hoist::backend
