#include "engine/backend/sdl/RasterWorker.h"

#include <SDL_image.h>
#include <unistd.h>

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

SDL_Surface* ReadCachedRaster(const std::filesystem::path& file, int w, int h) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
  // Our own PNGs, but read as any picture is: by the PNG loader only, the pixel cap checked first.
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
  if (!in) return nullptr;
  const Sint64 size = SDL_RWsize(in);
  std::vector<uint8_t> bytes(size > 0 && size < (Sint64(1) << 30) ? static_cast<size_t>(size) : 0);
  const bool read = !bytes.empty() && SDL_RWread(in, bytes.data(), 1, bytes.size()) == bytes.size();
  SDL_RWclose(in);
  if (!read) return nullptr;
  std::string why;
  SDL_Surface* surf = DecodeSprite(bytes.data(), bytes.size(), ImageKind::Png, 0, 0, why);
  if (!surf) return nullptr;
  // The rasteriser rounds a pixel up now and then (216 x 108 asked, 217 x 109 made): the file holds what it made.
  if (std::abs(surf->w - w) > 2 || std::abs(surf->h - h) > 2) {
    SDL_FreeSurface(surf);
    return nullptr;
  }
  if (surf->format->format == SDL_PIXELFORMAT_RGBA32) return surf;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surf);
  return rgba;
}

bool WriteCachedRaster(SDL_Surface* surface, const std::filesystem::path& file) {
  static std::atomic<unsigned> serial{0};
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A name of its own per write: two games sharing the data folder never write into one temporary file.
  std::filesystem::path tmp = file;
  tmp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  if (IMG_SavePNG(surface, tmp.c_str()) != 0) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

RasterWorker::RasterWorker() {
  if (!kInline) thread_ = std::thread([this] { Run(); });
}

RasterWorker::~RasterWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Rasters nobody will draw are dropped; writes finish, so the next start finds them.
    std::erase_if(jobs_, [](const Job& j) { return j.toSave == nullptr; });
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  for (Done& d : done_)
    if (d.surface) SDL_FreeSurface(d.surface);
}

void RasterWorker::Rasterise(uint64_t key, PictureBytes bytes, bool svg, int w, int h, std::filesystem::path cacheFile) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Job j;
    j.key = key;
    j.bytes = std::move(bytes);
    j.svg = svg;
    j.w = w;
    j.h = h;
    j.file = std::move(cacheFile);
    jobs_.push_back(std::move(j));
  }
  wake_.notify_one();
  if (kInline) RunQueuedHere();
}

void RasterWorker::Save(SDL_Surface* surface, std::filesystem::path file) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Job j;
    j.toSave = surface;
    j.file = std::move(file);
    jobs_.push_back(std::move(j));
  }
  wake_.notify_one();
  if (kInline) RunQueuedHere();
}

void RasterWorker::TakeFinished(std::vector<Done>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Done& d : done_) out.push_back(d);
  done_.clear();
}

bool RasterWorker::WaitFor(uint64_t key, Done& out) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto finishedAt = [&]() {
    return std::find_if(done_.begin(), done_.end(), [&](const Done& d) { return d.key == key; });
  };
  auto queued = [&]() {
    return running_ == key || std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return !j.toSave && j.key == key; });
  };
  if (finishedAt() == done_.end()) {
    if (!queued()) return false;
    // Nothing else can jump the queue while the render thread waits: move this one to the front.
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return !j.toSave && j.key == key; });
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
    if (jobs_.empty()) return;  // stopping, nothing left to write
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = job.toSave ? 0 : job.key;
    lock.unlock();
    Done d;
    if (job.toSave) {
      WriteCachedRaster(job.toSave, job.file);
      SDL_FreeSurface(job.toSave);
    } else {
      d.key = job.key;
      d.surface = job.svg ? ReadCachedRaster(job.file, job.w, job.h) : nullptr;
      if (!d.surface) {
        d.surface = RasterisePicture(*job.bytes, job.svg, job.w, job.h);
        d.rasterised = d.surface != nullptr;
      }
    }
    // A new raster goes to the disk cache after it is handed over, so the render thread never waits on the write.
    SDL_Surface* forDisk = d.rasterised && !job.file.empty() ? SDL_DuplicateSurface(d.surface) : nullptr;
    lock.lock();
    if (!job.toSave) {
      done_.push_back(d);
      running_ = 0;
      finished_.notify_all();
    }
    if (forDisk) {
      lock.unlock();
      WriteCachedRaster(forDisk, job.file);
      SDL_FreeSurface(forDisk);
      lock.lock();
    }
  }
}

}  // namespace hoist::backend
