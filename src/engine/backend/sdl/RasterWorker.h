#pragma once
// A background thread for the texture cache's slow work: rasterising SVGs that the screen does not need yet.
// It only makes SDL surfaces (CPU memory); textures are made from them on the render thread, which owns the
// GL context.
//
// Jobs run in the order they were queued. Finished surfaces wait until the render thread takes them.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hoist::backend {

// The bytes of a picture shared with the worker (sprites may outlive or predate the job; the copy is small).
using PictureBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Decodes `bytes` (SVG at w x h, or PNG at its own size when w is 0) into an RGBA32 surface through
// DecodeSprite (each kind by its own loader, the pixel cap checked first); nullptr when the picture does not
// decode, with the reason in `error` when given. Safe on any thread.
SDL_Surface* RasterisePicture(const std::vector<uint8_t>& bytes, bool svg, int w, int h, std::string* error = nullptr);

class RasterWorker {
public:
  RasterWorker();
  // Drops the rasterising still queued, joins the thread.
  ~RasterWorker();
  RasterWorker(const RasterWorker&) = delete;
  RasterWorker& operator=(const RasterWorker&) = delete;

  struct Done {
    uint64_t key = 0;
    SDL_Surface* surface = nullptr;  // nullptr: the picture did not decode; the taker frees the surface
  };

  // Rasterise and hand back under `key`.
  void Rasterise(uint64_t key, PictureBytes bytes, bool svg, int w, int h);

  // Asks the thread to hand the free memory of the process's allocator back to the system (after a burst of
  // rasters: their surfaces were made on this thread and freed on another, and glibc's allocator keeps such
  // memory in the worker's own arena). Queued like a raster; nothing is handed back. No-op elsewhere.
  void GiveBackFreeMemory();

  // Finished rasters, without waiting.
  void TakeFinished(std::vector<Done>& out);
  // Waits for the raster of `key` if it is queued or running; false when it is not the worker's.
  bool WaitFor(uint64_t key, Done& out);
  size_t pending() const;

private:
  struct Job {
    uint64_t key = 0;
    PictureBytes bytes;
    bool svg = true;
    int w = 0, h = 0;
    bool trim = false;  // not a raster: GiveBackFreeMemory
  };
  void Run();
  void RunQueuedHere();  // without threads: the queued jobs, now

  mutable std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Job> jobs_;
  std::vector<Done> done_;
  uint64_t running_ = 0;  // key of the raster in progress (0: none)
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace hoist::backend
