/*
 * Steps timed actions, recycles scene objects and hands out unique ids. Each timed action is
 * turned into a step function and passed to StartKeyed, which wraps it with a shared stop flag,
 * lists it in IEPool when it is keyed and hands it to the engine as a routine. Stopping or
 * replacing an action goes through its IEPool entry. The object pool stores instance ids and looks
 * each one up again before use, so a destroyed object is noticed. The pool functions reach their
 * data through _Instance, so they do nothing before Awake or after OnDestroy.
 */
#include "util/Public_Ctrl.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

Public_Ctrl* Public_Ctrl::_Instance = nullptr;
float Public_Ctrl::runTime = 0;
// Neither Awake nor OnDestroy clears this list, so listeners outlast the component that was
// current when they were added.
StringsEvent Public_Ctrl::stringsEvent;
std::unordered_map<std::string, Public_Ctrl::IEEntry> Public_Ctrl::IEPool;

HOIST_REGISTER_COMPONENT(Public_Ctrl)

namespace {
// The suffix keeps the kinds apart: "fade" gives "fadeWaitTimeToDo" and "fadeKeepTimeToDo", so one
// action of each kind can run under the same name.
constexpr std::string_view kWaitSuffix = "WaitTimeToDo";
constexpr std::string_view kKeepTimeSuffix = "KeepTimeToDo";
constexpr std::string_view kKeepTrueSuffix = "KeepTrueToDo";

std::string KeyOf(const std::string& name, std::string_view suffix) {
  std::string key;
  key.reserve(name.size() + suffix.size());
  key.append(name).append(suffix);
  return key;
}

// The scene object with that instance id while it is alive, else nullptr.
GameObject* Alive(int id) {
  if (!Engine::HasCurrent()) return nullptr;
  GameObject* go = Engine::Current()->scene().FindByInstanceID(id);
  return go && go->IsValid() ? go : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- lifecycle

void Public_Ctrl::Awake() {
  _Instance = this;
  runTime = 0;
  // Keys of a previous scene hold handles of routines that no longer exist.
  IEPool.clear();
}

void Public_Ctrl::Update() { runTime += Time::deltaTime(); }

void Public_Ctrl::OnDestroy() {
  // If a newer component has already taken over in Awake, the pool belongs to it and must stay
  // untouched.
  if (_Instance != this) return;
  _Instance = nullptr;
  // A flagged wrapper returns false before it runs its step, so no callback fires afterwards.
  // Unnamed actions have no entry here.
  for (auto& [key, entry] : IEPool)
    if (entry.stopped) *entry.stopped = true;
  IEPool.clear();
}

// ---------------------------------------------------------------- timed actions

std::string_view Public_Ctrl::KeySuffix(ToDoType type) {
  switch (type) {
    case ToDoType::WaitTimeToDo: return kWaitSuffix;
    case ToDoType::KeepTimeToDO: return kKeepTimeSuffix;
    case ToDoType::KeepTrueToDo: return kKeepTrueSuffix;
    default: return {};
  }
}

float Public_Ctrl::ClockDelta(int State) {
  switch (State) {
    case 0: return Time::deltaTime();
    // At time scale 0.5 this is the scaled delta; at exactly 0 it switches to real time, so the
    // action still advances during a pause.
    case 1: return Time::timeScale() == 0 ? Time::unscaledDeltaTime() : Time::deltaTime();
    case 2: return Time::unscaledDeltaTime();
    default: return 0;
  }
}

void Public_Ctrl::StopEntry(IEEntry& entry) {
  // The flag is needed besides the handle: during an action's first step its handle is not stored
  // yet, and only the flag can end it.
  if (entry.stopped) *entry.stopped = true;
  StopRoutine(entry.handle);
}

void Public_Ctrl::StartKeyed(const std::string& key, bool keyed, std::function<bool(const bool& stopped)> step) {
  // Each start gets its own flag, and its address also serves as the identity of the start:
  // comparing pointers tells whether the key still belongs to this action.
  auto stopped = std::make_shared<bool>(false);
  if (keyed) {
    // The entry is stored before the routine starts because the first step runs inside
    // StartRoutine, and a callback there must be able to find and stop its own action.
    auto it = IEPool.find(key);
    if (it != IEPool.end()) {
      StopEntry(it->second);
      it->second = IEEntry{RoutineHandle{}, stopped};
    } else {
      IEPool.emplace(key, IEEntry{RoutineHandle{}, stopped});
    }
  }
  // The routine gives up its key when it ends by itself, but only while it still holds it: a callback
  // may have started a new action under the same key, which must stay stoppable.
  auto wrapped = [this, key, keyed, stopped, step = std::move(step)]() -> bool {
    if (*stopped) return false;
    if (step(*stopped)) return !*stopped;
    if (*stopped) return false;  // stopped from inside its own step: StopIE decides about the key
    if (keyed) {
      // Looked up afresh, since the step may have added or removed keys and made an earlier
      // iterator invalid.
      auto it = IEPool.find(key);
      if (it != IEPool.end() && it->second.stopped == stopped) IEPool.erase(it);
    }
    return false;
  };
  RoutineHandle handle = StartRoutine(std::move(wrapped));
  if (keyed) {
    // By now the first step may have finished and released the key, or a callback may have started
    // a successor under it. The handle is stored only if the entry still carries this start's
    // flag.
    auto it = IEPool.find(key);
    if (it != IEPool.end() && it->second.stopped == stopped) {
      // No handle: the component is inactive and the routine never ran (the engine logged it).
      if (handle) it->second.handle = handle;
      else IEPool.erase(it);
    }
  }
}

void Public_Ctrl::WaitTimeToDo(float time, int State, const std::string& Name, VoidEvent Function) {
  // NaN would never compare as <= 0 and infinity would never count down, so both are treated as no
  // delay.
  if (!std::isfinite(time)) time = 0;
  StartKeyed(KeyOf(Name, kWaitSuffix), !Name.empty(),
             [remaining = time, State, epoch = gameTimeEpoch, Function = std::move(Function)](const bool&) mutable -> bool {
               if (State == 0 && epoch != gameTimeEpoch) return false;  // the game it belonged to was left
               // The test comes before the subtraction: 0.5 s with frames of 0.2 s leaves 0.3, 0.1
               // and -0.1, and the call happens on the fourth step.
               if (remaining <= 0) {
                 Function.Invoke();
                 return false;
               }
               remaining -= ClockDelta(State);
               return true;
             });
}

void Public_Ctrl::KeepTimeDoing(float time, int State, const std::string& Name, FloatEvent Function,
                                VoidEvent endFunction) {
  if (!std::isfinite(time)) time = 0;
  StartKeyed(KeyOf(Name, kKeepTimeSuffix), !Name.empty(),
             [remaining = time, State, epoch = gameTimeEpoch, Function = std::move(Function),
              endFunction = std::move(endFunction)](const bool& stopped) mutable -> bool {
               if (State == 0 && epoch != gameTimeEpoch) return false;  // the game it belonged to was left
               // With time 1 and frames of 0.4 the function receives 1, 0.6, 0.2 and 0; the clamp
               // below makes the last value exactly 0, and endFunction follows in that same step.
               Function.Invoke(remaining);
               if (stopped) return false;  // the function stopped its own action: no end call
               if (remaining <= 0) {
                 endFunction.Invoke();
                 return false;
               }
               remaining = std::max(remaining - ClockDelta(State), 0.0f);
               return true;
             });
}

// The result of the last target decides whether to go on. An event without targets yields false,
// so the action ends in its first step.
void Public_Ctrl::KeepTrueDoing(const std::string& Name, BoolEvent boolFunction) {
  StartKeyed(KeyOf(Name, kKeepTrueSuffix), !Name.empty(),
             [boolFunction = std::move(boolFunction)](const bool&) -> bool { return boolFunction.Invoke(true); });
}

void Public_Ctrl::StartIE(const std::string& Name, IERoutine routine) {
  // An empty routine is ignored before the key is touched, so a routine already running under that
  // name goes on.
  if (!routine) return;
  StartKeyed(Name, true, [routine = std::move(routine)](const bool&) -> bool { return routine(); });
}

void Public_Ctrl::StopIE(const std::string& Name, ToDoType type) {
  auto it = IEPool.find(KeyOf(Name, KeySuffix(type)));
  if (it != IEPool.end()) StopEntry(it->second);
}

void Public_Ctrl::StopIE(const std::string& Name) {
  // The empty suffix covers routines started with StartIE, whose key is the bare name.
  for (std::string_view suffix : {std::string_view{}, kWaitSuffix, kKeepTimeSuffix, kKeepTrueSuffix}) {
    auto it = IEPool.find(KeyOf(Name, suffix));
    if (it == IEPool.end()) continue;
    StopEntry(it->second);
    IEPool.erase(it);
  }
}

void Public_Ctrl::Event(const std::string& Type, const std::vector<std::string>& Signs) {
  stringsEvent.Invoke(Type, Signs);
}

// ---------------------------------------------------------------- object pool

void Public_Ctrl::AddPool(const std::string& ClassName, const std::string& GroupName, GameObject* Object) {
  Public_Ctrl* self = _Instance;
  if (!self || !Object) return;
  // Creates the class and the group on first use.
  std::vector<int>& list = self->Pool[ClassName][GroupName];
  const int id = Object->GetInstanceID();
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// The object stays in the list, and its own active flag alone marks it as taken. A caller must
// activate it before the next request, or the same object is returned again.
GameObject* Public_Ctrl::GetPool(std::string_view ClassName, std::string_view GroupName) {
  Public_Ctrl* self = _Instance;
  if (!self) return nullptr;
  auto c = self->Pool.find(ClassName);
  if (c == self->Pool.end()) return nullptr;
  auto g = c->second.find(GroupName);
  if (g == c->second.end()) return nullptr;
  std::vector<int>& list = g->second;
  // Objects destroyed by other code are dropped from the list instead of being handed out.
  for (size_t i = 0; i < list.size();) {
    GameObject* go = Alive(list[i]);
    if (!go) {
      // The index stays put because the next id slides into this slot: with 7 gone, {7, 8, 9}
      // becomes {8, 9} and 8 is checked at the same index.
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!go->activeSelf()) return go;
    ++i;
  }
  return nullptr;
}

GameObject* Public_Ctrl::Create(const std::string& ClassName, const std::string& GroupName, GameObject* Object,
                                Transform* Parent, Vector3 Position, float Size) {
  if (!Object || !Object->IsValid()) return nullptr;
  GameObject* obj = GetPool(ClassName, GroupName);
  if (!obj) {
    obj = Instantiate(Object, Parent, Position);
    if (!obj) return nullptr;
    // Only a new copy has its rotation reset; a reused object keeps the rotation it was left with.
    obj->transform()->SetEulerAngles(Vector3());
    AddPool(ClassName, GroupName, obj);
  }
  Transform* t = obj->transform();
  // The parent is set first so that the scale and position below apply under the new parent,
  // whatever the object's last use left behind.
  t->SetParent(Parent, true);
  t->SetLocalScale(Object->transform()->localScale());
  t->SetPosition(Position);
  obj->SetActive(true);
  // Replaces the template's scale: 2 gives (2, 2, 2), while 0 or a negative size keeps the
  // template's.
  if (Size > 0) t->SetLocalScale(Vector3(Size, Size, Size));
  return obj;
}

// Hidden objects stay registered, so GetPool can hand them out again.
void Public_Ctrl::HideClass(std::string_view ClassName) {
  Public_Ctrl* self = _Instance;
  if (!self) return;
  auto c = self->Pool.find(ClassName);
  if (c == self->Pool.end()) return;
  for (auto& [group, list] : c->second)
    for (int id : list)
      if (GameObject* go = Alive(id); go && go->activeSelf()) go->SetActive(false);
}

void Public_Ctrl::HideGroup(std::string_view ClassName, std::string_view GroupName) {
  Public_Ctrl* self = _Instance;
  if (!self) return;
  auto c = self->Pool.find(ClassName);
  if (c == self->Pool.end()) return;
  auto g = c->second.find(GroupName);
  if (g == c->second.end()) return;
  for (int id : g->second)
    if (GameObject* go = Alive(id)) go->SetActive(false);
}

void Public_Ctrl::DestroyClass(std::string_view ClassName) {
  Public_Ctrl* self = _Instance;
  if (!self) return;
  auto c = self->Pool.find(ClassName);
  if (c == self->Pool.end()) return;
  // Destroys from the newest to the oldest; the class is erased only afterwards because the loop
  // still reads its lists.
  for (auto& [group, list] : c->second)
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (GameObject* go = Alive(*it)) Destroy(go);
  self->Pool.erase(c);
}

void Public_Ctrl::DestroyGroup(std::string_view ClassName, std::string_view GroupName) {
  Public_Ctrl* self = _Instance;
  if (!self) return;
  auto c = self->Pool.find(ClassName);
  if (c == self->Pool.end()) return;
  auto g = c->second.find(GroupName);
  if (g == c->second.end()) return;
  for (auto it = g->second.rbegin(); it != g->second.rend(); ++it)
    if (GameObject* go = Alive(*it)) Destroy(go);
  // Removes just this group; the class entry remains even when it has no groups left.
  c->second.erase(g);
}

// Lists active and inactive objects alike. Ids of destroyed objects are skipped but stay in the
// list, unlike in GetPool.
std::vector<GameObject*> Public_Ctrl::PoolObjects(std::string_view ClassName, std::string_view GroupName) {
  std::vector<GameObject*> out;
  Public_Ctrl* self = _Instance;
  if (!self) return out;
  auto c = self->Pool.find(ClassName);
  if (c == self->Pool.end()) return out;
  auto g = c->second.find(GroupName);
  if (g == c->second.end()) return out;
  for (int id : g->second)
    if (GameObject* go = Alive(id)) out.push_back(go);
  return out;
}

// ---------------------------------------------------------------- identifiers

std::unordered_set<std::string>& Public_Ctrl::idHashSet() {
  // Built on first call and then shared by RandomID and ClearRandomIDHash.
  static std::unordered_set<std::string> set;
  return set;
}

std::string Public_Ctrl::RandomID(int differ) {
  static constexpr std::string_view kAlphabet =
      "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!~@#$%^&*+-";
  static_assert(kAlphabet.size() == 73);
  for (;;) {
    // The upper bound is exclusive: 3 to 6 characters here, and indices 0 to 72 for the
    // 73-character alphabet below.
    const int n = Random::Range(3, 7);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::string id = std::to_string(static_cast<long long>(now) + differ);
    id.push_back('_');
    for (int i = 0; i < n; ++i) id.push_back(kAlphabet[static_cast<size_t>(Random::Range(0, 73))]);
    // insert reports false for an id already given out; the loop then draws a new length, time and
    // characters.
    if (idHashSet().insert(id).second) return id;
  }
}

void Public_Ctrl::ClearRandomIDHash() { idHashSet().clear(); }
