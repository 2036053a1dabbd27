#include "data/PlayerStorageData.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Json.h"

namespace {

// Ordered keys and a float number type, so 0.5f prints as 0.5 and 0.1f as 0.1.
using RecordJson = JsonF;

float Finite(float f) { return std::isfinite(f) ? f : 0.f; }

RecordJson FigureToJson(const FigureStorageData& f) {
  RecordJson j = RecordJson::object();
  j["name"] = f.name;
  j["skinGroupName"] = f.skinGroupName;
  j["level"] = f.level;
  j["hideLevel"] = f.hideLevel;
  j["exp"] = f.exp;
  j["gameLevelIndex"] = f.gameLevelIndex;
  j["itemIndex"] = f.itemIndex;
  j["itemUnlockIndex"] = f.itemUnlockIndex;
  j["tossUpBestValue"] = Finite(f.tossUpBestValue);
  return j;
}

// Reads known keys of one JSON object; remembers the first key whose value has the wrong kind.
class FieldReader {
public:
  FieldReader(const RecordJson& obj, std::string where, std::string* problem, bool& partial)
      : obj_(obj), where_(std::move(where)), problem_(problem), partial_(partial) {}

  void Int(const char* key, int& out) {
    const RecordJson* v = Find(key);
    if (!v) return;
    if (v->is_number_integer()) {
      // Both signed and unsigned integers land here; values outside int are a wrong kind.
      if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) { out = static_cast<int>(u); return; }
      } else {
        auto s = v->get<std::int64_t>();
        if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) { out = static_cast<int>(s); return; }
      }
    }
    Wrong(key);
  }
  void Float(const char* key, float& out) {
    const RecordJson* v = Find(key);
    if (!v) return;
    if (v->is_number()) {
      float f = v->get<float>();
      if (std::isfinite(f)) { out = f; return; }
    }
    Wrong(key);
  }
  void Bool(const char* key, bool& out) {
    const RecordJson* v = Find(key);
    if (!v) return;
    if (v->is_boolean()) { out = v->get<bool>(); return; }
    Wrong(key);
  }
  void String(const char* key, std::string& out) {
    const RecordJson* v = Find(key);
    if (!v) return;
    if (v->is_string()) { out = v->get<std::string>(); return; }
    if (v->is_null()) { out.clear(); return; }  // a missing string is written as "" by us, null by others
    Wrong(key);
  }
  void Strings(const char* key, std::vector<std::string>& out) {
    const RecordJson* v = Find(key);
    if (!v) return;
    if (v->is_array()) {
      std::vector<std::string> list;
      for (const auto& e : *v) {
        if (!e.is_string()) { Wrong(key); return; }
        list.push_back(e.get<std::string>());
      }
      out = std::move(list);
      return;
    }
    Wrong(key);
  }
  const RecordJson* Array(const char* key) {
    const RecordJson* v = Find(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    Wrong(key);
    return nullptr;
  }
  void Wrong(const std::string& key) {
    partial_ = true;
    if (problem_ && problem_->empty()) *problem_ = where_ + key + ": wrong kind of value";
  }

private:
  const RecordJson* Find(const char* key) const {
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
  }
  const RecordJson& obj_;
  std::string where_;
  std::string* problem_;
  bool& partial_;
};

}  // namespace

FigureStorageData* PlayerStorageData::operator[](std::string_view figureName) {
  for (auto& f : figureDatas)
    if (f.name == figureName) return &f;
  return nullptr;
}

const FigureStorageData* PlayerStorageData::operator[](std::string_view figureName) const {
  for (const auto& f : figureDatas)
    if (f.name == figureName) return &f;
  return nullptr;
}

std::string PlayerStorageData::ToJson() const {
  RecordJson j = RecordJson::object();
  j["version"] = version;
  j["name"] = name;
  j["money"] = money;
  j["figureIndex"] = figureIndex;
  j["otherGameNames"] = otherGameNames;
  RecordJson figures = RecordJson::array();
  for (const auto& f : figureDatas) figures.push_back(FigureToJson(f));
  j["figureDatas"] = std::move(figures);
  j["sundries"] = sundries;
  j["isBeenPlayAutoArrow"] = isBeenPlayAutoArrow;
  j["isBeenPlayTossUp"] = isBeenPlayTossUp;
  j["haveVoice"] = haveVoice;
  j["haveShake"] = haveShake;
  // Names come from the scene and the store; a stray invalid byte must not stop the save.
  return j.dump(-1, ' ', false, RecordJson::error_handler_t::replace);
}

PlayerStorageData::ReadResult PlayerStorageData::FromJson(std::string_view text, PlayerStorageData& out,
                                                          std::string* problem) {
  out = PlayerStorageData{};
  RecordJson root = RecordJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    if (problem) *problem = root.is_discarded() ? "not valid JSON" : "not a JSON object";
    return ReadResult::Unreadable;
  }
  bool partial = false;
  FieldReader r(root, "", problem, partial);
  r.Int("version", out.version);
  r.String("name", out.name);
  r.Int("money", out.money);
  r.Int("figureIndex", out.figureIndex);
  r.Strings("otherGameNames", out.otherGameNames);
  if (const RecordJson* figures = r.Array("figureDatas")) {
    size_t i = 0;
    for (const auto& fj : *figures) {
      std::string where = "figureDatas[" + std::to_string(i++) + "].";
      if (!fj.is_object()) {
        // Keep the slot so the records behind it stay at their roster index.
        partial = true;
        if (problem && problem->empty()) *problem = where + ": not an object";
        out.figureDatas.emplace_back();
        continue;
      }
      FigureStorageData f;
      FieldReader fr(fj, where, problem, partial);
      fr.String("name", f.name);
      fr.String("skinGroupName", f.skinGroupName);
      fr.Int("level", f.level);
      fr.Int("hideLevel", f.hideLevel);
      fr.Int("exp", f.exp);
      fr.Int("gameLevelIndex", f.gameLevelIndex);
      fr.Int("itemIndex", f.itemIndex);
      fr.Int("itemUnlockIndex", f.itemUnlockIndex);
      fr.Float("tossUpBestValue", f.tossUpBestValue);
      out.figureDatas.push_back(std::move(f));
    }
  }
  r.Strings("sundries", out.sundries);
  r.Bool("isBeenPlayAutoArrow", out.isBeenPlayAutoArrow);
  r.Bool("isBeenPlayTossUp", out.isBeenPlayTossUp);
  r.Bool("haveVoice", out.haveVoice);
  r.Bool("haveShake", out.haveShake);
  return partial ? ReadResult::Partial : ReadResult::Ok;
}
