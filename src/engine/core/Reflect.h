#pragma once
// Reflection of authored fields. A component or a plain record lists its fields once:
//
//   template <class V> void Reflect(V& v) { v("speed", speed); v("target", target); }
//
// and the same list drives scene loading (ReadContext), Instantiate's copy (CopyContext) and state dumps
// (WriteContext). A derived component calls its base's Reflect first: `Mode_Base::Reflect(v);`.
//
// Field kinds: bool, int, int64_t, uint32_t, float, double, std::string, enums (by name when declared
// with HOIST_ENUM, else by number), Vector2/3/4, Vector2Int, Color ("#RRGGBBAA" or [r,g,b,a]), Rect,
// std::vector of any kind, plain records (any type with a Reflect template), GameObject*, Transform*,
// T* of a component type ({"ref": "/Canvas/Panel"} or {"ref": "./Child"}), PersistentCall, and every kind
// another engine module adds.
//
// Adding a kind (how the media layer adds Sprite*, AudioClip*, Font*, ...): specialise ReflectTraits
//
//   template <> struct ReflectTraits<MyKind> {
//     static void Read(const Json& j, MyKind& out, hoist::reflect::ReadContext& ctx);  // ctx.Fail(...) on error
//     static void Write(Json& j, const MyKind& value, hoist::reflect::WriteContext& ctx);
//     static void Copy(MyKind& dst, const MyKind& src, hoist::reflect::CopyContext& ctx);
//   };
//
// next to the type's declaration (before any component that uses the kind). For a pointer to a shared
// asset, derive from AssetPointerTraits<T>, which needs `static T* LoadAsset(const std::string& path,
// std::string& problem)` and `const std::string& assetPath() const` on T:
//
//   template <> struct ReflectTraits<Sprite*> : hoist::reflect::AssetPointerTraits<Sprite> {};
//
// A value type with a Reflect template (AnimationCurve, Gradient) needs nothing; specialise only to
// accept a shorter authored form.
#include <charconv>
#include <filesystem>
#include <optional>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace hoist {
class ResourceStore;
}
class Scene;

// Primary template: a field type nobody taught the reflection about.
template <class T, class Enable = void> struct ReflectTraits {
  static_assert(sizeof(T) == 0, "no reflection for this field type: specialise ReflectTraits<T> (see Reflect.h)");
};

namespace hoist::reflect {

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

// ---- visitors ----

template <class T> concept Reflectable = !std::is_base_of_v<Component, T> && requires(T& t) {
  t.Reflect(std::declval<int&>());  // only the declaration is checked; any visitor type fits a template
};

struct RecordReader {
  const Json& obj;
  ReadContext& ctx;
  std::vector<std::string_view> seen;
  template <class T> void operator()(const char* name, T& field) {
    seen.emplace_back(name);
    auto it = obj.find(name);
    if (it != obj.end()) ctx.Read(std::string_view(name), *it, field);
  }
};

struct RecordWriter {
  Json& obj;
  WriteContext& ctx;
  template <class T> void operator()(const char* name, T& field);
};

struct FieldCollector {
  std::vector<void*>& out;
  template <class T> void operator()(const char*, T& field) { out.push_back(&field); }
};

struct FieldCopier {
  const std::vector<void*>& src;
  CopyContext& ctx;
  size_t next = 0;
  template <class T> void operator()(const char*, T& field) {
    ReflectTraits<T>::Copy(field, *static_cast<T*>(src[next++]), ctx);
  }
};

struct FieldNames {
  std::vector<std::string>& out;
  template <class T> void operator()(const char* name, T&) { out.emplace_back(name); }
};

// Checks that every key of `obj` is a field (or a reserved key of a component block: "type", "enabled").
void CheckUnknownKeys(const Json& obj, const std::vector<std::string_view>& seen, ReadContext& ctx,
                      const char* typeName, bool componentBlock);

template <class T> void ReadRecord(T& record, const Json& j, ReadContext& ctx, const char* typeName = nullptr,
                                   bool componentBlock = false) {
  if (!j.is_object()) ctx.Fail(std::string("expected an object") + (typeName ? std::string(" (") + typeName + ")" : ""));
  RecordReader reader{j, ctx, {}};
  record.Reflect(reader);
  CheckUnknownKeys(j, reader.seen, ctx, typeName, componentBlock);
}
template <class T> void WriteRecord(T& record, Json& j, WriteContext& ctx) {
  if (!j.is_object()) j = Json::object();
  RecordWriter writer{j, ctx};
  record.Reflect(writer);
}
template <class T> void CopyRecord(T& dst, T& src, CopyContext& ctx) {
  std::vector<void*> fields;
  FieldCollector collect{fields};
  src.Reflect(collect);
  FieldCopier copier{fields, ctx};
  dst.Reflect(copier);
}

// Plain-record JSON outside scenes (player records, score files): no references, no includes.
// FromJson leaves fields missing from `j` at their current values; with `strict` unknown keys are errors.
template <class T> Json ToJson(const T& record) {
  WriteContext ctx;
  Json j = Json::object();
  WriteRecord(const_cast<T&>(record), j, ctx);
  return j;
}
template <class T> bool FromJson(const Json& j, T& record, std::string* error = nullptr, bool strict = false,
                                 std::string_view label = "json");

// ---- asset pointers ----

template <class T> struct AssetPointerTraits {
  static void Read(const Json& j, T*& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a resource path (string) or null");
    const std::string& path = j.template get_ref<const std::string&>();
    if (path.empty()) {
      out = nullptr;
      return;
    }
    std::string problem;
    out = T::LoadAsset(path, problem);
    if (!out) ctx.Fail(problem.empty() ? "missing asset '" + path + "'" : problem);
  }
  static void Write(Json& j, T* const& v, WriteContext&) {
    if (v) j = v->assetPath();
    else j = nullptr;
  }
  static void Copy(T*& dst, T* const& src, CopyContext&) { dst = src; }
};

}  // namespace hoist::reflect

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

// ---- traits for the built-in kinds ----

template <> struct ReflectTraits<bool> {
  static void Read(const Json& j, bool& out, hoist::reflect::ReadContext& ctx);
  static void Write(Json& j, const bool& v, hoist::reflect::WriteContext&) { j = v; }
  static void Copy(bool& d, const bool& s, hoist::reflect::CopyContext&) { d = s; }
};
template <> struct ReflectTraits<int> {
  static void Read(const Json& j, int& out, hoist::reflect::ReadContext& ctx);
  static void Write(Json& j, const int& v, hoist::reflect::WriteContext&) { j = v; }
  static void Copy(int& d, const int& s, hoist::reflect::CopyContext&) { d = s; }
};
template <> struct ReflectTraits<int64_t> {
  static void Read(const Json& j, int64_t& out, hoist::reflect::ReadContext& ctx);
  static void Write(Json& j, const int64_t& v, hoist::reflect::WriteContext&) { j = v; }
  static void Copy(int64_t& d, const int64_t& s, hoist::reflect::CopyContext&) { d = s; }
};
template <> struct ReflectTraits<uint32_t> {
  static void Read(const Json& j, uint32_t& out, hoist::reflect::ReadContext& ctx);
  static void Write(Json& j, const uint32_t& v, hoist::reflect::WriteContext&) { j = v; }
  static void Copy(uint32_t& d, const uint32_t& s, hoist::reflect::CopyContext&) { d = s; }
};
template <> struct ReflectTraits<float> {
  static void Read(const Json& j, float& out, hoist::reflect::ReadContext& ctx);
  static void Write(Json& j, const float& v, hoist::reflect::WriteContext&);
  static void Copy(float& d, const float& s, hoist::reflect::CopyContext&) { d = s; }
};
template <> struct ReflectTraits<double> {
  static void Read(const Json& j, double& out, hoist::reflect::ReadContext& ctx);
  static void Write(Json& j, const double& v, hoist::reflect::WriteContext&);
  static void Copy(double& d, const double& s, hoist::reflect::CopyContext&) { d = s; }
};
template <> struct ReflectTraits<std::string> {
  static void Read(const Json& j, std::string& out, hoist::reflect::ReadContext& ctx);
  static void Write(Json& j, const std::string& v, hoist::reflect::WriteContext&) { j = v; }
  static void Copy(std::string& d, const std::string& s, hoist::reflect::CopyContext&) { d = s; }
};
#define HOIST_DECLARE_VALUE_TRAITS(T)                                                   \
  template <> struct ReflectTraits<T> {                                                 \
    static void Read(const Json& j, T& out, hoist::reflect::ReadContext& ctx);          \
    static void Write(Json& j, const T& v, hoist::reflect::WriteContext& ctx);          \
    static void Copy(T& d, const T& s, hoist::reflect::CopyContext&) { d = s; }         \
  };
HOIST_DECLARE_VALUE_TRAITS(Vector2)
HOIST_DECLARE_VALUE_TRAITS(Vector3)
HOIST_DECLARE_VALUE_TRAITS(Vector4)
HOIST_DECLARE_VALUE_TRAITS(Vector2Int)
HOIST_DECLARE_VALUE_TRAITS(Color)
HOIST_DECLARE_VALUE_TRAITS(Rect)
HOIST_DECLARE_VALUE_TRAITS(PersistentCall)
#undef HOIST_DECLARE_VALUE_TRAITS

namespace hoist::reflect {
// Reads an enum value by name or number; `typeLabel` names the enum in messages.
long long ReadEnumValue(const Json& j, const EnumInfo* info, ReadContext& ctx);
}

template <class E> struct ReflectTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const hoist::reflect::EnumInfo* Info() {
    if constexpr (hoist::reflect::NamedEnum<E>) return &HoistEnumInfo(static_cast<E*>(nullptr));
    else return nullptr;
  }
  static void Read(const Json& j, E& out, hoist::reflect::ReadContext& ctx) {
    out = static_cast<E>(hoist::reflect::ReadEnumValue(j, Info(), ctx));
  }
  static void Write(Json& j, const E& v, hoist::reflect::WriteContext&) {
    const auto* info = Info();
    const std::string* name = info ? info->NameOf(static_cast<long long>(v)) : nullptr;
    if (name) j = *name;
    else j = static_cast<long long>(v);
  }
  static void Copy(E& d, const E& s, hoist::reflect::CopyContext&) { d = s; }
};

template <class T> struct ReflectTraits<T, std::enable_if_t<hoist::reflect::Reflectable<T>>> {
  static void Read(const Json& j, T& out, hoist::reflect::ReadContext& ctx) { hoist::reflect::ReadRecord(out, j, ctx); }
  static void Write(Json& j, const T& v, hoist::reflect::WriteContext& ctx) {
    if (++ctx.depth > 64) {
      j = nullptr;
    } else {
      hoist::reflect::WriteRecord(const_cast<T&>(v), j, ctx);
    }
    --ctx.depth;
  }
  static void Copy(T& d, const T& s, hoist::reflect::CopyContext& ctx) {
    hoist::reflect::CopyRecord(d, const_cast<T&>(s), ctx);
  }
};

template <class T> struct ReflectTraits<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& out, hoist::reflect::ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list");
    out.clear();
    out.resize(j.size());  // sized once: deferred references point into the elements
    for (size_t i = 0; i < j.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        ctx.Read(i, j[i], b);
        out[i] = b;
      } else {
        ctx.Read(i, j[i], out[i]);
      }
    }
  }
  static void Write(Json& j, const std::vector<T>& v, hoist::reflect::WriteContext& ctx) {
    j = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      Json e;
      if constexpr (std::is_same_v<T, bool>) {
        e = static_cast<bool>(v[i]);
      } else {
        ReflectTraits<T>::Write(e, v[i], ctx);
      }
      j.push_back(std::move(e));
    }
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, hoist::reflect::CopyContext& ctx) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        d[i] = static_cast<bool>(s[i]);
      } else {
        ReflectTraits<T>::Copy(d[i], s[i], ctx);
      }
    }
  }
};

namespace hoist::reflect {
// Reads {"ref": "..."} or null; `assign` as for DeferReference. Sets nothing now.
void ReadReference(const Json& j, ReadContext& ctx, ReadContext::Assign assign);
void WriteReference(Json& j, const GameObject* target);
// `error` from a nested prefab load, with " (used at <file>: <path>)" when it names another file.
std::string WithOrigin(const std::string& error, const ReadContext& ctx);
template <class T> constexpr const char* ComponentLabel() {
  if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
  else return "the component";
}
}  // namespace hoist::reflect

// References to objects and components of the scene.
template <class T>
struct ReflectTraits<T*, std::enable_if_t<std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
                                          std::is_base_of_v<Component, T>>> {
  static void Read(const Json& j, T*& out, hoist::reflect::ReadContext& ctx) {
    out = nullptr;
    T** slot = &out;
    hoist::reflect::ReadReference(j, ctx, [slot](GameObject* go, std::string& problem) {
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = go;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *slot = go->transform();
      } else {
        *slot = go->GetComponent<T>();
        if (!*slot) {
          problem = std::string("object '") + go->transform()->GetPath() + "' has no " +
                    hoist::reflect::ComponentLabel<T>();
          return false;
        }
      }
      return true;
    });
  }
  static void Write(Json& j, T* const& v, hoist::reflect::WriteContext&) {
    const GameObject* go = nullptr;
    if (v) {
      if constexpr (std::is_same_v<T, GameObject>) go = v;
      else go = v->gameObject();
    }
    hoist::reflect::WriteReference(j, go);
  }
  static void Copy(T*& d, T* const& s, hoist::reflect::CopyContext& ctx) { d = ctx.Map(s); }
};

// ---- template bodies ----

namespace hoist::reflect {
template <class T> void ReadContext::Read(std::string_view key, const Json& j, T& out) {
  PushKey(key);
  if (const Json* inc = OpenInclude(j)) {
    ReflectTraits<T>::Read(*inc, out, *this);
    LeaveFile();
  } else {
    ReflectTraits<T>::Read(j, out, *this);
  }
  Pop();
}
template <class T> void ReadContext::Read(size_t index, const Json& j, T& out) {
  PushIndex(index);
  if (const Json* inc = OpenInclude(j)) {
    ReflectTraits<T>::Read(*inc, out, *this);
    LeaveFile();
  } else {
    ReflectTraits<T>::Read(j, out, *this);
  }
  Pop();
}
template <class T> void RecordWriter::operator()(const char* name, T& field) {
  Json v;
  ReflectTraits<T>::Write(v, field, ctx);
  obj[name] = std::move(v);
}
template <class T> bool FromJson(const Json& j, T& record, std::string* error, bool strict, std::string_view label) {
  ReadContext ctx{std::string(label)};
  try {
    if (strict) {
      ReadRecord(record, j, ctx);
    } else {
      if (!j.is_object()) ctx.Fail("expected an object");
      RecordReader reader{j, ctx, {}};
      record.Reflect(reader);
    }
    ctx.DropReferences();
    return true;
  } catch (const SceneError& e) {
    if (error) *error = e.what();
    return false;
  }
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
// HOIST_REGISTER_COMPONENT includes it; use it alone for a component scene files never name.
#define HOIST_DEFINE_COMPONENT(T)                                                                   \
  void T::ReadFields(const Json& j, ::hoist::reflect::ReadContext& c) {                             \
    ::hoist::reflect::ReadRecord(*this, j, c, #T, true);                                            \
  }                                                                                                 \
  void T::WriteFields(Json& j, ::hoist::reflect::WriteContext& c) {                                 \
    ::hoist::reflect::WriteRecord(*this, j, c);                                                     \
  }                                                                                                 \
  void T::CopyFieldsFrom(Component& s, ::hoist::reflect::CopyContext& c) {                          \
    ::hoist::reflect::CopyRecord(*this, static_cast<T&>(s), c);                                     \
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
