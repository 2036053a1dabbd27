#pragma once
// Named target counters per round, for a mode that keeps per-round goals ("hit the good band twice").
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct StageValueData {
  std::string name;
  int32_t targetValue = 0;
  int32_t currentValue = 0;

  StageValueData() = default;
  StageValueData(std::string name_, int32_t targetValue_) : name(std::move(name_)), targetValue(targetValue_) {}

  bool isFull() const { return currentValue >= targetValue; }

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("targetValue", targetValue);
    v("currentValue", currentValue);
  }
};

struct RoundValueData {
  std::vector<StageValueData> stageJugeDatas;

  RoundValueData() = default;
  explicit RoundValueData(std::vector<StageValueData> datas) : stageJugeDatas(std::move(datas)) {}

  // Every counter reached its target (true for no counters).
  bool isFull() const {
    for (const auto& d : stageJugeDatas)
      if (!d.isFull()) return false;
    return true;
  }
  // The first counter still short of its target that answers to `name`: its own name equals it, or its
  // own name is empty (a wildcard counter), or `name` is empty (any counter). Null when none is left.
  StageValueData* operator[](const std::string& name) {
    for (auto& d : stageJugeDatas) {
      if (d.isFull()) continue;
      if (d.name == name || d.name.empty() || name.empty()) return &d;
    }
    return nullptr;
  }

  template <class V> void Reflect(V& v) { v("stageJugeDatas", stageJugeDatas); }
};

struct GameValueData {
  std::vector<RoundValueData> roundValueDatas;

  int Count() const { return static_cast<int>(roundValueDatas.size()); }
  RoundValueData* operator[](int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &roundValueDatas[static_cast<size_t>(index)];
  }

  template <class V> void Reflect(V& v) { v("roundValueDatas", roundValueDatas); }
};
