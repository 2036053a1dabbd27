// Reading scene and prefab files into the scene (the format is described in docs/scene-format.md).
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

using hoist::reflect::ReadContext;
using hoist::reflect::SceneError;

namespace {
// Children nested deeper than this are refused (every walk of the tree is recursive).
constexpr int kMaxObjectDepth = 100;
// Prefabs inside prefabs inside prefabs...
constexpr size_t kMaxPrefabChain = 16;
// Objects one load may make, counting prefab templates and every copy: includes and prefabs used several
// times multiply, and a few small files could otherwise ask for millions. The game's own scene makes far
// fewer.
constexpr size_t kMaxSceneObjects = 100000;

// Counts `t` itself plus everything below it, active or not, so a leaf gives 1 and an object with
// two children, one of which has a child of its own, gives 4.
size_t SubtreeSize(const Transform* t) {
  size_t n = 1;
  for (const Transform* c : t->children()) n += SubtreeSize(c);
  return n;
}

// Null when the scene has no engine; `Load` then goes straight to the disk, and a read context is
// built with a null store.
const hoist::ResourceStore* ResourcesOf(Scene& scene) {
  return scene.engine() ? &scene.engine()->resources() : nullptr;
}

}  // namespace

// Friend of Scene and GameObject: builds objects while the scene holds back Awake/OnEnable.
class SceneLoader {
public:
  SceneLoader(Scene& scene, ReadContext& ctx) : scene_(scene), ctx_(ctx) {}

  // One entry of an "objects" or "children" list; `prefabTop` marks the top object of a prefab file,
  // the base of its "./" references.
  GameObject* ReadObject(const Json& entry, Transform* parent, int depth, bool prefabTop) {
    // Top entries have depth 0, so depth 100 is the last one accepted and 101 fails. The code
    // after a `Fail` relies on it not returning: it throws, and the load functions catch it.
    if (depth > kMaxObjectDepth) ctx_.Fail("objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    // An include stands in for the entry itself, so depth and `prefabTop` pass through unchanged
    // and the included entry may again be an include or a prefab instance. Each `OpenInclude` that
    // returns an entry needs one `LeaveFile`.
    if (const Json* inc = ctx_.OpenInclude(entry)) {
      GameObject* go = ReadObject(*inc, parent, depth, prefabTop);
      ctx_.LeaveFile();
      return go;
    }
    if (!entry.is_object()) ctx_.Fail("expected an object entry");
    if (entry.contains("prefab")) return ReadPrefabInstance(entry, parent, depth);

    static const char* const kKeys[] = {"name", "active", "position", "rotation", "scale", "components",
                                        "children", "comment", "format"};
    // "format" has to stay last in the list: passing 8 instead of 9 cuts it off, so only the top
    // object of a prefab file may carry it.
    CheckKeys(entry, kKeys, prefabTop ? 9 : 8);
    std::string name = "GameObject";
    if (auto it = entry.find("name"); it != entry.end()) ctx_.Read("name", *it, name);
    CheckObjectBudget(1);
    GameObject* go = scene_.CreateObject(name, parent);
    // Set before components and children are read, because their "./" references start from this
    // object.
    if (prefabTop) ctx_.SetPrefabRoot(go);
    ReadPlacement(entry, go);
    ReadComponents(entry, go, false);
    ReadChildren(entry, go, depth);
    return go;
  }

  // Fails before the load would make more than kMaxSceneObjects objects.
  void CheckObjectBudget(size_t more) {
    // With 99,999 objects made, one more is accepted; with 99,990 made, a prefab of 11 objects is
    // refused. Callers ask before creating or copying, so the limit is not overshot first.
    if (scene_.loadedObjects_ + more <= kMaxSceneObjects) return;
    ctx_.Fail("the scene would make more than " + std::to_string(kMaxSceneObjects) +
              " objects (includes and prefabs used many times multiply)");
  }

  // A misspelled key stops the load instead of being ignored. The key is pushed first so the
  // reported JSON path ends at the offending entry.
  void CheckKeys(const Json& entry, const char* const* keys, size_t n) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (std::find_if(keys, keys + n, [&](const char* k) { return it.key() == k; }) != keys + n) continue;
      ctx_.PushKey(it.key());
      ctx_.Fail("unknown key '" + it.key() + "' of an object");
    }
  }

  void ReadPlacement(const Json& entry, GameObject* go) {
    if (auto it = entry.find("active"); it != entry.end()) {
      bool active = true;
      ctx_.Read("active", *it, active);
      // Writes the field directly, so reading "active" triggers no activation callbacks by itself;
      // that is why `TreeChanged` is called by hand here.
      go->activeSelf_ = active;
      Transform::TreeChanged();
    }
    Transform* t = go->transform();
    if (auto it = entry.find("position"); it != entry.end()) {
      // Starts from the current value. A missing key leaves the transform untouched, which for a
      // prefab instance means the placement copied from the template stays.
      Vector3 v = t->localPosition();
      ctx_.Read("position", *it, v);
      t->SetLocalPosition(v);
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
      Vector3 v = t->localEulerAngles();
      ctx_.Read("rotation", *it, v);
      t->SetLocalEulerAngles(v);
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
      Vector3 v = t->localScale();
      ctx_.Read("scale", *it, v);
      t->SetLocalScale(v);
    }
  }

  // With `overrideExisting` (a prefab instance) an entry first fills the instance's next unmatched
  // component of its type, and only adds a component when there is none.
  void ReadComponents(const Json& entry, GameObject* go, bool overrideExisting) {
    auto it = entry.find("components");
    if (it == entry.end()) return;
    ctx_.PushKey("components");
    // Includes work at two levels: the whole list may come from another file, and so may each
    // element. Every opened file is left before the path step around it is popped, keeping the two
    // stacks in step.
    const Json* list = ctx_.OpenInclude(*it);
    const Json& arr = list ? *list : *it;
    if (!arr.is_array()) ctx_.Fail("expected a list of components");
    // Components already claimed by an entry. If an instance has two components of one type and
    // the file lists three, the first two entries fill them in order and the third adds a new one.
    std::vector<Component*> matched;
    for (size_t i = 0; i < arr.size(); ++i) {
      ctx_.PushIndex(i);
      const Json* inc = ctx_.OpenInclude(arr[i]);
      const Json& c = inc ? *inc : arr[i];
      if (!c.is_object()) ctx_.Fail("expected a component {\"type\": ...}");
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) ctx_.Fail("missing the component \"type\"");
      std::string typeName = type->get<std::string>();
      Component* comp = nullptr;
      if (overrideExisting) {
        for (const auto& existing : go->components_) {
          if (typeName != existing->TypeName()) continue;
          if (std::find(matched.begin(), matched.end(), existing.get()) != matched.end()) continue;
          comp = existing.get();
          break;
        }
      }
      if (!comp) {
        // Checked before adding, so an unknown name is reported at its "type" key and the object
        // gets no component for it.
        if (!hoist::reflect::FindComponentType(typeName)) {
          ctx_.PushKey("type");
          ctx_.Fail("unknown component type '" + typeName + "'");
        }
        comp = go->AddComponentByName(typeName);
      }
      // Added components are recorded too; otherwise a later entry of the same type would
      // overwrite the one just made instead of adding another.
      matched.push_back(comp);
      if (auto en = c.find("enabled"); en != c.end()) {
        bool enabled = true;
        ctx_.Read("enabled", *en, enabled);
        comp->SetEnabled(enabled);
      }
      comp->ReadFields(c, ctx_);
      if (inc) ctx_.LeaveFile();
      ctx_.Pop();
    }
    if (list) ctx_.LeaveFile();
    ctx_.Pop();
  }

  void ReadChildren(const Json& entry, GameObject* go, int depth) {
    auto it = entry.find("children");
    if (it == entry.end()) return;
    ctx_.PushKey("children");
    const Json* list = ctx_.OpenInclude(*it);
    const Json& arr = list ? *list : *it;
    if (!arr.is_array()) ctx_.Fail("expected a list of objects");
    for (size_t i = 0; i < arr.size(); ++i) {
      ctx_.PushIndex(i);
      ReadObject(arr[i], go->transform(), depth + 1, false);
      ctx_.Pop();
    }
    if (list) ctx_.LeaveFile();
    ctx_.Pop();
  }

  GameObject* ReadPrefabInstance(const Json& entry, Transform* parent, int depth) {
    static const char* const kKeys[] = {"prefab", "name", "active", "position", "rotation", "scale",
                                        "components", "children", "comment"};
    CheckKeys(entry, kKeys, 9);
    // Indexing a const JSON object needs the key to exist; `ReadObject` has already checked that
    // before calling here.
    const Json& p = entry["prefab"];
    ctx_.PushKey("prefab");
    if (!p.is_string()) ctx_.Fail("expected a resource path");
    std::string error;
    GameObject* tmpl = scene_.LoadPrefabNested(p.get<std::string>(), &ctx_, error);
    // The nested load reports failure through a string and a null result. Throwing again here
    // makes the enclosing file fail as well, with the place of this entry added to the message.
    if (!tmpl) throw SceneError(hoist::reflect::WithOrigin(error, ctx_));
    ctx_.Pop();
    // The whole template is counted before the copy, since one instance entry can add many objects
    // at once.
    CheckObjectBudget(SubtreeSize(tmpl->transform()));
    GameObject* go = InstantiateObject(tmpl, parent, nullptr);
    if (!go) ctx_.Fail("could not copy the prefab");
    // Overrides: "./" inside the instance entry starts at the instance.
    GameObject* outerRoot = ctx_.prefabRoot();
    // The previous root is put back after the children are read, so entries that follow in the
    // enclosing file resolve "./" from their own prefab again. A failure skips that step, but it
    // also abandons this context.
    ctx_.SetPrefabRoot(go);
    if (auto it = entry.find("name"); it != entry.end()) ctx_.Read("name", *it, go->name);
    ReadPlacement(entry, go);
    ReadComponents(entry, go, true);
    ReadChildren(entry, go, depth);
    ctx_.SetPrefabRoot(outerRoot);
    return go;
  }

  // A reference target by absolute path; inactive objects count (panels are often authored hidden).
  GameObject* FindAbsolute(std::string_view path) const { return scene_.Find(path); }

private:
  Scene& scene_;
  ReadContext& ctx_;
};

// A missing path, a folder or an unreadable file gives no value, while an empty file gives an
// empty string. The `error_code` overload reports file system errors without throwing. A leading
// UTF-8 byte order mark is dropped so the parser sees only the JSON.
static std::optional<std::string> ReadFile(const std::filesystem::path& p) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  return text;
}

bool Scene::Load(std::string_view path, std::string& error) {
  std::optional<std::string> text;
  std::filesystem::path dir;
  // Resources win over a disk file of the same path. `dir` is filled only for a disk file:
  // "levels/a.json" gives "levels", while a resource leaves it empty and adds no search folder.
  if (const auto* res = ResourcesOf(*this)) text = res->LoadText(path);
  if (!text) {
    std::filesystem::path file{std::string(path)};
    text = ReadFile(file);
    if (text) dir = file.parent_path();
  }
  if (!text) {
    error = std::string(path) + ": scene file not found";
    return false;
  }
  // Kept in a member because prefabs loaded during this call also search this folder. It is
  // cleared afterwards so later loads don't inherit it.
  loadDir_ = dir;
  bool ok = LoadFromText(*text, path, error);
  loadDir_.clear();
  return ok;
}

bool Scene::LoadFromText(std::string_view text, std::string_view fileLabel, std::string& error) {
  std::string label(fileLabel);
  // Refused before anything is touched, so the objects already there survive; only a failure
  // during reading reaches `Clear`. Cached prefab templates are not roots and don't block a load.
  if (!roots_.empty()) {
    error = label + ": the scene already holds objects";
    return false;
  }
  ReadContext ctx(label, ResourcesOf(*this));
  ctx.scene = this;
  if (!loadDir_.empty()) ctx.AddSearchDir(loadDir_);
  SceneLoader loader(*this, ctx);
  error.clear();  // callers may pass the message of an earlier failure
  // Only the outermost load resets the count. Prefabs read inside it keep adding to the same total
  // and share one limit.
  if (loading_ == 0) loadedObjects_ = 0;
  ++loading_;
  try {
    Json doc;
    std::string parseError;
    if (!hoist::reflect::ParseGuarded(text, doc, parseError)) throw SceneError(label + ": " + parseError);
    if (!doc.is_object()) ctx.Fail("expected a scene object {\"format\": \"hoist-scene 1\", \"objects\": [...]}");
    // Header keys are checked before any object is built; "objects" is skipped here and read
    // below.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& key = it.key();
      if (key == "comment" || key == "objects") continue;
      ctx.PushKey(key);
      if (key == "format") {
        if (!it->is_string() || it->get<std::string>() != "hoist-scene 1")
          ctx.Fail("expected \"hoist-scene 1\"");
      } else if (key == "name") {
        if (!it->is_string()) ctx.Fail("expected a string");
        name_ = it->get<std::string>();
      } else {
        ctx.Fail("unknown key '" + key + "' of a scene");
      }
      ctx.Pop();
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) ctx.Fail("missing \"objects\"");
    ctx.PushKey("objects");
    const Json* inc = ctx.OpenInclude(*objects);
    const Json& list = inc ? *inc : *objects;
    if (!list.is_array()) ctx.Fail("expected a list of objects");
    for (size_t i = 0; i < list.size(); ++i) {
      ctx.PushIndex(i);
      loader.ReadObject(list[i], nullptr, 0, false);
      ctx.Pop();
    }
    if (inc) ctx.LeaveFile();
    ctx.Pop();
    // References wait until every object exists, so an entry may point at one that comes later in
    // the document. This also comes before any object wakes.
    ctx.ResolveReferences([&](std::string_view p) { return loader.FindAbsolute(p); });
  } catch (const SceneError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = label + ": " + e.what();
  }
  --loading_;
  // An empty message is the success flag, which is why `error` must be cleared before reading.
  if (!error.empty()) {
    Clear();
    return false;
  }
  // Everything is read and linked: wake the objects in document order.
  std::vector<Transform*> roots = roots_;
  // Walks a copy, since code run by waking objects may add or remove roots. The validity check
  // skips a root destroyed by one that woke earlier, and inactive roots stay asleep.
  for (Transform* r : roots)
    if (r->gameObject()->IsValid() && r->gameObject()->activeSelf()) AwakeAndEnable(r->gameObject());
  return true;
}

GameObject* Scene::LoadPrefab(std::string_view path, std::string& error) { return LoadPrefabNested(path, nullptr, error); }

GameObject* Scene::LoadPrefabNested(std::string_view path, ReadContext* outer, std::string& error) {
  // Paths that normalize alike share one template. If normalizing gives nothing, the path is used
  // as written.
  std::string key = hoist::ResourceStore::Normalize(path);
  if (key.empty()) key = std::string(path);
  // A template that was destroyed since it was cached is read again.
  if (auto it = prefabs_.find(key); it != prefabs_.end() && it->second->IsValid()) return it->second;
  // If a uses b and b uses a, the chain holds a and b when a is asked for again, and the message
  // reads "a -> b -> a". A prefab enters the cache only once complete, so the lookup above does
  // not return a half-read one.
  if (std::find(prefabsLoading_.begin(), prefabsLoading_.end(), key) != prefabsLoading_.end()) {
    std::string chain;
    for (const auto& p : prefabsLoading_) chain += p + " -> ";
    error = (outer ? outer->Where() + ": " : std::string()) + "prefab cycle: " + chain + key;
    return nullptr;
  }
  // Sixteen files may be in progress at once; a seventeenth is refused.
  if (prefabsLoading_.size() >= kMaxPrefabChain) {
    error = (outer ? outer->Where() + ": " : std::string()) + "prefabs nested more than " +
            std::to_string(kMaxPrefabChain) + " deep";
    return nullptr;
  }
  ReadContext ctx(key, ResourcesOf(*this));
  ctx.scene = this;
  if (outer)
    for (const auto& d : outer->searchDirs()) ctx.AddSearchDir(d);
  if (!loadDir_.empty()) ctx.AddSearchDir(loadDir_);
  std::optional<std::string> text = ctx.LoadTextResource(key);
  if (!text) {
    error = (outer ? outer->Where() + ": " : std::string()) + "missing prefab '" + std::string(path) + "'";
    return nullptr;
  }
  // Pushed only after the text was found, so the early returns above have nothing to undo. From
  // here on, success and caught failures both pass the matching pop.
  prefabsLoading_.push_back(key);
  GameObject* root = nullptr;
  error.clear();
  SceneLoader loader(*this, ctx);
  if (loading_ == 0) loadedObjects_ = 0;
  ++loading_;
  try {
    Json doc;
    std::string parseError;
    if (!hoist::reflect::ParseGuarded(*text, doc, parseError)) throw SceneError(key + ": " + parseError);
    if (!doc.is_object()) ctx.Fail("expected one object {\"name\": ..., \"components\": [...]}");
    // "format" is optional in a prefab, but if present it must match.
    if (auto f = doc.find("format"); f != doc.end() && (!f->is_string() || f->get<std::string>() != "hoist-prefab 1")) {
      ctx.PushKey("format");
      ctx.Fail("expected \"hoist-prefab 1\"");
    }
    // Building under the inactive store keeps the template's components from waking. Depth starts
    // again at 0 for each prefab file.
    root = loader.ReadObject(doc, PrefabStore()->transform(), 0, true);
    ctx.ResolveReferences([&](std::string_view p) { return loader.FindAbsolute(p); });
  } catch (const SceneError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = key + ": " + e.what();
  }
  --loading_;
  prefabsLoading_.pop_back();
  if (!error.empty()) {
    // The half-built template goes at the end of the frame; it never woke.
    if (prefabStore_) {
      // Copies the child list before marking. Every child that is not a cached template goes,
      // including the template of an enclosing prefab still being read.
      for (Transform* t : std::vector<Transform*>(prefabStore_->transform()->children())) {
        bool cached = false;
        for (const auto& [k, v] : prefabs_) cached = cached || v == t->gameObject();
        if (!cached) MarkDestroyed(t->gameObject());
      }
    }
    return nullptr;
  }
  // Cached only after its references resolved. Plain assignment also replaces an entry whose
  // template is no longer valid.
  prefabs_[key] = root;
  return root;
}
