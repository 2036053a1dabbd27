/*
 * Owns a scene's game objects and drives their components through the frame. Objects and
 * components are registered as they are created, and hooks are sent as they wake, are enabled,
 * start or go. The frame phases run as fixed step, Start, Update, routines and LateUpdate, then
 * EndOfFrame. Destroying only marks things; FreePending later sends the last hooks and frees the
 * memory, so pointers held by a running pass stay usable. Component::runFlags_ ties the parts
 * together: it must be raised whenever a component's ability to run changes, because RunPhase
 * caches its choice under that number.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Collider2D.h"
#include "engine/core/Debug.h"

Scene::Scene(Engine* engine) : engine_(engine) {}

// Clearing in the destructor's body lets OnDisable and OnDestroy run while the scene's members
// still exist.
Scene::~Scene() { Clear(); }

// ---- objects ----

GameObject* Scene::CreateObject(std::string_view name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(this, name, GameObject::NextInstanceId()));
  GameObject* go = owned.get();
  if (loading_ > 0) ++loadedObjects_;
  objects_.push_back(std::move(owned));
  byId_[go->GetInstanceID()] = go;
  // A parent from another scene is ignored and the object becomes a root here.
  if (parent && parent->gameObject()->scene() == this) {
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
    Transform::TreeChanged();
  } else {
    AddRoot(&go->transform_);
  }
  return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (Transform* t : roots_)
    if (t->gameObject()->IsValid()) out.push_back(t->gameObject());
  return out;
}

// A bare name searches the whole tree, skipping inactive branches. Any slash makes it a path that
// starts at a root, where the root's active state is not tested: "A/B/C" looks for "B/C" below the
// root "A", and "/A" looks for a root "A" only.
GameObject* Scene::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  bool isPath = path.find('/') != std::string_view::npos;
  if (!isPath) {
    // A bare name: the first active object of that name, in scene order.
    struct Walker {
      static GameObject* Walk(Transform* t, std::string_view name) {
        GameObject* go = t->gameObject();
        // An inactive object hides its whole subtree from the search.
        if (!go->IsValid() || !go->activeSelf()) return nullptr;
        if (go->name == name) return go;
        for (Transform* c : t->children())
          if (GameObject* found = Walk(c, name)) return found;
        return nullptr;
      }
    };
    for (Transform* r : roots_)
      if (GameObject* found = Walker::Walk(r, path)) return found;
    return nullptr;
  }
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Transform* r : roots_) {
    GameObject* go = r->gameObject();
    if (!go->IsValid() || go->name != first) continue;
    Transform* t = rest.empty() ? r : r->Find(rest);
    if (t) return t->gameObject();
    // Another root of the same name may hold the rest of the path.
  }
  return nullptr;
}

GameObject* Scene::FindByInstanceID(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Stopped routines stay in the list until CompactRoutines runs, so only live ones are counted.
size_t Scene::routineCount() const {
  size_t n = 0;
  for (const auto& r : routines_)
    if (r->alive) ++n;
  return n;
}

void Scene::AddRoot(Transform* t, int index) {
  // A negative or too large index appends.
  if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(t);
  else roots_.insert(roots_.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) { roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end()); }

int Scene::RootIndex(const Transform* t) const {
  auto it = std::find(roots_.begin(), roots_.end(), t);
  // A transform that is not a root also gives 0, so the result alone does not prove that it is
  // one.
  return it == roots_.end() ? 0 : static_cast<int>(it - roots_.begin());
}

// Made on first use. The holder is taken out of the roots and switched off, so searches and root
// listings do not reach the templates, and objects below it are not active in the hierarchy.
GameObject* Scene::PrefabStore() {
  if (!prefabStore_) {
    prefabStore_ = CreateObject("(templates)");
    RemoveRoot(prefabStore_->transform());
    prefabStore_->activeSelf_ = false;
    Transform::TreeChanged();
  }
  return prefabStore_;
}

bool Scene::IsInPrefabStore(const GameObject* go) const {
  return prefabStore_ && go && go->transform()->IsChildOf(prefabStore_->transform());
}

void Scene::CheckTreeUnlocked(const char* what) const {
  HOIST_ASSERT(walking_ == 0, std::string("the object tree changed while it was being walked (") + what + ")");
}

// ---- lifecycle ----

std::vector<Component*>& Scene::PushScratch() {
  // Buffers are used as a stack because a hook can start another walk while the outer one still
  // reads its list. Callers hold the reference across such nested calls, so adding a buffer must
  // not move the existing ones. Pair each call with PopScratch.
  if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
  std::vector<Component*>& v = scratch_[scratchDepth_++];
  v.clear();
  return v;
}

// Lists an object's components before those of its children. With `activeOnly`, an object that is
// switched off cuts off its whole branch.
void Scene::CollectSubtree(GameObject* go, bool activeOnly, std::vector<Component*>& out) const {
  if (go->destroyed_ || (activeOnly && !go->activeSelf_)) return;
  for (const auto& c : go->components_)
    if (!c->destroyed_) out.push_back(c.get());
  for (Transform* child : go->transform_.children_) CollectSubtree(child->gameObject(), activeOnly, out);
}

void Scene::Register(Component* c) {
  // Orders grow with registration; RunStart sorts by them and uses them to tell newcomers apart.
  c->order_ = nextOrder_++;
  components_.push_back(c);
  const uint8_t phases = c->phases();
  if (phases & Component::kUpdatePhase) updates_.push_back(c);
  if (phases & Component::kLateUpdatePhase) lateUpdates_.push_back(c);
  if (phases & Component::kFixedUpdatePhase) fixedUpdates_.push_back(c);
  ++Component::runFlags_;
  if (auto* col = dynamic_cast<Collider2D*>(c)) {
    // Ids grow along with the list, which keeps colliders_ sorted for the binary search in
    // DetectTriggers.
    col->colliderId_ = nextColliderId_++;
    colliders_.push_back(col);
  }
  // During loading the component is only listed. Its Awake and OnEnable are left for
  // AwakeAndEnable, which handles components that have not been woken.
  if (loading_ > 0) return;
  GameObject* go = c->gameObject_;
  if (!go->activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  // Awake may have destroyed, disabled or deactivated the component, so all of it is tested again.
  if (c->IsValid() && c->enabled_ && !c->enableSent_ && go->activeInHierarchy()) {
    // Set before the hook runs: if OnEnable deactivates its own object, OnHierarchyDeactivated
    // sees the flag and sends the matching OnDisable.
    c->enableSent_ = true;
    ++Component::runFlags_;
    QueueStart(c);
    c->OnEnable();
  }
}

void Scene::QueueStart(Component* c) {
  // The flag keeps a component that is switched off and on again before its Start from being
  // queued twice.
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  pendingStart_.push_back(c);
}

void Scene::Unregister(Component* c) {
  auto forget = [c](std::vector<Component*>& list) {
    auto it = std::find(list.begin(), list.end(), c);
    // The slot is emptied instead of erased because a phase may be walking the list by index.
    // FreePending sweeps the empty slots out later.
    if (it != list.end()) *it = nullptr;
  };
  forget(components_);
  forget(updates_);
  forget(lateUpdates_);
  forget(fixedUpdates_);
  forget(pendingStart_);
  ++Component::runFlags_;
  if (auto* col = dynamic_cast<Collider2D*>(c))
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), col), colliders_.end());
}

void Scene::AwakeAndEnable(GameObject* go) {
  std::vector<Component*>& list = PushScratch();
  {
    // The guard covers only the gathering; it must be gone before the hooks run, since they are
    // allowed to change the tree.
    WalkGuard guard(*this);
    CollectSubtree(go, true, list);
  }
  // Hooks may activate, create or destroy things; each component is checked again just before its call.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->IsValid() || !c->gameObject_->activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->IsValid() && c->enabled_ && !c->enableSent_ && c->gameObject_->activeInHierarchy()) {
      c->enableSent_ = true;
      ++Component::runFlags_;
      QueueStart(c);
      c->OnEnable();
    }
  }
  PopScratch();
}

void Scene::OnHierarchyActivated(GameObject* go) {
  if (loading_ > 0) return;
  AwakeAndEnable(go);
}

void Scene::OnHierarchyDeactivated(GameObject* go) {
  std::vector<Component*>& list = PushScratch();
  {
    WalkGuard guard(*this);
    // Inactive branches are included, because `go` itself may already be switched off and would
    // end an active-only walk at once. enableSent_ then tells who is owed an OnDisable.
    CollectSubtree(go, false, list);
  }
  for (Component* c : list) StopRoutinesOf(c);
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // An earlier OnDisable may have switched the object back on, in which case this component
    // stays enabled.
    if (c->enableSent_ && !c->gameObject_->activeInHierarchy()) {
      c->enableSent_ = false;
      ++Component::runFlags_;
      c->OnDisable();
    }
  }
  PopScratch();
}

// Marks the whole subtree at once, so lookups by id and validity checks fail from here on, but
// frees nothing. Repeated calls on the same object are ignored.
void Scene::MarkDestroyed(GameObject* go) {
  if (!go || go->destroyed_) return;
  std::vector<Component*>& list = PushScratch();
  struct Marker {
    static void Mark(Scene& s, GameObject* g) {
      if (g->destroyed_) return;
      g->destroyed_ = true;
      s.byId_.erase(g->GetInstanceID());
      for (Transform* child : g->transform_.children_) Mark(s, child->gameObject());
    }
  };
  {
    WalkGuard guard(*this);
    // Gathering has to come before marking, since CollectSubtree skips objects that are already
    // destroyed.
    CollectSubtree(go, false, list);
    Marker::Mark(*this, go);
  }
  for (Component* c : list) {
    c->destroyed_ = true;
    ++Component::runFlags_;
    StopRoutinesOf(c);
  }
  PopScratch();
  pendingDestroy_.push_back(go);
}

void Scene::MarkDestroyed(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  ++Component::runFlags_;
  StopRoutinesOf(c);
  // The component stays in its object's list until FreePending has sent OnDisable and OnDestroy.
  pendingComponentDestroy_.push_back(c);
}

// ---- frame phases ----

// Runs `call` on each component of `list` that has started, is enabled and not destroyed, in list order,
// each checked just before its turn. The indices of those that ran are kept in `runs`: while no component's
// flags change (Component::runFlags_), the pass visits only them instead of testing every component; the
// first change, even during the pass, sends the rest of the list back to the test one by one.
template <class Call> void Scene::RunPhase(std::vector<Component*>& list, PhaseRuns& runs, Call call) {
  const auto runsNow = [](const Component* c) { return c && !c->destroyed_ && c->started_ && c->enableSent_; };
  const size_t n = list.size();
  // Either a changed flag count or a changed length makes the cached indices stale.
  if (runs.flags != Component::runFlags_ || runs.size != n) {
    runs.at.clear();
    for (size_t i = 0; i < n; ++i)
      if (runsNow(list[i])) runs.at.push_back(static_cast<uint32_t>(i));
    runs.flags = Component::runFlags_;
    runs.size = n;
  }
  size_t next = 0;  // the first index not visited yet
  const size_t count = runs.at.size();
  for (size_t k = 0; k < count; ++k) {
    if (runs.flags != Component::runFlags_) break;
    // The components live apart in memory: the one after next is fetched while this one runs.
    if (k + 2 < count) __builtin_prefetch(list[runs.at[k + 2]]);
    const uint32_t i = runs.at[k];
    call(list[i]);
    // Example: indices 0, 2 and 4 are cached and the call on 2 changes a flag. The loop breaks
    // with `next` at 3, and the slow loop below tests 3 and 4 afresh, so nothing runs twice or is
    // missed.
    next = i + 1;
  }
  if (runs.flags == Component::runFlags_) return;
  // `n` was taken at the start, so components added during the pass wait for the next one. Access
  // goes by index because additions may move the list's storage.
  for (size_t i = next; i < n; ++i)
    if (runsNow(list[i])) call(list[i]);
}

void Scene::RunFixedStep() {
  beforeRoutinePhase_ = true;
  // Trigger hooks come before the FixedUpdate calls of the same step.
  DetectTriggers();
  RunPhase(fixedUpdates_, fixedRuns_, [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunStart() {
  beforeRoutinePhase_ = true;
  if (pendingStart_.empty()) return;
  // In creation order, as if every component were visited: one enabled by another's Start during this phase
  // starts in it too when it comes later in that order. Components created during this phase start in the
  // next frame's.
  auto byOrder = [](const Component* a, const Component* b) {
    // Slots emptied by Unregister count as order 0 and sort to the front, where the loop skips
    // them.
    return (a ? a->order_ : 0) < (b ? b->order_ : 0);
  };
  std::sort(pendingStart_.begin(), pendingStart_.end(), byOrder);
  // Components created from here on get this order or a higher one: with a limit of 8, orders up
  // to 7 may start now and 8 waits.
  const uint64_t limit = nextOrder_;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->order_ >= limit) continue;
    if (!c->destroyed_ && c->awoken_ && !c->started_ && c->enableSent_) {
      const size_t before = pendingStart_.size();
      // Set before the call, so a Start that toggles its own component does not queue it again.
      c->started_ = true;
      ++Component::runFlags_;
      c->Start();
      // Start may have enabled others, which were appended at the end. Only the part after `i` is
      // sorted, so the entries already handled keep their places.
      if (pendingStart_.size() > before) std::sort(pendingStart_.begin() + static_cast<long>(i) + 1, pendingStart_.end(), byOrder);
    }
  }
  // Started, gone or disabled again (an OnEnable queues it anew) leave the list; the new ones stay.
  std::erase_if(pendingStart_, [limit](Component* c) {
    if (!c) return true;
    if (c->order_ < limit && !c->destroyed_ && c->awoken_ && !c->started_ && c->enableSent_) return false;
    if (c->order_ >= limit && !c->started_ && !c->destroyed_) return false;
    // Clearing the flag is what lets QueueStart accept the component again after a later OnEnable.
    c->startQueued_ = false;
    return true;
  });
}

void Scene::RunUpdate() {
  beforeRoutinePhase_ = true;
  RunPhase(updates_, updateRuns_, [](Component* c) { c->Update(); });
}

void Scene::RunRoutines() {
  inRoutinePhase_ = true;
  beforeRoutinePhase_ = false;
  // A routine steps once a frame. Those started earlier in this frame (fixed step, Start, Update) and
  // those started during this phase took that step inside StartRoutine; only the others step here.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // The routine is held by pointer because a step can add to routines_ and move its storage,
    // while the Routine itself stays put.
    Routine* r = routines_[i].get();
    if (!r->alive) continue;
    if (r->skipThisPhase) {
      r->skipThisPhase = false;
      continue;
    }
    // A routine whose owner is gone or inactive ends for good; it does not resume when the owner
    // comes back.
    if (!r->owner->IsValid() || !r->owner->gameObject_->activeInHierarchy()) {
      r->alive = false;
      continue;
    }
    ++stepping_;
    bool more = r->step();
    --stepping_;
    if (!more) r->alive = false;
  }
  inRoutinePhase_ = false;
  // Must follow the reset of inRoutinePhase_, otherwise the call would return without removing
  // anything.
  CompactRoutines();
}

void Scene::RunLateUpdate() {
  beforeRoutinePhase_ = false;
  RunPhase(lateUpdates_, lateRuns_, [](Component* c) { c->LateUpdate(); });
}

void Scene::EndOfFrame() {
  FreePending();
  CompactRoutines();
}

// ---- routines ----

RoutineHandle Scene::StartRoutine(Component* owner, std::function<bool()> step) {
  if (!owner || !owner->IsValid() || !owner->gameObject_->activeInHierarchy()) {
    Debug::LogWarning("StartRoutine: '" + (owner && owner->gameObject_ ? owner->gameObject_->name : std::string("?")) +
                      "' is inactive or destroyed; the routine does not run");
    return {};
  }
  if (!step) return {};
  // The last value is the skip flag. It is true before the routine phase of a frame, so the step
  // taken below counts as that frame's step.
  auto routine = std::make_unique<Routine>(Routine{nextRoutineId_++, owner, std::move(step), true, beforeRoutinePhase_});
  Routine* r = routine.get();
  routines_.push_back(std::move(routine));
  needsCompact_ = true;
  RoutineHandle handle{r->id};
  // While this count is above zero CompactRoutines leaves the list alone, since freeing a routine
  // would destroy the function being executed.
  ++stepping_;
  bool more = r->step();
  --stepping_;
  if (!more) r->alive = false;
  return handle;
}

void Scene::StopRoutine(RoutineHandle h) {
  if (!h) return;
  for (auto& r : routines_)
    if (r->id == h.id) r->alive = false;
}

void Scene::StopRoutinesOf(Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->alive = false;
}

bool Scene::IsRoutineRunning(RoutineHandle h) const {
  if (!h) return false;
  for (const auto& r : routines_)
    if (r->id == h.id) return r->alive;
  return false;
}

void Scene::CompactRoutines() {
  // A step may be on the stack (a routine started from inside another): its block must stay.
  if (stepping_ > 0 || inRoutinePhase_ || !needsCompact_) return;
  std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return !r->alive; });
  // Stays set while any routine is left, because the places that end a routine do not set it
  // themselves.
  needsCompact_ = !routines_.empty();
}

// ---- destruction ----

void Scene::FreePending() {
  // OnDisable/OnDestroy may destroy more; loop until nothing is left (bounded against runaway chains).
  for (int round = 0; round < 64 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++round) {
    CheckTreeUnlocked("Destroy");
    std::vector<Component*> comps;
    // The queues are swapped into locals, so whatever the hooks destroy goes to the next round
    // instead of growing a list being walked.
    comps.swap(pendingComponentDestroy_);
    // A component whose object goes too is handled with the object (once).
    std::erase_if(comps, [](Component* c) { return c->gameObject_->destroyed_; });
    std::vector<GameObject*> gos;
    gos.swap(pendingDestroy_);

    // Components destroyed on their own.
    for (Component* c : comps) {
      if (c->enableSent_) {
        c->enableSent_ = false;
        ++Component::runFlags_;
        c->OnDisable();
      }
      // A component that was never woken gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
    }
    // Whole subtrees.
    std::vector<Component*>& list = PushScratch();
    freeScratch_.clear();
    for (GameObject* go : gos) {
      if (go->freeing_) continue;
      struct Walker {
        static void Walk(GameObject* g, std::vector<GameObject*>& out) {
          // An object destroyed before its parent is in the queue as well as in the parent's
          // subtree; the flag lets it be collected once.
          if (g->freeing_) return;
          g->freeing_ = true;
          out.push_back(g);
          for (Transform* c : g->transform_.children_) Walk(c->gameObject(), out);
        }
      };
      Walker::Walk(go, freeScratch_);
    }
    for (GameObject* g : freeScratch_) {
      // Marked again because children or components may have joined the tree since MarkDestroyed
      // ran.
      g->destroyed_ = true;
      byId_.erase(g->GetInstanceID());
      for (const auto& c : g->components_) {
        list.push_back(c.get());
        c->destroyed_ = true;
        ++Component::runFlags_;
        StopRoutinesOf(c.get());
      }
    }
    // The whole batch hears OnDisable before the first OnDestroy, so a component being disabled
    // can still meet siblings that have not had theirs.
    for (Component* c : list)
      if (c->enableSent_) {
        c->enableSent_ = false;
        ++Component::runFlags_;
        c->OnDisable();
      }
    for (Component* c : list)
      if (c->awoken_) c->OnDestroy();
    // Colliders leaving: the survivors of each touching pair hear the exit now, while the dying collider
    // still exists.
    for (Component* c : comps)
      if (auto* col = dynamic_cast<Collider2D*>(c)) SendTriggerExitsOf(col);
    for (Component* c : list)
      if (auto* col = dynamic_cast<Collider2D*>(c)) SendTriggerExitsOf(col);

    // Unhook every pointer to what goes, then free it.
    auto dying = [](const Component* c) { return c->destroyed_ && (c->gameObject_->freeing_ || c->order_ == 0); };
    for (Component* c : comps) c->order_ = 0;  // marks the lone components for the sweep below
    for (auto* list : {&components_, &updates_, &lateUpdates_, &fixedUpdates_, &pendingStart_})
      std::erase_if(*list, [&](Component* c) { return c == nullptr || dying(c); });
    // The sweep shifts positions, so the indices cached by RunPhase must not be used again.
    ++Component::runFlags_;
    std::erase_if(colliders_, [&](Collider2D* c) { return dying(c); });
    for (GameObject* g : freeScratch_) {
      Transform* t = &g->transform_;
      // Only the top of a dying subtree is unhooked from a surviving parent; links inside the
      // subtree vanish with it.
      if (t->parent_ && !t->parent_->gameObject_->freeing_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
      } else if (!t->parent_) {
        RemoveRoot(t);
      }
      if (g == prefabStore_) prefabStore_ = nullptr;
    }
    if (!freeScratch_.empty()) {
      for (auto it = prefabs_.begin(); it != prefabs_.end();) {
        // Table entries pointing at dying objects must go before objects_ frees them below.
        if (it->second->freeing_) it = prefabs_.erase(it);
        else ++it;
      }
    }
    for (Component* c : comps) {
      GameObject* owner = c->gameObject_;
      // Erasing the owning pointer frees the component, so this comes after the lists above have
      // let go of it.
      std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    PopScratch();
    // Selected by freeing_, not destroyed_, so objects destroyed by this round's hooks survive
    // until their turn.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->freeing_; });
    freeScratch_.clear();
  }
}

void Scene::Clear() {
  for (Transform* r : std::vector<Transform*>(roots_)) MarkDestroyed(r->gameObject());
  if (prefabStore_) MarkDestroyed(prefabStore_);
  // Objects no tree reaches any more (none should exist) go too.
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent_) MarkDestroyed(o.get());
  FreePending();
  for (auto& r : routines_) r->alive = false;
  // If a routine's own step led here, the list keeps its blocks, because that step is still
  // running; they are only marked as ended.
  if (stepping_ == 0 && !inRoutinePhase_) routines_.clear();
  prefabs_.clear();
  touching_.clear();
}

// ---- triggers ----

void Scene::DetectTriggers() {
  overlapScratch_.clear();
  {
    WalkGuard guard(*this);
    for (size_t i = 0; i < colliders_.size(); ++i) {
      Collider2D* a = colliders_[i];
      if (!a->isActiveAndEnabled() || !a->awoken_) continue;
      for (size_t j = i + 1; j < colliders_.size(); ++j) {
        Collider2D* b = colliders_[j];
        if (!a->isTrigger && !b->isTrigger) continue;
        if (!b->isActiveAndEnabled() || !b->awoken_) continue;
        if (a->gameObject_ == b->gameObject_) continue;
        if (!a->Overlaps(*b)) continue;
        int x = a->colliderId_, y = b->colliderId_;
        // The smaller id goes first, so a pair has one spelling and the sorted lists can be
        // compared.
        overlapScratch_.emplace_back(std::min(x, y), std::max(x, y));
      }
    }
  }
  std::sort(overlapScratch_.begin(), overlapScratch_.end());
  // changeScratch_: pairs with +id for enter, negated ids for exit.
  changeScratch_.clear();
  std::set_difference(touching_.begin(), touching_.end(), overlapScratch_.begin(), overlapScratch_.end(),
                      std::back_inserter(changeScratch_));
  // Example: (1,2) and (3,5) touched before, (3,5) and (4,6) overlap now. The list becomes (-1,-2)
  // followed by (4,6), so exits are sent before enters. Ids must be above 0 for the sign to tell
  // them apart.
  for (auto& p : changeScratch_) p = {-p.first, -p.second};
  std::set_difference(overlapScratch_.begin(), overlapScratch_.end(), touching_.begin(), touching_.end(),
                      std::back_inserter(changeScratch_));
  // The new state is stored before the hooks run.
  touching_.swap(overlapScratch_);
  // Colliders are looked up again by id before each message, because an earlier hook may have
  // removed one; a missing one gives null and its pair is skipped.
  auto find = [this](int id) -> Collider2D* {
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), id,
                               [](const Collider2D* c, int v) { return c->colliderId_ < v; });
    return it != colliders_.end() && (*it)->colliderId_ == id ? *it : nullptr;
  };
  // Callbacks may add colliders (at the end: ids grow, so colliders_ stays sorted) or destroy objects.
  for (size_t k = 0; k < changeScratch_.size(); ++k) {
    auto [x, y] = changeScratch_[k];
    bool enter = x > 0;
    Collider2D* a = find(enter ? x : -x);
    Collider2D* b = find(enter ? y : -y);
    if (!a || !b) continue;
    if (enter) {
      if (a->IsValid() && b->IsValid()) a->gameObject_->SendTriggerEnter(b);
      // Tested a second time because the first message may have destroyed either side.
      if (a->IsValid() && b->IsValid()) b->gameObject_->SendTriggerEnter(a);
    } else {
      // An exit asks only that the receiving object is valid, so a collider that was merely
      // disabled still hears it.
      if (a->gameObject_->IsValid()) a->gameObject_->SendTriggerExit(b);
      if (b->gameObject_->IsValid()) b->gameObject_->SendTriggerExit(a);
    }
  }
}

// Ends the touches of a collider about to be freed. It must still be alive, and the other
// colliders still listed, when this runs.
void Scene::SendTriggerExitsOf(Collider2D* dying) {
  int id = dying->colliderId_;
  for (size_t k = 0; k < touching_.size();) {
    auto [x, y] = touching_[k];
    if (x != id && y != id) {
      ++k;
      continue;
    }
    // Removing the pair first keeps DetectTriggers from reporting the same exit again. `k` stays
    // where it is because the next pair has moved into its place.
    touching_.erase(touching_.begin() + static_cast<long>(k));
    int otherId = x == id ? y : x;
    for (Collider2D* other : colliders_)
      if (other->colliderId_ == otherId && other->gameObject_->IsValid()) other->gameObject_->SendTriggerExit(dying);
  }
}
