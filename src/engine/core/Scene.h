#pragma once
// The scene owns every GameObject of a run and drives the frame phases over their components.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFwd.h"

class Engine;
class Collider2D;
namespace hoist {
class ResourceStore;
namespace reflect {
class ReadContext;
}
}  // namespace hoist

class Scene {
public:
  explicit Scene(Engine* engine);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  Engine* engine() const { return engine_; }

  GameObject* CreateObject(std::string_view name, Transform* parent = nullptr);
  const std::vector<Transform*>& roots() const { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // "/A/B" from the root; "A/B" is the same; a bare name is the first active object of that name.
  GameObject* Find(std::string_view path) const;
  GameObject* FindByInstanceID(int id) const;
  size_t objectCount() const { return objects_.size(); }
  size_t componentCount() const { return components_.size(); }
  size_t routineCount() const;  // running routines

  // Loads a scene file (a resource path such as "scenes/game.json", or a file path) into this scene,
  // which must be empty. False with one message naming the file, the JSON path and the problem; the scene
  // is left empty then.
  bool Load(std::string_view path, std::string& error);
  bool LoadFromText(std::string_view text, std::string_view fileLabel, std::string& error);
  // Objects of a prefab file, held inactive outside the scene tree as a template for Instantiate
  // (a field written {"prefab": "prefabs/coin.json"} points at one). Cached per path.
  GameObject* LoadPrefab(std::string_view path, std::string& error);
  // The same from inside another load (`outer` gives its search folders and catches prefab cycles).
  GameObject* LoadPrefabNested(std::string_view path, hoist::reflect::ReadContext* outer, std::string& error);
  // Destroys everything at once (OnDisable, OnDestroy), for tests and before loading another scene.
  void Clear();

  // ---- frame phases (Engine::Frame calls them in this order) ----
  void RunFixedStep();  // trigger detection, then FixedUpdate
  void RunStart();
  void RunUpdate();
  void RunRoutines();
  void RunLateUpdate();
  void EndOfFrame();    // frees what was destroyed

  // ---- used by GameObject, Component and the loader ----
  void Register(Component* c);
  void Unregister(Component* c);
  void MarkDestroyed(GameObject* go);
  void MarkDestroyed(Component* c);
  // A component just got its OnEnable and has not started: it starts in the next start phase.
  void QueueStart(Component* c);
  void OnHierarchyActivated(GameObject* go);    // Awake/OnEnable as the subtree becomes active
  void OnHierarchyDeactivated(GameObject* go);  // OnDisable; ends the subtree's routines
  void AddRoot(Transform* t, int index = -1);
  void RemoveRoot(Transform* t);
  int RootIndex(const Transform* t) const;
  // The inactive holder of prefab templates and of copies under construction (not a scene root).
  GameObject* PrefabStore();
  bool IsInPrefabStore(const GameObject* go) const;

  RoutineHandle StartRoutine(Component* owner, std::function<bool()> step);
  void StopRoutine(RoutineHandle h);
  void StopRoutinesOf(Component* owner);
  bool IsRoutineRunning(RoutineHandle h) const;

  // Tree guard: changing the tree (parenting, sibling order, freeing) while a walk is on asserts.
  class WalkGuard {
  public:
    explicit WalkGuard(const Scene& s) : s_(s) { ++s_.walking_; }
    ~WalkGuard() { --s_.walking_; }

  private:
    const Scene& s_;
  };
  void CheckTreeUnlocked(const char* what) const;
  bool inFrame = false;

  std::vector<Collider2D*>& colliders() { return colliders_; }

private:
  friend class GameObject;
  struct Routine {
    uint64_t id;
    Component* owner;
    std::function<bool()> step;
    bool alive;
    bool skipThisPhase = false;  // started earlier in this frame: its first step was this frame's step
  };
  void AwakeAndEnable(GameObject* go);
  void DetectTriggers();
  void CollectSubtree(GameObject* go, bool activeOnly, std::vector<Component*>& out) const;
  std::vector<Component*>& PushScratch();
  void PopScratch() { --scratchDepth_; }
  void SendTriggerExitsOf(Collider2D* dying);
  void CompactRoutines();
  void FreePending();
  // Which components of a phase list ran, while no component's flags changed (see RunPhase).
  struct PhaseRuns {
    std::vector<uint32_t> at;  // indices into the list
    uint64_t flags = ~0ull;    // Component::runFlags_ when they were found
    size_t size = 0;           // the list's size then
  };
  template <class Call> void RunPhase(std::vector<Component*>& list, PhaseRuns& runs, Call call);
  friend class SceneLoader;
  friend GameObject* InstantiateObject(GameObject*, Transform*, const Vector3*);

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;  // creation order; update order
  // The components of each phase (a type without that hook is in none), in creation order like components_.
  std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;
  PhaseRuns updateRuns_, lateRuns_, fixedRuns_;
  std::vector<Component*> pendingStart_;  // enabled and not started yet (sorted by creation when started)
  // Each routine lives in its own block so a step may start others (growing the list) while it runs.
  std::vector<std::unique_ptr<Routine>> routines_;
  std::vector<Collider2D*> colliders_;
  std::vector<std::pair<int, int>> touching_;  // trigger pairs by collider id, sorted
  std::vector<std::pair<int, int>> overlapScratch_;
  std::vector<std::pair<int, int>> changeScratch_;
  std::deque<std::vector<Component*>> scratch_;  // one list per nesting level of walks (a deque: growing keeps the outer lists in place)
  size_t scratchDepth_ = 0;
  std::vector<GameObject*> freeScratch_;
  std::vector<std::string> prefabsLoading_;  // the chain of prefab files being read, against cycles
  std::filesystem::path loadDir_;  // folder of the scene file being loaded from disk
  int loading_ = 0;       // while > 0 new components wait for the loader to wake them
  size_t loadedObjects_ = 0;  // objects made by the load in progress (templates, instances, plain objects)
  int stepping_ = 0;      // routine steps on the stack
  int nextColliderId_ = 1;
  std::unordered_map<int, GameObject*> byId_;
  std::unordered_map<std::string, GameObject*> prefabs_;
  GameObject* prefabStore_ = nullptr;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  uint64_t nextOrder_ = 1;
  uint64_t nextRoutineId_ = 1;
  mutable int walking_ = 0;
  bool inRoutinePhase_ = false;
  bool beforeRoutinePhase_ = false;  // between the frame's first phase and its routine phase
  bool needsCompact_ = false;  // dead routines wait in the list
};
