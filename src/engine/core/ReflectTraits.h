#pragma once
// The JSON side of the field kinds (see Reflect.h): for the engine's own kinds and for a module that adds
// one. Only a .cpp that writes a kind's JSON code, or converts plain records to and from JSON, includes it.
//
// A kind with code of its own: HOIST_FIELD_KIND(MyKind) next to the type's declaration, then in one .cpp
//
//   template <> struct ReflectTraits<MyKind> {
//     static void Read(const Json& j, MyKind& out, hoist::reflect::ReadContext& ctx);  // ctx.Fail(...) on error
//     static void Write(Json& j, const MyKind& value, hoist::reflect::WriteContext& ctx);
//     static void Copy(MyKind& dst, const MyKind& src, hoist::reflect::CopyContext& ctx);
//   };
//   HOIST_DEFINE_FIELD_KIND(MyKind)
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Reflect.h"

// The JSON code of one field kind.
template <class T, class Enable = void> struct ReflectTraits {
  static_assert(sizeof(T) == 0, "no JSON code for this field kind: specialise ReflectTraits<T> (see ReflectTraits.h)");
};

namespace hoist::reflect {

// The FieldKind that runs ReflectTraits<T>.
template <class T> const FieldKind& TraitsKind() {
  static const FieldKind kind{
      [](const FieldKind&, const Json& j, void* f, ReadContext& c) { ReflectTraits<T>::Read(j, *static_cast<T*>(f), c); },
      [](const FieldKind&, Json& j, const void* f, WriteContext& c) {
        ReflectTraits<T>::Write(j, *static_cast<const T*>(f), c);
      },
      [](const FieldKind&, void* d, const void* s, CopyContext& c) {
        ReflectTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c);
      },
      nullptr};
  return kind;
}

// "a string", "a list", "an integer", ... for messages about the value `j`.
std::string TypeOf(const Json& j);

// Typed entries to the field tables, for plain records and components.
template <class T> void ReadRecord(T& record, const Json& j, ReadContext& ctx, const char* typeName = nullptr,
                                   bool componentBlock = false) {
  ReadRecordFields(RecordKindOf<T>::Get(), &record, j, ctx, typeName, componentBlock);
}
template <class T> void WriteRecord(T& record, Json& j, WriteContext& ctx) {
  WriteRecordFields(RecordKindOf<T>::Get(), &record, j, ctx);
}
template <class T> void CopyRecord(T& dst, T& src, CopyContext& ctx) {
  CopyRecordFields(RecordKindOf<T>::Get(), &dst, &src, ctx);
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
                                 std::string_view label = "json") {
  ReadContext ctx{std::string(label)};
  try {
    ReadRecordFields(RecordKindOf<T>::Get(), &record, j, ctx, nullptr, false, strict);
    ctx.DropReferences();
    return true;
  } catch (const SceneError& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace hoist::reflect

// Defines the kind HOIST_FIELD_KIND declared, from ReflectTraits<T>. At namespace scope, in one .cpp.
#define HOIST_DEFINE_FIELD_KIND(...)                                                                \
  const ::hoist::reflect::FieldKind& hoist::reflect::FieldKindOf<__VA_ARGS__>::Get() {              \
    return ::hoist::reflect::TraitsKind<__VA_ARGS__>();                                             \
  }

// ---- the JSON code of the built-in kinds (ReflectKinds.cpp) ----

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
