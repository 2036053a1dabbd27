#pragma once
// Carries one integer on a scene object: the data index of a row in a scrolling list.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class MiniDataPack : public Component {
  HOIST_COMPONENT(MiniDataPack)
public:
  int32_t value = 0;
  template <class V> void Reflect(V& v) { v("value", value); }
};
