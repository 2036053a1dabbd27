/*
 * Maps sorting layer names to draw positions in one process-wide list. An index holds only until
 * SetLayers replaces that list, so look it up again by name afterwards.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <mutex>

#include "engine/render/MediaLog.h"

namespace {
std::mutex gLayersMutex;
std::vector<std::string>& List() {
  static std::vector<std::string> list{"Background", "Default", "Foreground", "UI"};
  return list;
}
}  // namespace

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  auto& list = List();
  if (name.empty()) name = "Default";
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == name) return static_cast<int>(i);
  }
  std::lock_guard lock(gLayersMutex);
  hoist::media::LogErrorOnce(std::string("layer:") + std::string(name),
                             "sorting layer \"" + std::string(name) + "\" is not in the layer list: drawn in front");
  // Once appended, the name is found by the loop next time; with the four starting layers, the
  // first unknown name gets index 4.
  list.emplace_back(name);
  return static_cast<int>(list.size()) - 1;
}

const std::vector<std::string>& SortingLayer::layers() { return List(); }

void SortingLayer::SetLayers(std::vector<std::string> names) {
  // An empty list becomes just "Default".
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  List() = std::move(names);
}

HOIST_REGISTER_COMPONENT(SortingLayers)
