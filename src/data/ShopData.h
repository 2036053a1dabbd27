/*
 * Stores the tables as plain vectors and finds entries by position or by name. The look-ups return
 * pointers into those vectors, so an entry can be edited in place, but a pointer must not be kept
 * across an insertion or removal. A miss gives nullptr, which has to be tested before going on
 * from a shop to its goods. GameObject and Sprite pointers are not deleted here, and copies of a
 * record share them.
 */
#pragma once
// Shop and item tables: per figure the ladder of held items (AllShopData -> ShopData -> GoodsData),
// goods records and item lists.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/ValuePacks.h"
#include "engine/core/Math.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

struct GoodsData {
  std::string name;
  GameObject* gameObject = nullptr;  // template of the item
  int price = 0;
  // Kept as given: code that reads the field has to apply the rule for zero and below itself.
  float value = 0;                   // scale factor; <= 0 means 1
  Color color = Color::white();
  Sprite* sprite = nullptr;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("gameObject", gameObject);
    v("price", price);
    v("value", value);
    v("color", color);
    v("sprite", sprite);
  }
};

struct ShopData {
  std::string name;
  std::vector<GoodsData> goodsDatas;

  int Count() const { return static_cast<int>(goodsDatas.size()); }
  GoodsData* operator[](int index) {
    // With three goods, index 2 gives the last one, while 3 and -1 give nullptr.
    if (index < 0 || index >= Count()) return nullptr;
    return &goodsDatas[static_cast<size_t>(index)];
  }
  GoodsData* operator[](std::string_view goodsName) {
    // The match is exact and case-sensitive. When two goods share a name the first wins, and the
    // other can be reached by index.
    for (auto& g : goodsDatas)
      if (g.name == goodsName) return &g;
    return nullptr;
  }
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("goodsDatas", goodsDatas);
  }
};

struct AllShopData {
  std::vector<ShopData> shopDatas;

  int Count() const { return static_cast<int>(shopDatas.size()); }
  ShopData* operator[](int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &shopDatas[static_cast<size_t>(index)];
  }
  ShopData* operator[](std::string_view shopName) {
    for (auto& s : shopDatas)
      if (s.name == shopName) return &s;
    return nullptr;
  }
  template <class V> void Reflect(V& v) { v("shopDatas", shopDatas); }
};

struct GoodsPack {
  std::string name;
  std::string id;
  std::string goodsType;
  int money = 0;
  // "Jump" occurs twice, so names are not unique in this list, and a search that stops at the
  // first match would not reach the third entry.
  std::vector<StringStringPack> voices{{"Jump", ""}, {"Ground", ""}, {"Jump", "Fail"}};

  GoodsPack() = default;
  // Declaring the copy operations keeps the compiler from adding move operations, so std::move on
  // a pack still copies its strings and voices.
  GoodsPack(const GoodsPack& other) = default;
  GoodsPack& operator=(const GoodsPack& other) = default;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("id", id);
    v("goodsType", goodsType);
    v("money", money);
    v("voices", voices);
  }
};

struct ItemDataPack {
  std::string name;
  GameObject* gameObject = nullptr;
  std::string modeName;
  int value = 0;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("gameObject", gameObject);
    v("modeName", modeName);
    v("value", value);
  }
};

struct ItemDataGroup {
  std::vector<ItemDataPack> itemDataPacks;

  int Count() const { return static_cast<int>(itemDataPacks.size()); }
  ItemDataPack* operator[](int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &itemDataPacks[static_cast<size_t>(index)];
  }
  ItemDataPack* operator[](std::string_view itemName) {
    for (auto& p : itemDataPacks)
      if (p.name == itemName) return &p;
    return nullptr;
  }
  template <class V> void Reflect(V& v) { v("itemDataPacks", itemDataPacks); }
};
