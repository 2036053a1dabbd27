/*
 * Collects file entries in the order they are added and hands them out by index. Each entry owns
 * its strings: Add takes them by value and moves them into the new pack, without looking for
 * duplicates.
 */
#pragma once
// Files found in a folder (name, full path, extension), for the score editor's file pickers.
#include <string>
#include <vector>

struct PathDataPack {
  std::string name;
  std::string path;
  std::string extension;

  PathDataPack() = default;
  PathDataPack(std::string name_, std::string path_, std::string extension_)
      : name(std::move(name_)), path(std::move(path_)), extension(std::move(extension_)) {}
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("path", path);
    v("extension", extension);
  }
};

struct PathDataGroup {
  std::vector<PathDataPack> pathDataPacks;

  int Count() const { return static_cast<int>(pathDataPacks.size()); }
  // An index outside the list gives nullptr. A later Add can invalidate the pointer.
  PathDataPack* operator[](int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &pathDataPacks[static_cast<size_t>(index)];
  }
  void Add(std::string name, std::string fullName, std::string extension) {
    pathDataPacks.emplace_back(std::move(name), std::move(fullName), std::move(extension));
  }
  template <class V> void Reflect(V& v) { v("pathDataPacks", pathDataPacks); }
};
