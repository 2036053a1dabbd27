#pragma once
// Reflection of authored fields. A component or a plain record lists its fields once:
//
//   template <class V> void Reflect(V& v) { v("speed", speed); v("target", target); }
//
// and the same list drives scene loading (ReadContext), Instantiate's copy (CopyContext) and state dumps
// (WriteContext). A derived component calls its base's Reflect first: `Mode_Base::Reflect(v);`.
//
// The list is walked by one visitor only (FieldPass): the first walk over a type writes its field table
// (each field's name and kind), every walk collects the fields' addresses. What a kind of field does with
// JSON is written once, in the engine (ReflectKinds.cpp, ReflectTraits.h), so a component's own .cpp
// compiles no JSON code, and this header needs only JSON's forward declarations.
//
// Field kinds: bool, int, int64_t, uint32_t, float, double, std::string, enums (by name when declared
// with HOIST_ENUM, else by number), Vector2/3/4, Vector2Int, Color ("#RRGGBBAA" or [r,g,b,a]), Rect,
// std::vector of any kind, plain records (any type with a Reflect template), GameObject*, Transform*,
// T* of a component type ({"ref": "/Canvas/Panel"} or {"ref": "./Child"}), PersistentCall, and every kind
// another engine module adds.
//
// Adding a kind: for a pointer to a shared asset, which needs `static T* LoadAsset(const std::string& path,
// std::string& problem)` and `const std::string& assetPath() const` on T, one line next to T's declaration
// (at namespace scope, before any component that uses the kind):
//
//   HOIST_ASSET_FIELD_KIND(Sprite)
//
// Any other kind (how the animation layer adds AnimatorController*): declare it next to the type with
// HOIST_FIELD_KIND(MyKind), and in one .cpp that includes engine/core/ReflectTraits.h specialise
// ReflectTraits<MyKind> (Read, Write, Copy; see there) and define the kind with HOIST_DEFINE_FIELD_KIND(MyKind).
//
// A value type with a Reflect template (AnimationCurve, Gradient) needs nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace hoist {
class ResourceStore;
}
class Scene;

namespace hoist::reflect {

struct FieldKind;

// Thrown by ReadContext::Fail; the scene loader turns it into the one error message of the load.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where the reader is (file and JSON path) and what is left to do after the whole scene is read.
class ReadContext {
public:
  // `file` names the source in messages ("scenes/game.json"); `resources` resolves includes and prefabs
  // (may be null: then only the search folders are tried).
  explicit ReadContext(std::string file, const hoist::ResourceStore* resources = nullptr);
  ~ReadContext();

  // Stops the load with "<file>: <json path>: <problem>".
  [[noreturn]] void Fail(std::string_view problem) const;
  // "<file>: <json path>" of the current value.
  std::string Where() const;
  const std::string& file() const;

  // Reads `j` as the member `key` (or element `index`) of the current value into `out`. A value
  // {"include": "data/x.json"} is replaced by the JSON of that resource.
  template <class T> void Read(std::string_view key, const Json& j, T& out);
  template <class T> void Read(size_t index, const Json& j, T& out);
  // The same for a field of the given kind at `field`.
  void Read(std::string_view key, const Json& j, void* field, const FieldKind& kind);
  void Read(size_t index, const Json& j, void* field, const FieldKind& kind);

  // A reference to resolve once everything is loaded: "/A/B" from the scene root, "./A/B" from the root
  // of the prefab being read (the scene root outside prefabs). `assign` receives the object and returns
  // false with a problem when the object does not fit (a missing component).
  using Assign = std::function<bool(GameObject*, std::string& problem)>;
  void DeferReference(std::string path, Assign assign);
  // Resolves every deferred reference (lookup through `findAbsolute` for "/..."); fails on a dangling one.
  void ResolveReferences(const std::function<GameObject*(std::string_view)>& findAbsolute);
  void DropReferences();

  // Used by the loader.
  void PushKey(std::string_view key);
  void PushIndex(size_t index);
  void Pop();
  // Enters another file (an include or a prefab) with its own JSON path; `prefabRoot` (when not null)
  // becomes the base of "./" references until the matching LeaveFile.
  void EnterFile(std::string file, GameObject* prefabRoot = nullptr);
  void LeaveFile();
  void SetPrefabRoot(GameObject* root);
  GameObject* prefabRoot() const;
  int fileDepth() const { return static_cast<int>(frames_.size()); }
  // {"include": path} -> the parsed resource (cached), entering its file; null when `j` is no include.
  const Json* OpenInclude(const Json& j);
  // Parses a resource as JSON, failing with line and column (cached).
  const Json& LoadJsonResource(std::string_view path);
  const hoist::ResourceStore* resources() const { return resources_; }
  // Folders tried after the resources for includes and prefabs (the folder of a scene read from a file).
  void AddSearchDir(std::filesystem::path dir);
  const std::vector<std::filesystem::path>& searchDirs() const { return searchDirs_; }
  std::optional<std::string> LoadTextResource(std::string_view path) const;

  // The scene being loaded; prefab references ({"prefab": "prefabs/coin.json"}) load through it.
  Scene* scene = nullptr;

private:
  struct Frame {
    std::string file;
    std::vector<std::string> segments;
    GameObject* prefabRoot = nullptr;
    bool chained = false;  // entered because the include before it was itself only an include
  };
  struct Deferred {
    std::string path;
    GameObject* base;
    std::string where;
    Assign assign;
  };
  std::vector<Frame> frames_;
  std::vector<Deferred> deferred_;
  std::map<std::string, std::unique_ptr<Json>, std::less<>> jsonCache_;
  std::map<std::string, size_t, std::less<>> jsonSizes_;  // values in each cached resource
  size_t includedValues_ = 0;                             // values brought in by includes so far
  const hoist::ResourceStore* resources_;
  std::vector<std::filesystem::path> searchDirs_;
};

// Deeper nesting of lists and objects than this in a scene, prefab or include file is refused.
constexpr int kMaxJsonDepth = 256;
// hoist::ParseJson after a nesting check: false with "line L, column C: <what>".
bool ParseGuarded(std::string_view text, Json& out, std::string& error);

class WriteContext {
public:
  int depth = 0;  // nesting of records, a guard against runaway structures
};

// Maps objects and components of the original subtree to their copies during Instantiate.
class CopyContext {
public:
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;

  GameObject* Map(GameObject* g) const {
    auto it = objects.find(g);
    return it == objects.end() ? g : it->second;
  }
  Transform* Map(Transform* t) const { return t ? Map(t->gameObject())->transform() : nullptr; }
  template <class T> T* Map(T* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : static_cast<T*>(it->second);
  }
};

// ---- type registries ----

using ComponentFactory = std::unique_ptr<Component> (*)();
bool RegisterComponentType(const char* name, ComponentFactory factory);
ComponentFactory FindComponentType(std::string_view name);
std::vector<std::string> ComponentTypeNames();

using BindableMethod = std::function<void(const std::string& arg)>;
bool RegisterBindable(const char* name, BindableMethod method);
const BindableMethod* FindBindable(std::string_view name);
std::vector<std::string> BindableNames();

// ---- enums ----

struct EnumInfo {
  std::vector<std::string> names;
  std::vector<long long> values;
  const std::string* NameOf(long long v) const;
  const long long* ValueOf(std::string_view name) const;
  std::string List() const;  // "A, B, C"
};
EnumInfo MakeEnumInfo(const char* namesText, std::vector<long long> values);
template <class E> std::vector<long long> EnumValues(std::initializer_list<E> list) {
  std::vector<long long> out;
  for (E e : list) out.push_back(static_cast<long long>(e));
  return out;
}
template <class E> concept NamedEnum = requires(E* e) { HoistEnumInfo(e); };

template <class E> const char* EnumName(E value) {
  if constexpr (NamedEnum<E>) {
    const std::string* n = HoistEnumInfo(static_cast<E*>(nullptr)).NameOf(static_cast<long long>(value));
    return n ? n->c_str() : "";
  } else {
    return "";
  }
}

// ---- field kinds ----

// What the engine does with one kind of field. `field` points at a value of the kind; `data` is what a
// family of kinds (enums, lists, records, references, assets) needs to know about this member of it.
struct FieldKind {
  void (*read)(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx);
  void (*write)(const FieldKind& kind, Json& j, const void* field, WriteContext& ctx);
  void (*copy)(const FieldKind& kind, void* dst, const void* src, CopyContext& ctx);
  const void* data = nullptr;
};

// The authored fields of one record or component type, in declaration order. Written by the first walk
// over a value of the type, then only read.
struct FieldTable {
  struct Field {
    const char* name;
    const FieldKind* kind;
  };
  std::vector<Field> fields;
  bool complete = false;
};

// The visitor every Reflect is walked with.
class FieldPass {
public:
  explicit FieldPass(FieldTable& table) : table_(table) {}
  template <class T> void operator()(const char* name, T& field);
  // The addresses of the fields, in table order.
  std::vector<void*> addresses;

private:
  FieldTable& table_;
};

// The kind of a field type: Get() returns the one FieldKind of the type.
template <class T, class Enable = void> struct FieldKindOf {
  static_assert(sizeof(T) == 0, "no reflection for this field type: declare its kind (see Reflect.h)");
};

template <class T> void FieldPass::operator()(const char* name, T& field) {
  if (!table_.complete) table_.fields.push_back({name, &FieldKindOf<T>::Get()});
  addresses.push_back(&field);
}

template <class T> concept Reflectable = !std::is_base_of_v<Component, T> && requires(T& t) {
  t.Reflect(std::declval<int&>());  // only the declaration is checked; any visitor type fits a template
};

// Copies by assignment: the copy of every kind that holds no reference into the copied subtree.
template <class T> void CopyByAssignment(const FieldKind&, void* dst, const void* src, CopyContext&) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

// ---- records: a type with a Reflect template (components use the same table) ----

struct RecordInfo {
  FieldTable* table;
  void (*visit)(void* record, FieldPass& pass);  // runs the type's Reflect
};
// The addresses of the fields of `record` (writing the table on the first walk over its type).
std::vector<void*> FieldAddresses(const RecordInfo& info, void* record);

// Reads the fields of `record` (of record kind `kind`) from the JSON object `j`. `typeName` names the type
// in messages; in a component block "type" and "enabled" are no fields; unless `strict`, unknown keys are
// left alone.
void ReadRecordFields(const FieldKind& kind, void* record, const Json& j, ReadContext& ctx,
                      const char* typeName = nullptr, bool componentBlock = false, bool strict = true);
void WriteRecordFields(const FieldKind& kind, void* record, Json& j, WriteContext& ctx);
void CopyRecordFields(const FieldKind& kind, void* dst, void* src, CopyContext& ctx);
// The record kind's own functions: a nested record, its type unnamed in messages, written at most 64 deep.
void ReadRecordKind(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx);
void WriteRecordKind(const FieldKind& kind, Json& j, const void* field, WriteContext& ctx);
void CopyRecordKind(const FieldKind& kind, void* dst, const void* src, CopyContext& ctx);

template <class R> struct RecordKindOf {
  static void Visit(void* record, FieldPass& pass) { static_cast<R*>(record)->Reflect(pass); }
  static const FieldKind& Get() {
    static FieldTable table;
    static const RecordInfo info{&table, &Visit};
    static const FieldKind kind{&ReadRecordKind, &WriteRecordKind, &CopyRecordKind, &info};
    return kind;
  }
};
template <class R> struct FieldKindOf<R, std::enable_if_t<Reflectable<R>>> : RecordKindOf<R> {};

// ---- enums ----

// Reads an enum value by name or number (by number only without `info`).
long long ReadEnumValue(const Json& j, const EnumInfo* info, ReadContext& ctx);

struct EnumKindInfo {
  const EnumInfo* (*info)();  // null for an enum without names
  long long (*get)(const void* field);
  void (*set)(void* field, long long value);
};
void ReadEnum(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx);
void WriteEnum(const FieldKind& kind, Json& j, const void* field, WriteContext& ctx);

template <class E> struct FieldKindOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const EnumInfo* Info() {
    if constexpr (NamedEnum<E>) return &HoistEnumInfo(static_cast<E*>(nullptr));
    else return nullptr;
  }
  static long long GetValue(const void* f) { return static_cast<long long>(*static_cast<const E*>(f)); }
  static void SetValue(void* f, long long v) { *static_cast<E*>(f) = static_cast<E>(v); }
  static const FieldKind& Get() {
    static const EnumKindInfo info{&Info, &GetValue, &SetValue};
    static const FieldKind kind{&ReadEnum, &WriteEnum, &CopyByAssignment<E>, &info};
    return kind;
  }
};

// ---- lists ----

struct ListInfo {
  const FieldKind& (*element)();
  size_t (*size)(const void* list);
  void (*reset)(void* list, size_t n);  // n fresh elements
  void* (*at)(const void* list, size_t i);
};
void ReadList(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx);
void WriteList(const FieldKind& kind, Json& j, const void* field, WriteContext& ctx);
void CopyList(const FieldKind& kind, void* dst, const void* src, CopyContext& ctx);

template <class T> struct FieldKindOf<std::vector<T>> {
  static const FieldKind& Element() { return FieldKindOf<T>::Get(); }
  static size_t Size(const void* l) { return static_cast<const std::vector<T>*>(l)->size(); }
  static void Reset(void* l, size_t n) {
    auto* v = static_cast<std::vector<T>*>(l);
    v->clear();
    v->resize(n);  // sized once: deferred references point into the elements
  }
  static void* At(const void* l, size_t i) {
    return const_cast<T*>(&(*static_cast<const std::vector<T>*>(l))[i]);
  }
  static const FieldKind& Get() {
    static const ListInfo info{&Element, &Size, &Reset, &At};
    static const FieldKind kind{&ReadList, &WriteList, &CopyList, &info};
    return kind;
  }
};

// ---- references to objects and components of the scene ----

// Reads {"ref": "..."} or null; `assign` as for DeferReference. Sets nothing now.
void ReadReference(const Json& j, ReadContext& ctx, ReadContext::Assign assign);
void WriteReference(Json& j, const GameObject* target);
// `error` from a nested prefab load, with " (used at <file>: <path>)" when it names another file.
std::string WithOrigin(const std::string& error, const ReadContext& ctx);
template <class T> constexpr const char* ComponentLabel() {
  if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
  else return "the component";
}

struct ComponentReferenceInfo {
  const char* label;                          // the type in messages ("SpriteRenderer")
  bool (*put)(void* field, Component* c);      // the field = c as its type (null when c is not one); false then
  Component* (*get)(const void* field);
};
void ReadComponentReference(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx);
void WriteComponentReference(const FieldKind& kind, Json& j, const void* field, WriteContext& ctx);
void CopyComponentReference(const FieldKind& kind, void* dst, const void* src, CopyContext& ctx);

template <class T> struct FieldKindOf<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Put(void* f, Component* c) {
    T* t = dynamic_cast<T*>(c);
    *static_cast<T**>(f) = t;
    return t != nullptr;
  }
  static Component* GetValue(const void* f) { return *static_cast<T* const*>(f); }
  static const FieldKind& Get() {
    static const ComponentReferenceInfo info{ComponentLabel<T>(), &Put, &GetValue};
    static const FieldKind kind{&ReadComponentReference, &WriteComponentReference, &CopyComponentReference, &info};
    return kind;
  }
};

// ---- pointers to shared assets ----

struct AssetInfo {
  // Sets the field to the asset at `path`; false (with `problem`, or nothing for a plain missing file) when
  // there is none.
  bool (*load)(void* field, const std::string& path, std::string& problem);
  void (*clear)(void* field);
  const std::string* (*path)(const void* field);  // null when the field holds no asset
};
void ReadAsset(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx);
void WriteAsset(const FieldKind& kind, Json& j, const void* field, WriteContext& ctx);

template <class T> struct AssetKindOf {
  static bool Load(void* f, const std::string& path, std::string& problem) {
    T* asset = T::LoadAsset(path, problem);
    *static_cast<T**>(f) = asset;
    return asset != nullptr;
  }
  static void Clear(void* f) { *static_cast<T**>(f) = nullptr; }
  static const std::string* Path(const void* f) {
    const T* asset = *static_cast<T* const*>(f);
    return asset ? &asset->assetPath() : nullptr;
  }
  static const FieldKind& Get() {
    static const AssetInfo info{&Load, &Clear, &Path};
    static const FieldKind kind{&ReadAsset, &WriteAsset, &CopyByAssignment<T*>, &info};
    return kind;
  }
};

}  // namespace hoist::reflect

// A kind whose JSON code is written once in a .cpp (HOIST_DEFINE_FIELD_KIND there). At namespace scope.
#define HOIST_FIELD_KIND(...)                                                                       \
  template <> struct hoist::reflect::FieldKindOf<__VA_ARGS__> {                                     \
    static const ::hoist::reflect::FieldKind& Get();                                                \
  };
// Pointers to the shared assets of type T. At namespace scope, after T's declaration.
#define HOIST_ASSET_FIELD_KIND(T)                                                                   \
  template <> struct hoist::reflect::FieldKindOf<T*> : ::hoist::reflect::AssetKindOf<T> {};

// ---- scene-bound calls ----

// A call written in the scene: {"call": "GameManager.StartGame", "arg": "Option"}; the name is a method
// registered with HOIST_BINDABLE, checked when the scene loads.
struct PersistentCall {
  std::string call;
  std::string arg;
  void Invoke() const;  // logs (once per name) when the method is not registered
  template <class V> void Reflect(V& v) {
    v("call", call);
    v("arg", arg);
  }
  bool operator==(const PersistentCall&) const = default;
};
void InvokeAll(const std::vector<PersistentCall>& calls);

// ---- the built-in kinds (ReflectKinds.cpp) ----

HOIST_FIELD_KIND(bool)
HOIST_FIELD_KIND(int)
HOIST_FIELD_KIND(int64_t)
HOIST_FIELD_KIND(uint32_t)
HOIST_FIELD_KIND(float)
HOIST_FIELD_KIND(double)
HOIST_FIELD_KIND(std::string)
HOIST_FIELD_KIND(Vector2)
HOIST_FIELD_KIND(Vector3)
HOIST_FIELD_KIND(Vector4)
HOIST_FIELD_KIND(Vector2Int)
HOIST_FIELD_KIND(Color)
HOIST_FIELD_KIND(Rect)
HOIST_FIELD_KIND(PersistentCall)
HOIST_FIELD_KIND(GameObject*)
HOIST_FIELD_KIND(Transform*)
HOIST_FIELD_KIND(std::vector<bool>)

// ---- template bodies ----

namespace hoist::reflect {
template <class T> void ReadContext::Read(std::string_view key, const Json& j, T& out) {
  Read(key, j, static_cast<void*>(&out), FieldKindOf<T>::Get());
}
template <class T> void ReadContext::Read(size_t index, const Json& j, T& out) {
  Read(index, j, static_cast<void*>(&out), FieldKindOf<T>::Get());
}
}  // namespace hoist::reflect

// ---- declaration macros ----

#define HOIST_CAT_INNER(a, b) a##b
#define HOIST_CAT(a, b) HOIST_CAT_INNER(a, b)

// In the class body of every concrete component; `T` is the scene-file type name. It only declares the
// reflection of the fields: HOIST_REGISTER_COMPONENT in the component's .cpp defines it, so a header with
// a component needs no more than declarations of the types its fields point to.
#define HOIST_COMPONENT(T)                                                                          \
public:                                                                                             \
  static constexpr const char* StaticTypeName() { return #T; }                                      \
  const char* TypeName() const override { return #T; }                                              \
  void ReadFields(const Json& j, ::hoist::reflect::ReadContext& c) override;                        \
  void WriteFields(Json& j, ::hoist::reflect::WriteContext& c) override;                            \
  void CopyFieldsFrom(Component& s, ::hoist::reflect::CopyContext& c) override;                     \
  std::unique_ptr<Component> CreateSameType() const override;                                       \
  uint8_t phases() const override;                                                                  \
                                                                                                    \
private:

// What HOIST_COMPONENT declares, at namespace scope in a .cpp that sees the whole type of every field.
// HOIST_REGISTER_COMPONENT includes it; use it alone for a component scene files never name. The type's
// field table is written by the first walk over a component of the type; the JSON work is the engine's.
#define HOIST_DEFINE_COMPONENT(T)                                                                   \
  void T::ReadFields(const Json& j, ::hoist::reflect::ReadContext& c) {                             \
    ::hoist::reflect::ReadRecordFields(::hoist::reflect::RecordKindOf<T>::Get(), this, j, c, #T, true); \
  }                                                                                                 \
  void T::WriteFields(Json& j, ::hoist::reflect::WriteContext& c) {                                 \
    ::hoist::reflect::WriteRecordFields(::hoist::reflect::RecordKindOf<T>::Get(), this, j, c);      \
  }                                                                                                 \
  void T::CopyFieldsFrom(Component& s, ::hoist::reflect::CopyContext& c) {                          \
    ::hoist::reflect::CopyRecordFields(::hoist::reflect::RecordKindOf<T>::Get(), this,              \
                                       static_cast<T*>(&s), c);                                     \
  }                                                                                                 \
  std::unique_ptr<Component> T::CreateSameType() const { return std::make_unique<T>(); }            \
  uint8_t T::phases() const { return ::hoist::PhasesOf<T>(); }

// In one .cpp per component: defines its reflection and makes the type known to scene files and
// Instantiate.
#define HOIST_REGISTER_COMPONENT(T)                                                                 \
  HOIST_DEFINE_COMPONENT(T)                                                                         \
  static const bool HOIST_CAT(hoistRegisteredComponent_, __COUNTER__) =                             \
      ::hoist::reflect::RegisterComponentType(#T, []() -> std::unique_ptr<Component> {              \
        return std::make_unique<T>();                                                               \
      });

// Names the values of an enum for scene files and dumps. At namespace scope, in the enum's namespace:
//   enum class GameState { None, Idle, Run, Finish };
//   HOIST_ENUM(GameState, None, Idle, Run, Finish)
#define HOIST_ENUM(Type, ...)                                                                       \
  inline const ::hoist::reflect::EnumInfo& HoistEnumInfo(Type*) {                                   \
    static const ::hoist::reflect::EnumInfo info = ::hoist::reflect::MakeEnumInfo(                   \
        #__VA_ARGS__, [] {                                                                          \
          using enum Type;                                                                          \
          return ::hoist::reflect::EnumValues<Type>({__VA_ARGS__});                                 \
        }());                                                                                       \
    return info;                                                                                    \
  }

// A method a scene can call by name: HOIST_BINDABLE("GameManager.StartGame", [](const std::string& arg) {...})
#define HOIST_BINDABLE(name, ...)                                                                   \
  static const bool HOIST_CAT(hoistBindable_, __COUNTER__) = ::hoist::reflect::RegisterBindable(name, __VA_ARGS__);
