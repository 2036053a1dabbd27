#pragma once
// Shared pieces of the object-tree tests: a scene without an engine driven phase by phase in the engine's
// frame order, and probe components that write every hook they receive into one journal.
#include <gtest/gtest.h>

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
class Probe : public Component {
  HOIST_COMPONENT(Probe)
public:
  std::string tag;  // written in place of the object name when set
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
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
