#pragma once
// Shared pieces of the object-tree tests: a scene without an engine driven phase by phase in the engine's
// frame order, and probe components that write every hook they receive into one journal.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Collider2D.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace coretest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}
inline std::vector<std::string> TakeJournal() {
  std::vector<std::string> out;
  out.swap(Journal());
  return out;
}

// One frame in the engine's order: fixed steps, Start, Update, routines, LateUpdate, end of frame.
inline void Frame(Scene& s, int fixedSteps = 1) {
  for (int i = 0; i < fixedSteps; ++i) s.RunFixedStep();
  s.RunStart();
  s.RunUpdate();
  s.RunRoutines();
  s.RunLateUpdate();
  s.EndOfFrame();
}

// Turns HOIST_ASSERT into an exception for the length of a test.
struct AssertThrows {
  AssertThrows() {
    previous = hoist::SetAssertHandler([](const std::string& m) { throw std::logic_error(m); });
  }
  ~AssertThrows() { hoist::SetAssertHandler(std::move(previous)); }
  hoist::AssertHandler previous;
};

}  // namespace coretest

// Writes "<object>.<hook>" for every hook, and runs optional actions from inside them.
class CoreProbe : public Component {
  HOIST_COMPONENT(CoreProbe)
public:
  std::string tag;  // written in place of the object name when set
  std::function<void(CoreProbe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
  int updates = 0;
  template <class V> void Reflect(V& v) { v("tag", tag); }

  std::string Who() const { return tag.empty() ? name() : tag; }
  void Note(const char* hook) { coretest::Journal().push_back(Who() + "." + hook); }
  void Awake() override { Note("Awake"); if (onAwake) onAwake(*this); }
  void OnEnable() override { Note("OnEnable"); if (onEnable) onEnable(*this); }
  void Start() override { Note("Start"); if (onStart) onStart(*this); }
  void Update() override { ++updates; Note("Update"); if (onUpdate) onUpdate(*this); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); if (onDisable) onDisable(*this); }
  void OnDestroy() override { Note("OnDestroy"); if (onDestroy) onDestroy(*this); }
  void OnTriggerEnter2D(Collider2D* other) override {
    coretest::Journal().push_back(Who() + ".Enter(" + other->name() + ")");
  }
  void OnTriggerExit2D(Collider2D* other) override {
    coretest::Journal().push_back(Who() + ".Exit(" + other->name() + ")");
  }
};

// A stand-in for a shared asset: paths starting with "missing" do not exist.
struct CoreTestAsset {
  std::string path;
  const std::string& assetPath() const { return path; }
  static CoreTestAsset* LoadAsset(const std::string& path, std::string& problem) {
    if (path.starts_with("missing")) {
      problem = "missing asset '" + path + "'";
      return nullptr;
    }
    static std::map<std::string, std::unique_ptr<CoreTestAsset>> cache;
    auto& slot = cache[path];
    if (!slot) slot = std::make_unique<CoreTestAsset>(CoreTestAsset{path});
    return slot.get();
  }
};
HOIST_ASSET_FIELD_KIND(CoreTestAsset)

enum class CoreHeading { North, East = 5, South, West };
HOIST_ENUM(CoreHeading, North, East, South, West)

struct CoreLeg {
  float length = 1;
  std::vector<int> marks;
  GameObject* anchor = nullptr;
  template <class V> void Reflect(V& v) {
    v("length", length);
    v("marks", marks);
    v("anchor", anchor);
  }
};

// One field of every kind the engine core reads.
class CoreKinds : public Component {
  HOIST_COMPONENT(CoreKinds)
public:
  bool flag = false;
  int count = 0;
  int64_t big = 0;
  uint32_t mask = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  CoreHeading heading = CoreHeading::North;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Vector2Int cell;
  Color tint = Color::white();
  Rect area;
  std::vector<std::string> words;
  std::vector<bool> switches;
  CoreLeg leg;
  std::vector<CoreLeg> legs;
  GameObject* target = nullptr;
  Transform* place = nullptr;
  CoreProbe* probe = nullptr;
  std::vector<GameObject*> parts;
  CoreTestAsset* asset = nullptr;
  std::vector<PersistentCall> onTap;
  std::string awakeSaw;  // what the references held when Awake ran

  template <class V> void Reflect(V& v) {
    v("flag", flag);
    v("count", count);
    v("big", big);
    v("mask", mask);
    v("speed", speed);
    v("precise", precise);
    v("label", label);
    v("heading", heading);
    v("v2", v2);
    v("v3", v3);
    v("v4", v4);
    v("cell", cell);
    v("tint", tint);
    v("area", area);
    v("words", words);
    v("switches", switches);
    v("leg", leg);
    v("legs", legs);
    v("target", target);
    v("place", place);
    v("probe", probe);
    v("parts", parts);
    v("asset", asset);
    v("onTap", onTap);
  }
  void Awake() override {
    awakeSaw = target ? target->name : "-";
    coretest::Journal().push_back(name() + ".CoreKinds.Awake");
  }
};
