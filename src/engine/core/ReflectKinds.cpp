// The field kinds' JSON code, written once for the whole program: the built-in kinds, and the families
// whose members differ only in what their FieldKind's `data` says (records, enums, lists, references to
// objects and components, pointers to shared assets).
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/ReflectTraits.h"

namespace hoist::reflect {

// ---- one field ----

void ReadContext::Read(std::string_view key, const Json& j, void* field, const FieldKind& kind) {
  // The key goes on the path before anything can fail, so OpenInclude and the kind's read both run
  // with this field as the current place. Pop is reached only on a normal return, because a
  // failing read leaves by exception.
  PushKey(key);
  // When OpenInclude returns a value, that value is read in place of `j`, and LeaveFile must
  // follow once the read is done. A null result means `j` itself holds the field's value.
  if (const Json* inc = OpenInclude(j)) {
    kind.read(kind, *inc, field, *this);
    LeaveFile();
  } else {
    kind.read(kind, j, field, *this);
  }
  Pop();
}

void ReadContext::Read(size_t index, const Json& j, void* field, const FieldKind& kind) {
  // Same steps as for a key, with the list position as the path entry. List elements pass through
  // here too, so a single element can be an include.
  PushIndex(index);
  if (const Json* inc = OpenInclude(j)) {
    kind.read(kind, *inc, field, *this);
    LeaveFile();
  } else {
    kind.read(kind, j, field, *this);
  }
  Pop();
}

// ---- records ----

std::vector<void*> FieldAddresses(const RecordInfo& info, void* record) {
  // Visiting the record collects the address of each field. addresses[i] belongs to
  // table->fields[i], and the read, write and copy loops below all depend on that pairing.
  FieldPass pass(*info.table);
  // The field count is known only after one walk has completed, so the first walk grows the vector
  // as it goes.
  if (info.table->complete) pass.addresses.reserve(info.table->fields.size());
  info.visit(record, pass);
  info.table->complete = true;
  // Only the counts are compared. A Reflect that lists a field only for some values would shift
  // the later addresses onto the wrong kinds, and reads would then write through mistyped
  // pointers.
  HOIST_ASSERT(pass.addresses.size() == info.table->fields.size(),
               "a Reflect listed " + std::to_string(pass.addresses.size()) + " fields where its first walk listed " +
                   std::to_string(info.table->fields.size()) + " (the list must not depend on the values)");
  // The vector is a member of `pass`, not a local variable of its own, so without std::move it
  // would be copied on return.
  return std::move(pass.addresses);
}

namespace {
// The cast is unchecked: call this only with a kind whose `data` points to a RecordInfo.
const RecordInfo& InfoOf(const FieldKind& kind) { return *static_cast<const RecordInfo*>(kind.data); }

// Every key of `obj` must be a field (or a reserved key of a component block: "type", "enabled").
void CheckUnknownKeys(const Json& obj, const FieldTable& table, ReadContext& ctx, const char* typeName,
                      bool componentBlock) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    // The two reserved keys are skipped only for component blocks. In a plain record, "type" is an
    // unknown key unless the record has a field of that name.
    if (componentBlock && (key == "type" || key == "enabled")) continue;
    if (std::any_of(table.fields.begin(), table.fields.end(),
                    [&](const FieldTable::Field& f) { return key == f.name; }))
      continue;
    // The key is pushed so that the error points at the unknown entry itself. No Pop follows,
    // because Fail does not return.
    ctx.PushKey(key);
    ctx.Fail(std::string("unknown field '") + key + "'" + (typeName ? std::string(" of ") + typeName : std::string()));
  }
}
}  // namespace

void ReadRecordFields(const FieldKind& kind, void* record, const Json& j, ReadContext& ctx, const char* typeName,
                      bool componentBlock, bool strict) {
  if (!j.is_object()) ctx.Fail(std::string("expected an object") + (typeName ? std::string(" (") + typeName + ")" : ""));
  const RecordInfo& info = InfoOf(kind);
  // This must come before the table is used: the first walk over a record type is what fills its
  // list of fields.
  std::vector<void*> fields = FieldAddresses(info, record);
  const FieldTable& table = *info.table;
  // Fields are read in table order, not in the order of the JSON keys. A field with no key in `j`
  // is skipped and keeps its value: {"b": 2} read into a=1, b=1 gives a=1, b=2.
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldTable::Field& f = table.fields[i];
    auto it = j.find(f.name);
    if (it != j.end()) ctx.Read(std::string_view(f.name), *it, fields[i], *f.kind);
  }
  // The check comes after the fields have been read, so when an unknown key raises an error the
  // known fields already hold their new values.
  if (strict) CheckUnknownKeys(j, table, ctx, typeName, componentBlock);
}

void WriteRecordFields(const FieldKind& kind, void* record, Json& j, WriteContext& ctx) {
  // An object passed in keeps the keys it already has, and fields are added to it or replace keys
  // of the same name. Anything else, such as the null value of a fresh Json, becomes an empty
  // object.
  if (!j.is_object()) j = Json::object();
  const RecordInfo& info = InfoOf(kind);
  std::vector<void*> fields = FieldAddresses(info, record);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldTable::Field& f = info.table->fields[i];
    // Each field starts from a fresh null value, so a kind's write never sees what an earlier
    // field left behind.
    Json v;
    f.kind->write(*f.kind, v, fields[i], ctx);
    j[f.name] = std::move(v);
  }
}

void CopyRecordFields(const FieldKind& kind, void* dst, void* src, CopyContext& ctx) {
  const RecordInfo& info = InfoOf(kind);
  // Both records must be of the type `kind` describes. The two walks list the same fields in the
  // same order, so one index serves source, destination and table.
  std::vector<void*> from = FieldAddresses(info, src);
  std::vector<void*> to = FieldAddresses(info, dst);
  for (size_t i = 0; i < to.size(); ++i) {
    const FieldTable::Field& f = info.table->fields[i];
    f.kind->copy(*f.kind, to[i], from[i], ctx);
  }
}

void ReadRecordKind(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx) {
  ReadRecordFields(kind, field, j, ctx);
}

void WriteRecordKind(const FieldKind& kind, Json& j, const void* field, WriteContext& ctx) {
  // Counts the records nested through this function and stops a chain that would otherwise recurse
  // until the stack runs out. Starting from a depth of 0, the 64th level is still written and the
  // 65th becomes null.
  if (++ctx.depth > 64) {
    j = nullptr;
  } else {
    // The const_cast is needed because the field walk takes a non-const pointer and serves reading
    // as well as writing.
    WriteRecordFields(kind, const_cast<void*>(field), j, ctx);
  }
  // Undone on both branches, so sibling fields and later list elements start from the same depth.
  --ctx.depth;
}

void CopyRecordKind(const FieldKind& kind, void* dst, const void* src, CopyContext& ctx) {
  CopyRecordFields(kind, dst, const_cast<void*>(src), ctx);
}

// ---- enums ----

long long ReadEnumValue(const Json& j, const EnumInfo* info, ReadContext& ctx) {
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    // An enum without an EnumInfo has no names to look up, so only numbers are accepted. Since
    // Fail does not return, `info` is non-null from here on.
    if (!info) ctx.Fail("expected a number for this enum, got '" + name + "'");
    const long long* v = info->ValueOf(name);
    if (!v) ctx.Fail("unknown value '" + name + "' (expected one of " + info->List() + ")");
    return *v;
  }
  if (j.is_number_integer()) {
    // Large unsigned values must be rejected before the conversion to long long.
    // 18446744073709551615 would turn into -1 there and pass the range test below.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      ctx.Fail("number out of range");
    long long v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ctx.Fail("number out of range");
    // The number is not compared with the known names. WriteEnum writes a value without a name as
    // a number, and this lets it be read back.
    return v;
  }
  ctx.Fail(std::string("expected a name") + (info ? " (" + info->List() + ")" : "") + " or a number, got " + TypeOf(j));
}

void ReadEnum(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx) {
  const auto& e = *static_cast<const EnumKindInfo*>(kind.data);
  e.set(field, ReadEnumValue(j, e.info(), ctx));
}

void WriteEnum(const FieldKind& kind, Json& j, const void* field, WriteContext&) {
  const auto& e = *static_cast<const EnumKindInfo*>(kind.data);
  long long v = e.get(field);
  const EnumInfo* info = e.info();
  // A name is preferred; the number is written when the enum has no info or the value has no name.
  const std::string* name = info ? info->NameOf(v) : nullptr;
  if (name) j = *name;
  else j = v;
}

// ---- lists ----

void ReadList(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx) {
  const auto& l = *static_cast<const ListInfo*>(kind.data);
  if (!j.is_array()) ctx.Fail("expected a list");
  // The type check above comes first, so a value that is not a list leaves the field untouched.
  // The list gets its full size before any element is read, so it does not grow while a nested
  // read holds an element's address.
  l.reset(field, j.size());
  const FieldKind& element = l.element();
  for (size_t i = 0; i < j.size(); ++i) ctx.Read(i, j[i], l.at(field, i), element);
}

void WriteList(const FieldKind& kind, Json& j, const void* field, WriteContext& ctx) {
  const auto& l = *static_cast<const ListInfo*>(kind.data);
  const FieldKind& element = l.element();
  j = Json::array();
  size_t n = l.size(field);
  for (size_t i = 0; i < n; ++i) {
    Json e;
    element.write(element, e, l.at(field, i), ctx);
    j.push_back(std::move(e));
  }
}

void CopyList(const FieldKind& kind, void* dst, const void* src, CopyContext& ctx) {
  const auto& l = *static_cast<const ListInfo*>(kind.data);
  const FieldKind& element = l.element();
  size_t n = l.size(src);
  l.reset(dst, n);
  // Elements are copied one by one through their kind, not by assigning the whole list, so that
  // references inside them still go through the CopyContext.
  for (size_t i = 0; i < n; ++i) element.copy(element, l.at(dst, i), l.at(src, i), ctx);
}

namespace {
// std::vector<bool> has no element addresses: its elements go through a bool.
void ReadBoolList(const FieldKind&, const Json& j, void* field, ReadContext& ctx) {
  auto& out = *static_cast<std::vector<bool>*>(field);
  if (!j.is_array()) ctx.Fail("expected a list");
  // Clearing first makes every element start as false instead of keeping an old value. If [true,
  // "x"] fails at index 1, the list is left as true, false.
  out.clear();
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // ctx.Read needs a real bool to write to; the result is then stored through the vector's
    // proxy.
    bool b = false;
    ctx.Read(i, j[i], b);
    out[i] = b;
  }
}
void WriteBoolList(const FieldKind&, Json& j, const void* field, WriteContext&) {
  const auto& v = *static_cast<const std::vector<bool>*>(field);
  j = Json::array();
  for (bool b : v) j.push_back(b);
}
}  // namespace

const FieldKind& FieldKindOf<std::vector<bool>>::Get() {
  // Plain assignment is enough for copying, as bools hold no references to map. `data` is null
  // because these functions never look at it. The static is built on first use and shared by all
  // callers.
  static const FieldKind kind{&ReadBoolList, &WriteBoolList, &CopyByAssignment<std::vector<bool>>, nullptr};
  return kind;
}

// ---- references to objects and components ----

namespace {
void ReadObjectReference(const FieldKind&, const Json& j, void* field, ReadContext& ctx) {
  // The slot is cleared first, so it holds null instead of an old pointer until the callback sets
  // it. The callback keeps the slot's address by value, so the field must not move before it has
  // run.
  GameObject** slot = static_cast<GameObject**>(field);
  *slot = nullptr;
  ReadReference(j, ctx, [slot](GameObject* go, std::string&) {
    *slot = go;
    return true;
  });
}
void WriteObjectReference(const FieldKind&, Json& j, const void* field, WriteContext&) {
  WriteReference(j, *static_cast<GameObject* const*>(field));
}
// The pointer goes through ctx.Map instead of being assigned directly, so the context decides
// which object the copy refers to.
void CopyObjectReference(const FieldKind&, void* dst, const void* src, CopyContext& ctx) {
  *static_cast<GameObject**>(dst) = ctx.Map(*static_cast<GameObject* const*>(src));
}

void ReadTransformReference(const FieldKind&, const Json& j, void* field, ReadContext& ctx) {
  Transform** slot = static_cast<Transform**>(field);
  *slot = nullptr;
  ReadReference(j, ctx, [slot](GameObject* go, std::string&) {
    *slot = go->transform();
    return true;
  });
}
void WriteTransformReference(const FieldKind&, Json& j, const void* field, WriteContext&) {
  // A transform is stored as a reference to its object, and the reader gets it back with
  // go->transform(). A null pointer is passed on as a null object.
  const Transform* t = *static_cast<Transform* const*>(field);
  WriteReference(j, t ? t->gameObject() : nullptr);
}
void CopyTransformReference(const FieldKind&, void* dst, const void* src, CopyContext& ctx) {
  *static_cast<Transform**>(dst) = ctx.Map(*static_cast<Transform* const*>(src));
}
}  // namespace

const FieldKind& FieldKindOf<GameObject*>::Get() {
  static const FieldKind kind{&ReadObjectReference, &WriteObjectReference, &CopyObjectReference, nullptr};
  return kind;
}

const FieldKind& FieldKindOf<Transform*>::Get() {
  static const FieldKind kind{&ReadTransformReference, &WriteTransformReference, &CopyTransformReference, nullptr};
  return kind;
}

void ReadComponentReference(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx) {
  const auto* info = static_cast<const ComponentReferenceInfo*>(kind.data);
  // `put` both tests and stores: the callback relies on it returning false for a component that
  // does not fit the field's type, and then tries the next one. IsValid is asked first, so a dead
  // component is never stored.
  info->put(field, nullptr);
  ReadReference(j, ctx, [field, info](GameObject* go, std::string& problem) {
    // The first live component of the field's type, as GetComponent finds it.
    for (const auto& c : go->components())
      if (c->IsValid() && info->put(field, c.get())) return true;
    // Reached when no live component fits. The reason is handed back through `problem` together
    // with false.
    problem = std::string("object '") + go->transform()->GetPath() + "' has no " + info->label;
    return false;
  });
}

void WriteComponentReference(const FieldKind& kind, Json& j, const void* field, WriteContext&) {
  // Only the owning object is written. The component is found again on reading from the field's
  // type, as the first live match on that object.
  const Component* c = static_cast<const ComponentReferenceInfo*>(kind.data)->get(field);
  WriteReference(j, c ? c->gameObject() : nullptr);
}

void CopyComponentReference(const FieldKind& kind, void* dst, const void* src, CopyContext& ctx) {
  const auto* info = static_cast<const ComponentReferenceInfo*>(kind.data);
  Component* c = info->get(src);
  // Map is called only for a non-null component; a null reference is copied as null.
  info->put(dst, c ? ctx.Map(c) : nullptr);
}

// ---- pointers to shared assets ----

void ReadAsset(const FieldKind& kind, const Json& j, void* field, ReadContext& ctx) {
  const auto& a = *static_cast<const AssetInfo*>(kind.data);
  // Null and the empty string both mean "no asset" and clear the field without calling the loader.
  if (j.is_null()) {
    a.clear(field);
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a resource path (string) or null");
  const std::string& path = j.get_ref<const std::string&>();
  if (path.empty()) {
    a.clear(field);
    return;
  }
  std::string problem;
  // The loader's own message wins; the general "missing asset" text is used only when it gave
  // none.
  if (!a.load(field, path, problem)) ctx.Fail(problem.empty() ? "missing asset '" + path + "'" : problem);
}

void WriteAsset(const FieldKind& kind, Json& j, const void* field, WriteContext&) {
  const std::string* path = static_cast<const AssetInfo*>(kind.data)->path(field);
  // An asset without a path is written as null, which ReadAsset takes as a cleared field.
  if (path) j = *path;
  else j = nullptr;
}

}  // namespace hoist::reflect

// ---- the built-in kinds ----

using hoist::reflect::ReadContext;
using hoist::reflect::WriteContext;

namespace {
std::string KindOf(const Json& j) { return hoist::reflect::TypeOf(j); }

double ReadNumber(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + KindOf(j));
  double v = j.get<double>();
  // A Json value built in memory can hold infinity or NaN even though JSON text has no form for
  // them.
  if (!std::isfinite(v)) ctx.Fail("number out of range");
  return v;
}

float ReadFloat(const Json& j, ReadContext& ctx) {
  double v = ReadNumber(j, ctx);
  // Tested while still a double, because converting a value beyond float's range is undefined.
  // 1e39 passes ReadNumber but is above the float limit of about 3.4e38.
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) ctx.Fail("number out of range for a float");
  return static_cast<float>(v);
}

template <class I> I ReadInteger(const Json& j, ReadContext& ctx) {
  // Unsigned values come first because is_number_integer is true for them as well. 3000000000 is
  // accepted for uint32_t and rejected for int.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) ctx.Fail("number out of range");
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    // The two cases are split so that each comparison is made within one signedness. For an
    // unsigned target the negative test must come first: cast to uint64_t, -1 would be a huge
    // positive number.
    if constexpr (std::is_unsigned_v<I>) {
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
    // The value is whole and in range here, so the cast is exact. For int the limit is 2^31:
    // 2147483647.0 passes and 2147483648.0 fails.
    return static_cast<I>(d);
  }
  ctx.Fail("expected a whole number, got " + KindOf(j));
}

// [x, y, ...] or {"x": .., "y": ..}; missing object members keep their defaults.
void ReadFloats(const Json& j, ReadContext& ctx, float* out, const char* const* names, size_t n, const char* what) {
  // `out` must hold `n` floats already set to their defaults, and `names` at least `n` entries in
  // the same order.
  if (j.is_array()) {
    if (j.size() != n) ctx.Fail(std::string("expected ") + what + " as a list of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
      // Elements are read directly and not through ctx.Read, so the index has to be pushed and
      // popped by hand for error messages.
      ctx.PushIndex(i);
      out[i] = ReadFloat(j[i], ctx);
      ctx.Pop();
    }
    return;
  }
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Finds the key's position in `names`; k == n means it is not there. With x=1, y=2 and {"y":
      // 5}, k stops at 1 and the result is x=1, y=5.
      size_t k = 0;
      while (k < n && it.key() != names[k]) ++k;
      // Pushed before the check, so that an unknown key also appears in the error's path.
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
  // Pushing the float itself would store it widened to double, and 0.1f widened is
  // 0.10000000149011612. ShortestDouble picks the double to store instead.
  for (float f : values) a.push_back(hoist::ShortestDouble(f));
  return a;
}

// Shared by the vector kinds, which pass their own count: with n = 2 only "x" and "y" are known,
// and "z" is an error.
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
// The order must match the float arrays that the Rect reader fills and unpacks.
const char* const kRect[] = {"x", "y", "width", "height"};
}  // namespace

void ReflectTraits<bool>::Read(const Json& j, bool& out, ReadContext& ctx) {
  // Numbers such as 0 and 1 are not accepted. Testing before get also matters for the error type:
  // a mismatch in get would throw the JSON library's exception, which FromJson does not catch.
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
  // JSON has no form for infinity or NaN, so they are written as null.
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
  // Starts from the current values, so members missing from an object keep them. `out` is assigned
  // only after the whole read succeeded, so a failure leaves it unchanged.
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
  // Reading [4, 5] over (1, 2, 7) gives (4, 5, 7).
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
  // Only the list form is accepted here; unlike the float vectors, there is no {"x": .., "y": ..}
  // form.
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
    // Parsed into a local, so a malformed string leaves `out` as it was.
    Color c;
    if (!Color::TryParseHex(j.get_ref<const std::string&>(), c))
      ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got '" + j.get<std::string>() + "'");
    out = c;
    return;
  }
  // Alpha starts at 1 and not at the current value, so a colour given without alpha is opaque.
  // Reading {"r": 1} over (0.2, 0.3, 0.4, 0.5) gives (1, 0.3, 0.4, 1).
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
void ReflectTraits<PersistentCall>::Read(const Json& j, PersistentCall& out, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected {\"call\": \"Type.Method\"}, got " + KindOf(j));
  hoist::reflect::ReadRecord(out, j, ctx, "a call");
  // Catches an explicit empty string as well as a missing key on a call that had no name yet. The
  // record read has already left its fields' paths, so "call" is pushed again to place the error.
  if (out.call.empty()) {
    ctx.PushKey("call");
    ctx.Fail("missing method name");
  }
  // The method is looked up while reading, so a misspelt name is reported at its place in the JSON
  // and not when the call is made.
  if (!hoist::reflect::FindBindable(out.call)) {
    ctx.PushKey("call");
    ctx.Fail("no bindable method '" + out.call + "'");
  }
}
void ReflectTraits<PersistentCall>::Write(Json& j, const PersistentCall& v, WriteContext&) {
  j = Json::object();
  j["call"] = v.call;
  // An empty argument is left out; on reading, the missing key leaves `arg` as it was.
  if (!v.arg.empty()) j["arg"] = v.arg;
}

// Each line defines FieldKindOf<T>::Get for one type, so a type may be listed only once in the
// program. std::vector<bool>, GameObject* and Transform* are absent because their Get functions
// are written out above.
HOIST_DEFINE_FIELD_KIND(bool)
HOIST_DEFINE_FIELD_KIND(int)
HOIST_DEFINE_FIELD_KIND(int64_t)
HOIST_DEFINE_FIELD_KIND(uint32_t)
HOIST_DEFINE_FIELD_KIND(float)
HOIST_DEFINE_FIELD_KIND(double)
HOIST_DEFINE_FIELD_KIND(std::string)
HOIST_DEFINE_FIELD_KIND(Vector2)
HOIST_DEFINE_FIELD_KIND(Vector3)
HOIST_DEFINE_FIELD_KIND(Vector4)
HOIST_DEFINE_FIELD_KIND(Vector2Int)
HOIST_DEFINE_FIELD_KIND(Color)
HOIST_DEFINE_FIELD_KIND(Rect)
HOIST_DEFINE_FIELD_KIND(PersistentCall)
