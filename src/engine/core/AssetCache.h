#pragma once
// An engine's loaded assets (Engine::assets()): sprites, sounds, materials, fonts, animation clips and
// animator controllers, each kept under a key (the resolved file, usually) from its first load until the
// engine ends. The loaders (Sprite::LoadAsset, AudioClip::LoadAsset, ...) go through it; everyone else
// holds plain pointers to what it keeps, which stay valid as long as the engine.
//
// Thread-safe; a loader may load other assets while it builds its own (a controller loads its clips).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hoist {

class AssetCache {
public:
  AssetCache() = default;
  AssetCache(const AssetCache&) = delete;
  AssetCache& operator=(const AssetCache&) = delete;

  // The asset of kind T kept under `key`. The first ask builds it with `make()` (a std::unique_ptr<T>);
  // a null result is kept too when `keepFailure` (the file stays unread: one log line, not one per ask),
  // else the next ask tries again.
  template <class T, class Make> T* GetOrMake(std::string_view key, Make&& make, bool keepFailure = false) {
    std::lock_guard lock(mutex_);
    auto& byKey = ShelfFor<T>().byKey;
    if (auto it = byKey.find(key); it != byKey.end()) return it->second.get();
    std::unique_ptr<T> asset = make();
    T* raw = asset.get();
    if (raw || keepFailure) byKey.insert_or_assign(std::string(key), std::move(asset));
    return raw;
  }

  // Keeps an asset that has no key (a controller written inline in a scene) until the engine ends.
  template <class T> T* Keep(std::unique_ptr<T> asset) {
    std::lock_guard lock(mutex_);
    T* raw = asset.get();
    ShelfFor<T>().unnamed.push_back(std::move(asset));
    return raw;
  }

  // Number of kept assets of kind T, failures included (tests).
  template <class T> size_t Count() {
    std::lock_guard lock(mutex_);
    const Shelf<T>& shelf = ShelfFor<T>();
    return shelf.byKey.size() + shelf.unnamed.size();
  }

private:
  struct AnyShelf {
    virtual ~AnyShelf() = default;
  };
  template <class T> struct Shelf final : AnyShelf {
    std::map<std::string, std::unique_ptr<T>, std::less<>> byKey;
    std::vector<std::unique_ptr<T>> unnamed;
  };
  template <class T> Shelf<T>& ShelfFor() {
    std::unique_ptr<AnyShelf>& slot = shelves_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<Shelf<T>>();
    return static_cast<Shelf<T>&>(*slot);
  }

  std::recursive_mutex mutex_;
  std::unordered_map<std::type_index, std::unique_ptr<AnyShelf>> shelves_;
};

}  // namespace hoist
