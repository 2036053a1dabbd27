/*
 * Tracks where a scene load stands as a stack of open files, each with its own JSON path, so an
 * error can name the exact spot. Includes push frames onto that stack and take their JSON from a
 * cache kept by the context. References to scene objects are queued while reading and looked up in
 * a later pass, because a target may not exist yet when its path is read. The file also holds the
 * name tables for component types and bindable methods, the enum name lists, and the calls a scene
 * can trigger by name.
 */
#include "engine/core/Reflect.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/ReflectTraits.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace hoist::reflect {

namespace {
// Includes and prefabs inside includes and prefabs: deeper than this is a cycle or a mistake.
constexpr int kMaxFileDepth = 24;
// JSON values that includes may bring into one file, counting every use: a file included many times by files
// that are themselves included many times multiplies.
constexpr size_t kMaxIncludedValues = 2000000;

// Counts the value itself plus everything below it: {"a": [1, 2]} gives 4, for the object, the
// list and two numbers. Keys are not counted.
size_t CountValues(const Json& j) {
  size_t n = 1;
  if (j.is_structured())
    for (const auto& e : j) n += CountValues(e);
  return n;
}
}  // namespace

std::string TypeOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    default: return "an unknown value";
  }
}

// ---- ReadContext ----

ReadContext::ReadContext(std::string file, const hoist::ResourceStore* resources) : resources_(resources) {
  // The bottom frame stays for the life of the context, since LeaveFile keeps at least one, so
  // frames_.back() is valid throughout.
  frames_.push_back(Frame{std::move(file), {}, nullptr});
}

ReadContext::~ReadContext() = default;

void ReadContext::Fail(std::string_view problem) const { throw SceneError(Where() + ": " + std::string(problem)); }

std::string ReadContext::Where() const {
  const Frame& f = frames_.back();
  std::string path;
  // Index segments already carry their brackets and attach without a dot: "objects", "[2]", "pos"
  // become objects[2].pos.
  for (const std::string& s : f.segments) {
    if (!s.empty() && s[0] == '[') path += s;
    else {
      if (!path.empty()) path += '.';
      path += s;
    }
  }
  if (path.empty()) path = "(top)";
  return f.file + ": " + path;
}

const std::string& ReadContext::file() const { return frames_.back().file; }

void ReadContext::PushKey(std::string_view key) { frames_.back().segments.emplace_back(key); }
void ReadContext::PushIndex(size_t index) { frames_.back().segments.push_back("[" + std::to_string(index) + "]"); }
void ReadContext::Pop() {
  if (!frames_.back().segments.empty()) frames_.back().segments.pop_back();
}

void ReadContext::EnterFile(std::string file, GameObject* prefabRoot) {
  // Tested before the push, so the starting file plus 24 nested ones are allowed and the next is
  // refused.
  if (static_cast<int>(frames_.size()) > kMaxFileDepth)
    Fail("includes and prefabs nested more than " + std::to_string(kMaxFileDepth) + " deep (a cycle?) at '" + file + "'");
  // An include has no prefab root of its own and inherits the surrounding one, so "./" paths
  // inside it still start at the same prefab.
  GameObject* root = prefabRoot ? prefabRoot : frames_.back().prefabRoot;
  frames_.push_back(Frame{std::move(file), {}, root});
}

// Call once per EnterFile or successful OpenInclude. If a.json is only an include of b.json, the
// frames are main, a, b with b marked chained: the loop drops b and the last line drops a.
void ReadContext::LeaveFile() {
  // An include that was only another include entered both files: leave the whole chain.
  while (frames_.size() > 1 && frames_.back().chained) frames_.pop_back();
  if (frames_.size() > 1) frames_.pop_back();
}

void ReadContext::SetPrefabRoot(GameObject* root) { frames_.back().prefabRoot = root; }
GameObject* ReadContext::prefabRoot() const { return frames_.back().prefabRoot; }

// Only an object whose single key is "include" counts; with further keys it is ordinary data and
// gives null. A non-null result points into jsonCache_, and the caller must balance it with
// LeaveFile.
const Json* ReadContext::OpenInclude(const Json& j) {
  if (!j.is_object() || j.size() != 1) return nullptr;
  auto it = j.find("include");
  if (it == j.end()) return nullptr;
  if (!it->is_string()) {
    // Pushed so the message path ends in "include". No Pop is needed because Fail throws.
    PushKey("include");
    Fail("expected a resource path (string)");
  }
  const Json* target = nullptr;
  bool chained = false;
  // The target may itself be only an include: follow the chain, so a cycle through it is found as one.
  for (const Json* at = &j; at;) {
    auto inc = at->find("include");
    if (!inc->is_string()) {
      PushKey("include");
      Fail("expected a resource path (string)");
    }
    std::string path = inc->get<std::string>();
    // Only files still open are compared, so including the same file twice side by side is fine.
    for (const Frame& f : frames_)
      if (f.file == path) Fail("'" + path + "' includes itself" + (chained ? " (through an include that is only an include)" : ""));
    // Loaded before EnterFile, so a missing resource is reported at the place that asked for it.
    target = &LoadJsonResource(path);
    // Charged on each use, even on a cache hit: a file of 1,000 values passes the limit of
    // 2,000,000 at its 2,001st use. LoadJsonResource has already stored the size under this same
    // path.
    includedValues_ += jsonSizes_[path];
    if (includedValues_ > kMaxIncludedValues)
      Fail("includes bring in more than " + std::to_string(kMaxIncludedValues) +
           " values (a file included many times by files that are included many times multiplies)");
    EnterFile(path);
    frames_.back().chained = chained;
    chained = true;
    at = target->is_object() && target->size() == 1 && target->contains("include") ? target : nullptr;
  }
  return target;
}

void ReadContext::AddSearchDir(std::filesystem::path dir) { searchDirs_.push_back(std::move(dir)); }

// The resource store is asked first with the path as given, then the search folders in the order
// they were added, with the normalized path.
std::optional<std::string> ReadContext::LoadTextResource(std::string_view path) const {
  if (resources_)
    if (auto text = resources_->LoadText(path)) return text;
  std::string rel = hoist::ResourceStore::Normalize(path);
  if (rel.empty()) return std::nullopt;
  for (const auto& dir : searchDirs_) {
    hoist::ResourceStore local(dir);
    if (auto text = local.LoadText(rel)) return text;
  }
  return std::nullopt;
}

// The cache key is the path text as given. The returned reference stays valid while the context
// lives, because the map holds each value through its own heap allocation.
const Json& ReadContext::LoadJsonResource(std::string_view path) {
  auto it = jsonCache_.find(path);
  if (it != jsonCache_.end()) return *it->second;
  auto text = LoadTextResource(path);
  if (!text) Fail("missing resource '" + std::string(path) + "'");
  auto parsed = std::make_unique<Json>();
  std::string error;
  // Thrown directly rather than through Fail, so the message starts with the resource that failed
  // to parse and not with the place that uses it. Nothing is cached in that case.
  if (!ParseGuarded(*text, *parsed, error)) throw SceneError(std::string(path) + ": " + error);
  const Json& ref = *parsed;
  jsonSizes_[std::string(path)] = CountValues(ref);
  jsonCache_.emplace(std::string(path), std::move(parsed));
  return ref;
}

bool ParseGuarded(std::string_view text, Json& out, std::string& error) {
  // Refuse absurd nesting before parsing: every later walk of the value is recursive.
  int depth = 0, line = 1, col = 1;
  // Brackets inside strings must not count as nesting, and an escaped quote must not end the
  // string: ["[[\"["] has depth 1.
  bool inString = false, escape = false;
  for (char ch : text) {
    if (ch == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
    if (inString) {
      if (escape) escape = false;
      else if (ch == '\\') escape = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') inString = true;
    else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonDepth) {
        // col has already moved past this character, hence the minus 1: the first character of a
        // line is column 1. Columns count bytes.
        error = "line " + std::to_string(line) + ", column " + std::to_string(col - 1) +
                ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return false;
      }
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return hoist::ParseJson(text, out, error);
}

void ReadContext::DeferReference(std::string path, Assign assign) {
  // The prefab root and location are captured now, since the frames will have changed by the time
  // the reference is resolved.
  deferred_.push_back(Deferred{std::move(path), prefabRoot(), Where(), std::move(assign)});
}

// Run this once the objects exist and while the recorded prefab roots are still alive. The first
// failure throws, and the references after it are discarded.
void ReadContext::ResolveReferences(const std::function<GameObject*(std::string_view)>& findAbsolute) {
  // Assignments may defer nothing new, but take the list first so a throw leaves no half-walked state.
  std::vector<Deferred> list;
  list.swap(deferred_);
  for (Deferred& d : list) {
    GameObject* target = nullptr;
    std::string_view p = d.path;
    if (p.starts_with("./") || p == ".") {
      // Both "." and "./" leave an empty rest, which means the prefab root itself.
      std::string_view rest = p == "." ? std::string_view() : p.substr(2);
      if (d.base) {
        Transform* t = rest.empty() ? d.base->transform() : d.base->transform()->Find(rest);
        target = t ? t->gameObject() : nullptr;
      } else if (!rest.empty()) {
        // Outside a prefab, "./A/B" is looked up as "/A/B". A bare "." has nothing to stand for
        // there and ends as dangling.
        target = findAbsolute("/" + std::string(rest));
      }
    } else if (p.starts_with("/")) {
      target = findAbsolute(p);
    }
    if (!target || !target->IsValid()) throw SceneError(d.where + ": dangling reference '" + d.path + "'");
    std::string problem;
    if (!d.assign(target, problem)) throw SceneError(d.where + ": " + problem);
  }
}

void ReadContext::DropReferences() { deferred_.clear(); }

// ---- registries ----

namespace {
// Registration macros run during static initialization, whose order across .cpp files is not
// fixed. A function-local static is built on first use, so the map exists whichever file registers
// first.
std::map<std::string, ComponentFactory, std::less<>>& ComponentTypes() {
  static std::map<std::string, ComponentFactory, std::less<>> types;
  return types;
}
std::map<std::string, BindableMethod, std::less<>>& Bindables() {
  static std::map<std::string, BindableMethod, std::less<>> methods;
  return methods;
}
}  // namespace

// Returns true so that a macro can run it as the initializer of a static bool. Registering a name
// again replaces the earlier factory.
bool RegisterComponentType(const char* name, ComponentFactory factory) {
  ComponentTypes()[name] = factory;
  return true;
}

ComponentFactory FindComponentType(std::string_view name) {
  auto it = ComponentTypes().find(name);
  return it == ComponentTypes().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentTypeNames() {
  std::vector<std::string> out;
  for (const auto& [name, f] : ComponentTypes()) out.push_back(name);
  return out;
}

bool RegisterBindable(const char* name, BindableMethod method) {
  Bindables()[name] = std::move(method);
  return true;
}

// The pointer stays valid as more methods are registered, because std::map does not move its
// elements.
const BindableMethod* FindBindable(std::string_view name) {
  auto it = Bindables().find(name);
  return it == Bindables().end() ? nullptr : &it->second;
}

std::vector<std::string> BindableNames() {
  std::vector<std::string> out;
  for (const auto& [name, m] : Bindables()) out.push_back(name);
  return out;
}

// ---- enums ----

const std::string* EnumInfo::NameOf(long long v) const {
  // Names and values pair up by index, and the shorter list sets the end. When two names share a
  // value, the first one declared is returned.
  for (size_t i = 0; i < values.size() && i < names.size(); ++i)
    if (values[i] == v) return &names[i];
  return nullptr;
}

const long long* EnumInfo::ValueOf(std::string_view name) const {
  for (size_t i = 0; i < values.size() && i < names.size(); ++i)
    if (names[i] == name) return &values[i];
  return nullptr;
}

std::string EnumInfo::List() const {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// Splits the text that HOIST_ENUM makes of its arguments: "None, Idle" gives "None" and "Idle", in
// the same order as the values.
EnumInfo MakeEnumInfo(const char* namesText, std::vector<long long> values) {
  EnumInfo info;
  std::string_view text(namesText);
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view name = text.substr(0, comma);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t')) name.remove_suffix(1);
    if (!name.empty()) info.names.emplace_back(name);
    // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  info.values = std::move(values);
  return info;
}

// ---- references ----

void ReadReference(const Json& j, ReadContext& ctx, ReadContext::Assign assign) {
  // Null returns without calling assign, so the field keeps whatever it held.
  if (j.is_null()) return;
  if (!j.is_object()) ctx.Fail("expected {\"ref\": \"/path\"}, {\"prefab\": \"path\"} or null, got " + TypeOf(j));
  auto ref = j.find("ref");
  auto prefab = j.find("prefab");
  // Exactly one key is allowed. Past this check, a missing "ref" means that prefab is a valid
  // iterator.
  if (j.size() != 1 || (ref == j.end() && prefab == j.end()))
    ctx.Fail("expected {\"ref\": \"/path\"}, {\"prefab\": \"path\"} or null");
  if (ref != j.end()) {
    if (!ref->is_string()) ctx.Fail("expected a path string after \"ref\"");
    std::string path = ref->get<std::string>();
    if (!(path.starts_with("/") || path.starts_with("./") || path == "."))
      ctx.Fail("reference '" + path + "' must start with '/' (from the scene root) or './' (from the prefab root)");
    // Scene paths wait for ResolveReferences, whereas a prefab below is loaded and assigned at
    // once.
    ctx.DeferReference(std::move(path), std::move(assign));
    return;
  }
  if (!prefab->is_string()) ctx.Fail("expected a resource path after \"prefab\"");
  if (!ctx.scene) ctx.Fail("prefab references are only read in scene files");
  std::string path = prefab->get<std::string>();
  std::string error;
  GameObject* root = ctx.scene->LoadPrefabNested(path, &ctx, error);
  if (!root) throw SceneError(WithOrigin(error, ctx));
  std::string problem;
  if (!assign(root, problem)) ctx.Fail(problem);
}

std::string WithOrigin(const std::string& error, const ReadContext& ctx) {
  // A problem inside another file names that file first; say where it was used from as well.
  if (error.starts_with(ctx.file() + ":")) return error;
  return error + " (used at " + ctx.Where() + ")";
}

void WriteReference(Json& j, const GameObject* target) {
  if (!target) {
    j = nullptr;
    return;
  }
  j = Json::object();
  j["ref"] = target->transform()->GetPath();
}

}  // namespace hoist::reflect

// ---- scene-bound calls ----

void PersistentCall::Invoke() const {
  if (const auto* method = hoist::reflect::FindBindable(call)) {
    (*method)(arg);
    return;
  }
  static std::set<std::string> reported;
  // insert reports true only for a name not seen before, so a call repeated every frame logs once.
  // The set is shared by all PersistentCall objects.
  if (reported.insert(call).second) Debug::LogError("no bindable method '" + call + "'");
}

void InvokeAll(const std::vector<PersistentCall>& calls) {
  // A call may change the list it came from (a button rewiring itself): walk a copy.
  if (calls.size() == 1) {
    // A single call is copied without allocating a second vector. The copy also keeps arg alive
    // while the method holds a reference to it, even if the list is cleared meanwhile.
    PersistentCall one = calls[0];
    one.Invoke();
    return;
  }
  std::vector<PersistentCall> copy = calls;
  for (const auto& c : copy) c.Invoke();
}
