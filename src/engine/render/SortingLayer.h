#pragma once
// Sorting layers of the world: named, drawn in list order (the first is at the back). Within a layer the
// sorting order decides (lower first), then the scene order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

struct SortingLayer {
  // Index of a layer name in draw order. A name not in the list is added at the front end the first time
  // it is seen (drawn over the others) and logged once.
  static int GetLayerValueFromName(std::string_view name);
  static const std::vector<std::string>& layers();
  // Replaces the list (a scene's SortingLayers component does this when it wakes up). "Default" is kept
  // in the list when missing, at the back.
  static void SetLayers(std::vector<std::string> names);
};

// The scene's list of sorting layers, back to front: {"type": "SortingLayers", "layers": ["Back", "Default", "Front"]}.
class SortingLayers : public Component {
  HOIST_COMPONENT(SortingLayers)
public:
  std::vector<std::string> layers;
  template <class V> void Reflect(V& v) { v("layers", layers); }
  void Awake() override { SortingLayer::SetLayers(layers); }
};
