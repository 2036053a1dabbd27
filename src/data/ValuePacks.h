/*
 * Provides small records that other tables embed, with look-ups by name or index. What a miss
 * returns depends on the type: a number from StringIntGroup's operators, nullptr from Get and from
 * ListIntGroup. Constructors take their strings and lists by value and move them into place, so a
 * caller can pass a temporary without an extra copy.
 */
#pragma once
// Small named values: numbers by name, int and float lists, string pairs.
#include <string>
#include <string_view>
#include <vector>

struct StringNumberPack {
  std::string name;
  int intValue = 0;
  float floatValue = 0;

  StringNumberPack() = default;
  StringNumberPack(std::string name_, int intValue_, float floatValue_)
      : name(std::move(name_)), intValue(intValue_), floatValue(floatValue_) {}
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("intValue", intValue);
    v("floatValue", floatValue);
  }
};

struct StringIntGroup {
  std::vector<StringNumberPack> stringIntPacks;

  int Count() const { return static_cast<int>(stringIntPacks.size()); }
  // intValue at the index; the index must be valid (a bad one is logged, 0).
  int operator[](int index) const;
  // intValue of the first pack with that name, -1 when none.
  int operator[](std::string_view name) const {
    // A stored intValue may itself be -1. Code that must tell that from a missing name should call
    // Get and test for nullptr.
    for (const auto& p : stringIntPacks)
      if (p.name == name) return p.intValue;
    return -1;
  }
  StringNumberPack* Get(std::string_view name) {
    // The pack can be changed through this pointer, which stays valid until the list changes size.
    for (auto& p : stringIntPacks)
      if (p.name == name) return &p;
    return nullptr;
  }
  // Sum of every intValue (0 for an empty group).
  int valueCount() const {
    // Values 2, 3 and 5 give 10. The total is a plain int, so the values must be small enough for
    // their sum to fit.
    int sum = 0;
    for (const auto& p : stringIntPacks) sum += p.intValue;
    return sum;
  }
  template <class V> void Reflect(V& v) { v("stringIntPacks", stringIntPacks); }
};

struct ListIntPack {
  std::string name;
  std::vector<int> values;

  ListIntPack() = default;
  // `explicit` keeps a bare vector from turning into a pack unnoticed. The name stays empty with
  // this constructor.
  explicit ListIntPack(std::vector<int> values_) : values(std::move(values_)) {}
  int Count() const { return static_cast<int>(values.size()); }
  // The index must be valid (a bad one is logged, 0).
  int operator[](int index) const;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("values", values);
  }
};

struct ListIntGroup {
  std::vector<ListIntPack> listIntPacks;

  int Count() const { return static_cast<int>(listIntPacks.size()); }
  ListIntPack* operator[](int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &listIntPacks[static_cast<size_t>(index)];
  }
  ListIntPack* operator[](std::string_view name) {
    // The first list with the name wins; a later duplicate can be reached by index.
    for (auto& p : listIntPacks)
      if (p.name == name) return &p;
    return nullptr;
  }
  template <class V> void Reflect(V& v) { v("listIntPacks", listIntPacks); }
};

struct ListFloatPack {
  std::vector<float> values;

  ListFloatPack() = default;
  explicit ListFloatPack(std::vector<float> values_) : values(std::move(values_)) {}
  // The index must be valid (a bad one is logged, 0).
  float operator[](int index) const;
  template <class V> void Reflect(V& v) { v("values", values); }
};

struct StringFloatPack {
  std::string name;
  float value = 0;
  ListIntPack states;

  StringFloatPack() = default;
  // The vector becomes the values of the nested ListIntPack, whose own name stays empty.
  // Reflection therefore sees `states` as an object with "name" and "values", not as a bare list.
  StringFloatPack(std::string name_, float value_, std::vector<int> states_)
      : name(std::move(name_)), value(value_), states(std::move(states_)) {}
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("value", value);
    v("states", states);
  }
};

struct StringStringPack {
  std::string name;
  std::string value;

  StringStringPack() = default;
  // With the copy operations declared there are no implicit moves, so a growing vector of these
  // packs copies the strings.
  StringStringPack(const StringStringPack&) = default;
  StringStringPack& operator=(const StringStringPack&) = default;
  // Not explicit, so that a braced pair such as {"Jump", "Fail"} converts to a pack; the default
  // of GoodsPack::voices depends on this.
  StringStringPack(std::string name_, std::string value_) : name(std::move(name_)), value(std::move(value_)) {}
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("value", value);
  }
};

struct DoubleFloatPack {
  float value_0 = 0;
  float value_1 = 0;

  DoubleFloatPack() = default;
  DoubleFloatPack(float v0, float v1) : value_0(v0), value_1(v1) {}
  template <class V> void Reflect(V& v) {
    v("value_0", value_0);
    v("value_1", value_1);
  }
};
