/*
 * Reads JSON values into typed fields and writes them back, with every failure thrown as a
 * SceneError that names the place. ReadContext keeps a stack of open files, each with its own path
 * of keys and indexes; readers push a segment before reading a nested value and pop it afterwards.
 * Includes are loaded through a cache and entered as new frames, while references to objects are
 * queued and assigned later by ResolveReferences. Two name registries supply component factories
 * and bindable methods, and calls stored in scenes are looked up in the second.
 */
#include "engine/core/Reflect.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace hoist::reflect {

namespace {
// Includes and prefabs inside includes and prefabs: deeper than this is a cycle or a mistake.
constexpr int kMaxFileDepth = 24;
// JSON values that includes may bring into one file, counting every use: a file included many times by files
// that are themselves included many times multiplies.
constexpr size_t kMaxIncludedValues = 2000000;

// Counts the value itself as well as what it holds: {"a": [1, 2]} gives 4, for the object, the
// list and the two numbers.
size_t CountValues(const Json& j) {
  size_t n = 1;
  if (j.is_structured())
    for (const auto& e : j) n += CountValues(e);
  return n;
}

// Wording for error messages. The JSON library stores signed and unsigned integers as different
// types, but both read as "an integer" here.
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
}  // namespace

// ---- ReadContext ----

ReadContext::ReadContext(std::string file, const hoist::ResourceStore* resources) : resources_(resources) {
  // This bottom frame stays for the life of the context, because LeaveFile never pops the last
  // one. That is why the other methods can use frames_.back() without a check.
  frames_.push_back(Frame{std::move(file), {}, nullptr});
}

ReadContext::~ReadContext() = default;

// Always throws, and readers depend on it: several end in a call to Fail with no return after it.
// Segments pushed before the call become part of the message.
void ReadContext::Fail(std::string_view problem) const { throw SceneError(Where() + ": " + std::string(problem)); }

std::string ReadContext::Where() const {
  const Frame& f = frames_.back();
  std::string path;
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

// Each push needs a matching Pop once the nested value has been read, or later messages name the
// wrong place. On failure no Pop is needed, as the exception abandons the read.
void ReadContext::PushKey(std::string_view key) { frames_.back().segments.emplace_back(key); }
void ReadContext::PushIndex(size_t index) { frames_.back().segments.push_back("[" + std::to_string(index) + "]"); }
void ReadContext::Pop() {
  if (!frames_.back().segments.empty()) frames_.back().segments.pop_back();
}

// Starts a file with an empty path. Without a prefab root of its own it inherits the one of the
// file around it, so "./" references inside an include still start from the enclosing prefab.
void ReadContext::EnterFile(std::string file, GameObject* prefabRoot) {
  // The starting file counts as a frame, so 24 files can be nested below it and the 25th fails.
  // The check runs before the push, so the message points at the place that asked for the file.
  if (static_cast<int>(frames_.size()) > kMaxFileDepth)
    Fail("includes and prefabs nested more than " + std::to_string(kMaxFileDepth) + " deep (a cycle?) at '" + file + "'");
  GameObject* root = prefabRoot ? prefabRoot : frames_.back().prefabRoot;
  frames_.push_back(Frame{std::move(file), {}, root});
}

void ReadContext::LeaveFile() {
  // An include that was only another include entered both files: leave the whole chain.
  while (frames_.size() > 1 && frames_.back().chained) frames_.pop_back();
  // Pops the first file of the chain, which is not marked as chained; the size check protects the
  // bottom frame.
  if (frames_.size() > 1) frames_.pop_back();
}

// Changes the innermost frame only. Files entered afterwards inherit this root, files already open
// below it do not.
void ReadContext::SetPrefabRoot(GameObject* root) { frames_.back().prefabRoot = root; }
GameObject* ReadContext::prefabRoot() const { return frames_.back().prefabRoot; }

// Returns null when the value is not an include, and the caller then reads the value itself.
// Otherwise it returns the included content with its file already entered, so the caller must call
// LeaveFile once when done.
const Json* ReadContext::OpenInclude(const Json& j) {
  // Only an object whose single member is "include" qualifies; with a second member beside it the
  // object is treated as ordinary data.
  if (!j.is_object() || j.size() != 1) return nullptr;
  auto it = j.find("include");
  if (it == j.end()) return nullptr;
  if (!it->is_string()) {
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
    // Compares with every file still open, not just the direct parent: when a includes b and b
    // includes a, the second a is found at the bottom of the stack.
    for (const Frame& f : frames_)
      if (f.file == path) Fail("'" + path + "' includes itself" + (chained ? " (through an include that is only an include)" : ""));
    target = &LoadJsonResource(path);
    // Must follow LoadJsonResource, which fills in the size on first load. The full size is added
    // on every use, cached or not: a file of 1000 values passes the limit at its 2001st use.
    includedValues_ += jsonSizes_[path];
    if (includedValues_ > kMaxIncludedValues)
      Fail("includes bring in more than " + std::to_string(kMaxIncludedValues) +
           " values (a file included many times by files that are included many times multiplies)");
    EnterFile(path);
    // Marks the second and later files of a chain. If A holds only an include of B, A is entered
    // unmarked and B marked, and a single LeaveFile leaves both.
    frames_.back().chained = chained;
    chained = true;
    // Goes round again only while the loaded content is itself a lone include; otherwise target is
    // the real content and the loop ends.
    at = target->is_object() && target->size() == 1 && target->contains("include") ? target : nullptr;
  }
  return target;
}

void ReadContext::AddSearchDir(std::filesystem::path dir) { searchDirs_.push_back(std::move(dir)); }

// The resource store has priority; the search folders are tried after it in the order they were
// added, and the first hit wins. A path that normalizes to nothing is not looked up in the
// folders.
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

// Loads and parses a resource once per context; later uses get the cached value. A text that fails
// to parse throws before anything is cached.
const Json& ReadContext::LoadJsonResource(std::string_view path) {
  auto it = jsonCache_.find(path);
  if (it != jsonCache_.end()) return *it->second;
  auto text = LoadTextResource(path);
  if (!text) Fail("missing resource '" + std::string(path) + "'");
  auto parsed = std::make_unique<Json>();
  std::string error;
  // Thrown directly instead of through Fail, because the problem lies inside the loaded resource,
  // whose frame has not been entered yet.
  if (!ParseGuarded(*text, *parsed, error)) throw SceneError(std::string(path) + ": " + error);
  const Json& ref = *parsed;
  jsonSizes_[std::string(path)] = CountValues(ref);
  // The value lives on the heap behind the unique_ptr, so ref stays valid after this move and
  // while the cache grows.
  jsonCache_.emplace(std::string(path), std::move(parsed));
  return ref;
}

bool ParseGuarded(std::string_view text, Json& out, std::string& error) {
  // Refuse absurd nesting before parsing: every later walk of the value is recursive.
  int depth = 0, line = 1, col = 1;
  // Brackets inside strings must not count as nesting, so the scan follows quotes and skips
  // escaped characters: in "a\"[" the bracket is still text.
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
        // col has already moved past the bracket, hence the minus one. Columns count bytes, so a
        // multi-byte character advances them by more than one.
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

// Captures the prefab root and the location now, because the frame they come from may be gone by
// the time the reference is resolved.
void ReadContext::DeferReference(std::string path, Assign assign) {
  deferred_.push_back(Deferred{std::move(path), prefabRoot(), Where(), std::move(assign)});
}

// Runs after the objects exist. "." and "./" mean the prefab root itself and "./a/b" a descendant
// of it. Without a prefab root "./a/b" is looked up as "/a/b", while a bare "." finds nothing and
// is reported as dangling.
void ReadContext::ResolveReferences(const std::function<GameObject*(std::string_view)>& findAbsolute) {
  // Assignments may defer nothing new, but take the list first so a throw leaves no half-walked state.
  std::vector<Deferred> list;
  list.swap(deferred_);
  for (Deferred& d : list) {
    GameObject* target = nullptr;
    std::string_view p = d.path;
    if (p.starts_with("./") || p == ".") {
      std::string_view rest = p == "." ? std::string_view() : p.substr(2);
      if (d.base) {
        Transform* t = rest.empty() ? d.base->transform() : d.base->transform()->Find(rest);
        target = t ? t->gameObject() : nullptr;
      } else if (!rest.empty()) {
        target = findAbsolute("/" + std::string(rest));
      }
    } else if (p.starts_with("/")) {
      target = findAbsolute(p);
    }
    if (!target || !target->IsValid()) throw SceneError(d.where + ": dangling reference '" + d.path + "'");
    std::string problem;
    // The assignment can refuse the target and explain why; the message uses the location stored
    // when the reference was read.
    if (!d.assign(target, problem)) throw SceneError(d.where + ": " + problem);
  }
}

// Discards the queued references without running their assignments.
void ReadContext::DropReferences() { deferred_.clear(); }

// ---- registries ----

namespace {
// A function-local static is built on first use, so a registration made while another file's
// globals are being initialised still finds a constructed map.
std::map<std::string, ComponentFactory, std::less<>>& ComponentTypes() {
  static std::map<std::string, ComponentFactory, std::less<>> types;
  return types;
}
std::map<std::string, BindableMethod, std::less<>>& Bindables() {
  static std::map<std::string, BindableMethod, std::less<>> methods;
  return methods;
}
}  // namespace

// A second registration under the same name replaces the first. The constant true result lets the
// call initialise a static variable.
bool RegisterComponentType(const char* name, ComponentFactory factory) {
  ComponentTypes()[name] = factory;
  return true;
}

// Null means the name is unknown. The map compares string views directly, so no temporary string
// is built.
ComponentFactory FindComponentType(std::string_view name) {
  auto it = ComponentTypes().find(name);
  return it == ComponentTypes().end() ? nullptr : it->second;
}

// Names come out sorted, because the map is ordered by name.
std::vector<std::string> ComponentTypeNames() {
  std::vector<std::string> out;
  for (const auto& [name, f] : ComponentTypes()) out.push_back(name);
  return out;
}

bool RegisterBindable(const char* name, BindableMethod method) {
  Bindables()[name] = std::move(method);
  return true;
}

// The pointer refers to the map's own entry. Later registrations do not move it, though
// registering the same name again changes the method behind it.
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
  // Stops at the shorter of the two lists, so lists of different length are never read past the
  // end. When two names share a value, the first one is returned.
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

// Splits the comma-separated names, trims them and drops blank ones: "Red, Green," gives Red and
// Green. Values pair with names by position, so both must be in the same order.
EnumInfo MakeEnumInfo(const char* namesText, std::vector<long long> values) {
  EnumInfo info;
  std::string_view text(namesText);
  while (!text.empty()) {
    size_t comma = text.find(',');
    // With no comma left, comma is npos and substr returns the rest of the text as the last name.
    std::string_view name = text.substr(0, comma);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t')) name.remove_suffix(1);
    if (!name.empty()) info.names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  info.values = std::move(values);
  return info;
}

// Accepts a listed name or a whole number. A number only has to fit in an int and is not compared
// with the listed values; without an info only numbers are accepted.
long long ReadEnumValue(const Json& j, const EnumInfo* info, ReadContext& ctx) {
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    if (!info) ctx.Fail("expected a number for this enum, got '" + name + "'");
    const long long* v = info->ValueOf(name);
    if (!v) ctx.Fail("unknown value '" + name + "' (expected one of " + info->List() + ")");
    return *v;
  }
  if (j.is_number_integer()) {
    // Large unsigned values are rejected before the signed read, which would wrap them:
    // 18446744073709551615 would come back as -1.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      ctx.Fail("number out of range");
    long long v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ctx.Fail("number out of range");
    return v;
  }
  ctx.Fail(std::string("expected a name") + (info ? " (" + info->List() + ")" : "") + " or a number, got " + TypeOf(j));
}

// ---- field checks ----

void CheckUnknownKeys(const Json& obj, const std::vector<std::string_view>& seen, ReadContext& ctx,
                      const char* typeName, bool componentBlock) {
  // Fails on the first key that is not in seen, so the caller must have recorded the known fields
  // first. A misspelt field is reported this way instead of being ignored.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    // These two keys belong to the block around a component and are not among its fields.
    if (componentBlock && (key == "type" || key == "enabled")) continue;
    if (std::find(seen.begin(), seen.end(), std::string_view(key)) != seen.end()) continue;
    ctx.PushKey(key);
    ctx.Fail(std::string("unknown field '") + key + "'" + (typeName ? std::string(" of ") + typeName : std::string()));
  }
}

// ---- references ----

void ReadReference(const Json& j, ReadContext& ctx, ReadContext::Assign assign) {
  // Null returns without calling assign, so the field keeps the value it already had.
  if (j.is_null()) return;
  if (!j.is_object()) ctx.Fail("expected {\"ref\": \"/path\"}, {\"prefab\": \"path\"} or null, got " + TypeOf(j));
  auto ref = j.find("ref");
  auto prefab = j.find("prefab");
  if (j.size() != 1 || (ref == j.end() && prefab == j.end()))
    ctx.Fail("expected {\"ref\": \"/path\"}, {\"prefab\": \"path\"} or null");
  if (ref != j.end()) {
    if (!ref->is_string()) ctx.Fail("expected a path string after \"ref\"");
    std::string path = ref->get<std::string>();
    if (!(path.starts_with("/") || path.starts_with("./") || path == "."))
      ctx.Fail("reference '" + path + "' must start with '/' (from the scene root) or './' (from the prefab root)");
    // The target may be an object that is created later in the same read, so the lookup waits for
    // ResolveReferences.
    ctx.DeferReference(std::move(path), std::move(assign));
    return;
  }
  if (!prefab->is_string()) ctx.Fail("expected a resource path after \"prefab\"");
  if (!ctx.scene) ctx.Fail("prefab references are only read in scene files");
  std::string path = prefab->get<std::string>();
  std::string error;
  // Unlike a path reference, a prefab is loaded and assigned at once, because its root object
  // exists as soon as the load returns.
  GameObject* root = ctx.scene->LoadPrefabNested(path, &ctx, error);
  if (!root) throw SceneError(WithOrigin(error, ctx));
  std::string problem;
  if (!assign(root, problem)) ctx.Fail(problem);
}

// For example, an error from door.json met while reading level.json gets " (used at level.json:
// ...)" added, while an error that already starts with level.json is returned unchanged.
std::string WithOrigin(const std::string& error, const ReadContext& ctx) {
  // A problem inside another file names that file first; say where it was used from as well.
  if (error.starts_with(ctx.file() + ":")) return error;
  return error + " (used at " + ctx.Where() + ")";
}

// A null target is written as null, the form ReadReference accepts as no reference.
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
  // The name is looked up on every call, so a method registered or replaced later takes effect
  // without changing the stored call.
  if (const auto* method = hoist::reflect::FindBindable(call)) {
    (*method)(arg);
    return;
  }
  // Shared by all calls for the whole run: a missing name is logged the first time only, however
  // often it is invoked.
  static std::set<std::string> reported;
  if (reported.insert(call).second) Debug::LogError("no bindable method '" + call + "'");
}

void InvokeAll(const std::vector<PersistentCall>& calls) {
  // A call may change the list it came from (a button rewiring itself): walk a copy.
  if (calls.size() == 1) {
    // One element is copied by itself, which spares building a vector for the common single call.
    PersistentCall one = calls[0];
    one.Invoke();
    return;
  }
  std::vector<PersistentCall> copy = calls;
  for (const auto& c : copy) c.Invoke();
}

// ---- built-in kinds ----

using hoist::reflect::ReadContext;
using hoist::reflect::WriteContext;

namespace {
std::string KindOf(const Json& j) { return hoist::reflect::TypeOf(j); }

double ReadNumber(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + KindOf(j));
  double v = j.get<double>();
  if (!std::isfinite(v)) ctx.Fail("number out of range");
  return v;
}

// The range is checked as a double, because converting a value beyond the float range is
// undefined. 1e39 is a valid double but fails here.
float ReadFloat(const Json& j, ReadContext& ctx) {
  double v = ReadNumber(j, ctx);
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) ctx.Fail("number out of range for a float");
  return static_cast<float>(v);
}

// The JSON library stores a number as unsigned, signed or float, and each form needs its own range
// check before the cast. Unsigned is tested first because is_number_integer is true for it as
// well.
template <class I> I ReadInteger(const Json& j, ReadContext& ctx) {
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) ctx.Fail("number out of range");
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      // Tested before the cast to unsigned, which would turn -1 into a huge positive number.
      if (v < 0) ctx.Fail("expected a number of at least 0");
      if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max())) ctx.Fail("number out of range");
    } else {
      if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) || v > static_cast<int64_t>(std::numeric_limits<I>::max()))
        ctx.Fail("number out of range");
    }
    return static_cast<I>(v);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 3.0 is an integer written by a tool that prints all numbers as floats; 3.5 is not.
    if (!std::isfinite(d) || d != std::floor(d)) ctx.Fail("expected a whole number");
    // The upper bound as a power of two: max() itself rounds up to it for the 64-bit types.
    if (d < static_cast<double>(std::numeric_limits<I>::min()) || d >= std::ldexp(1.0, std::numeric_limits<I>::digits))
      ctx.Fail("number out of range");
    // The checks above make this cast exact. For int the upper bound is 2^31, so 2147483647.0
    // passes and 2147483648.0 fails.
    return static_cast<I>(d);
  }
  ctx.Fail("expected a whole number, got " + KindOf(j));
}

// [x, y, ...] or {"x": .., "y": ..}; missing object members keep their defaults.
void ReadFloats(const Json& j, ReadContext& ctx, float* out, const char* const* names, size_t n, const char* what) {
  // A list must have exactly n entries, whereas an object may name just some of them. Callers pass
  // a local array preloaded with defaults and copy it back on success, so a failure halfway leaves
  // their field untouched.
  if (j.is_array()) {
    if (j.size() != n) ctx.Fail(std::string("expected ") + what + " as a list of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
      ctx.PushIndex(i);
      out[i] = ReadFloat(j[i], ctx);
      ctx.Pop();
    }
    return;
  }
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Ends as the index of the matching name, or as n when there is none. Only the first n names
      // count, so "z" is unknown for a Vector2.
      size_t k = 0;
      while (k < n && it.key() != names[k]) ++k;
      ctx.PushKey(it.key());
      if (k == n) ctx.Fail(std::string("unknown field '") + it.key() + "' of " + what);
      out[k] = ReadFloat(*it, ctx);
      ctx.Pop();
    }
    return;
  }
  ctx.Fail(std::string("expected ") + what + " as a list of " + std::to_string(n) + " numbers, got " + KindOf(j));
}

Json FloatList(std::initializer_list<float> values) {
  Json a = Json::array();
  for (float f : values) a.push_back(hoist::ShortestDouble(f));
  return a;
}

// A name's position here is its index in the float array given to ReadFloats. Vectors of two,
// three and four parts share this table by using its first n names.
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};
}  // namespace

void ReflectTraits<bool>::Read(const Json& j, bool& out, ReadContext& ctx) {
  if (!j.is_boolean()) ctx.Fail("expected true or false, got " + KindOf(j));
  out = j.get<bool>();
}
void ReflectTraits<int>::Read(const Json& j, int& out, ReadContext& ctx) { out = ReadInteger<int>(j, ctx); }
void ReflectTraits<int64_t>::Read(const Json& j, int64_t& out, ReadContext& ctx) { out = ReadInteger<int64_t>(j, ctx); }
void ReflectTraits<uint32_t>::Read(const Json& j, uint32_t& out, ReadContext& ctx) {
  out = ReadInteger<uint32_t>(j, ctx);
}
void ReflectTraits<float>::Read(const Json& j, float& out, ReadContext& ctx) { out = ReadFloat(j, ctx); }
void ReflectTraits<float>::Write(Json& j, const float& v, WriteContext&) {
  // JSON has no form for NaN or infinity, so such a value is written as null.
  if (std::isfinite(v)) j = hoist::ShortestDouble(v);
  else j = nullptr;
}
void ReflectTraits<double>::Read(const Json& j, double& out, ReadContext& ctx) { out = ReadNumber(j, ctx); }
void ReflectTraits<double>::Write(Json& j, const double& v, WriteContext&) {
  if (std::isfinite(v)) j = v;
  else j = nullptr;
}
void ReflectTraits<std::string>::Read(const Json& j, std::string& out, ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a string, got " + KindOf(j));
  out = j.get<std::string>();
}

void ReflectTraits<Vector2>::Read(const Json& j, Vector2& out, ReadContext& ctx) {
  // Starts from the current value so that an object can change one part: {"y": 5} read into (1, 2)
  // gives (1, 5).
  float f[2] = {out.x, out.y};
  ReadFloats(j, ctx, f, kXYZW, 2, "a Vector2");
  out = {f[0], f[1]};
}
void ReflectTraits<Vector2>::Write(Json& j, const Vector2& v, WriteContext&) { j = FloatList({v.x, v.y}); }
void ReflectTraits<Vector3>::Read(const Json& j, Vector3& out, ReadContext& ctx) {
  float f[3] = {out.x, out.y, out.z};
  // [x, y] is accepted for a Vector3 (z stays as it was): scenes of a 2D game write flat positions.
  if (j.is_array() && j.size() == 2) ReadFloats(j, ctx, f, kXYZW, 2, "a Vector3");
  else ReadFloats(j, ctx, f, kXYZW, 3, "a Vector3");
  // Reading [4, 5] into (1, 2, 3) gives (4, 5, 3).
  out = {f[0], f[1], f[2]};
}
void ReflectTraits<Vector3>::Write(Json& j, const Vector3& v, WriteContext&) { j = FloatList({v.x, v.y, v.z}); }
void ReflectTraits<Vector4>::Read(const Json& j, Vector4& out, ReadContext& ctx) {
  float f[4] = {out.x, out.y, out.z, out.w};
  ReadFloats(j, ctx, f, kXYZW, 4, "a Vector4");
  out = {f[0], f[1], f[2], f[3]};
}
void ReflectTraits<Vector4>::Write(Json& j, const Vector4& v, WriteContext&) { j = FloatList({v.x, v.y, v.z, v.w}); }
void ReflectTraits<Vector2Int>::Read(const Json& j, Vector2Int& out, ReadContext& ctx) {
  // Only the list form is accepted here, not an object with x and y. Each entry may still be
  // written as a whole float such as 3.0.
  if (!j.is_array() || j.size() != 2) ctx.Fail("expected a Vector2Int as a list of 2 whole numbers, got " + KindOf(j));
  int v[2];
  for (size_t i = 0; i < 2; ++i) {
    ctx.PushIndex(i);
    v[i] = ReadInteger<int>(j[i], ctx);
    ctx.Pop();
  }
  out = {v[0], v[1]};
}
void ReflectTraits<Vector2Int>::Write(Json& j, const Vector2Int& v, WriteContext&) { j = Json::array({v.x, v.y}); }
void ReflectTraits<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    // Parsed into a local first, so a malformed string leaves out unchanged.
    Color c;
    if (!Color::TryParseHex(j.get_ref<const std::string&>(), c))
      ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got '" + j.get<std::string>() + "'");
    out = c;
    return;
  }
  // Alpha starts at 1 instead of the current value, so a colour given without alpha is opaque.
  // Reading {"r": 1} into (0.2, 0.4, 0.6, 0.5) gives (1, 0.4, 0.6, 1).
  float f[4] = {out.r, out.g, out.b, 1.0f};
  if (j.is_array() && j.size() == 3) ReadFloats(j, ctx, f, kRGBA, 3, "a colour");
  else ReadFloats(j, ctx, f, kRGBA, 4, "a colour");
  out = {f[0], f[1], f[2], f[3]};
}
void ReflectTraits<Color>::Write(Json& j, const Color& v, WriteContext&) { j = FloatList({v.r, v.g, v.b, v.a}); }
void ReflectTraits<Rect>::Read(const Json& j, Rect& out, ReadContext& ctx) {
  float f[4] = {out.x, out.y, out.width, out.height};
  ReadFloats(j, ctx, f, kRect, 4, "a Rect");
  out = {f[0], f[1], f[2], f[3]};
}
void ReflectTraits<Rect>::Write(Json& j, const Rect& v, WriteContext&) {
  j = FloatList({v.x, v.y, v.width, v.height});
}
// Checks the method name while reading, so an unknown one fails with its place in the file instead
// of when the call is invoked. Bindable methods must therefore be registered before the files that
// name them are read.
void ReflectTraits<PersistentCall>::Read(const Json& j, PersistentCall& out, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected {\"call\": \"Type.Method\"}, got " + KindOf(j));
  hoist::reflect::ReadRecord(out, j, ctx, "a call");
  if (out.call.empty()) {
    // Pushed so that the message's path ends at "call"; no Pop is needed because Fail throws.
    ctx.PushKey("call");
    ctx.Fail("missing method name");
  }
  if (!hoist::reflect::FindBindable(out.call)) {
    ctx.PushKey("call");
    ctx.Fail("no bindable method '" + out.call + "'");
  }
}
void ReflectTraits<PersistentCall>::Write(Json& j, const PersistentCall& v, WriteContext&) {
  j = Json::object();
  j["call"] = v.call;
  // An empty argument is left out, so a call without one is written with the "call" member alone.
  if (!v.arg.empty()) j["arg"] = v.arg;
}
