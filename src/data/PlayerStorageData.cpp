#include "data/PlayerStorageData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Json.h"

namespace {

// Ordered keys and a float number type, so 0.5f prints as 0.5 and 0.1f as 0.1.
using RecordJson = JsonF;
// Reading keeps numbers as doubles: a stored 1e39 is a number too large for its field, not a broken text.
using ReadJson = Json;

// JSON has no NaN or infinity. Zero is written because the null that would stand there reads back
// as a wrong kind.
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
  // The reader keeps references to obj and partial, so both must outlive it. problem may be null.
  FieldReader(const ReadJson& obj, std::string where, std::string* problem, bool& partial)
      : obj_(obj), where_(std::move(where)), problem_(problem), partial_(partial) {}

  void Int(const char* key, int& out) {
    const ReadJson* v = Find(key);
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
  // An int the game uses in [lo, hi]: a stored value outside is held at the nearer end.
  void IntIn(const char* key, int& out, int lo, int hi) {
    int v = out;
    const bool hadProblem = partial_;
    partial_ = false;
    Int(key, v);
    const bool wrong = partial_;
    partial_ = hadProblem || wrong;
    if (wrong) return;
    if (v < lo || v > hi) {
      const int held = std::clamp(v, lo, hi);
      Note(std::string(key) + ": " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
           std::to_string(hi) + ", read as " + std::to_string(held));
      v = held;
    }
    out = v;
  }
  void Float(const char* key, float& out, float lo) {
    const ReadJson* v = Find(key);
    if (!v) return;
    if (v->is_number()) {
      const double d = v->get<double>();
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
        const float f = static_cast<float>(d);
        if (f < lo) {
          Note(std::string(key) + ": below " + std::to_string(lo) + ", read as " + std::to_string(lo));
          out = lo;
        } else {
          out = f;
        }
        return;
      }
    }
    Wrong(key);
  }
  void Bool(const char* key, bool& out) {
    const ReadJson* v = Find(key);
    if (!v) return;
    if (v->is_boolean()) { out = v->get<bool>(); return; }
    Wrong(key);
  }
  void String(const char* key, std::string& out) {
    const ReadJson* v = Find(key);
    if (!v) return;
    if (v->is_string()) { out = v->get<std::string>(); return; }
    if (v->is_null()) { out.clear(); return; }  // a missing string is written as "" by us, null by others
    Wrong(key);
  }
  void Strings(const char* key, std::vector<std::string>& out) {
    const ReadJson* v = Find(key);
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
  const ReadJson* Array(const char* key) {
    const ReadJson* v = Find(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    Wrong(key);
    return nullptr;
  }
  // Each note says what became of the value, so the log line is one true sentence.
  void Wrong(const std::string& key) { Note(key + ": wrong kind of value, it keeps its default"); }
  void Note(const std::string& what) {
    partial_ = true;
    if (problem_ && problem_->empty()) *problem_ = where_ + what;
  }

private:
  // An absent key is no fault: the field keeps its value and partial_ is not touched.
  const ReadJson* Find(const char* key) const {
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
  }
  const ReadJson& obj_;
  std::string where_;
  std::string* problem_;
  bool& partial_;
};

// Numbers too large even for a double (1e400) would fail the whole text: read them as the largest double of
// their sign instead, which every field then refuses as out of range, like 1e39.
std::string TameHugeNumbers(std::string_view text) {
  std::string out;
  size_t last = 0;
  for (const hoist::NumberSpan& n : hoist::OutOfRangeNumbers(text)) {
    out.append(text.substr(last, n.offset - last));
    out += text[n.offset] == '-' ? "-1e308" : "1e308";
    last = n.offset + n.length;
  }
  out.append(text.substr(last));
  return out;
}

}  // namespace

int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int FigureStorageData::levelCount() const { return SaturatingAdd(level, hideLevel); }

std::string ReconcileFigureRecordsByName(std::vector<FigureStorageData>& records,
                                         const std::vector<FigureStorageData>& roster) {
  // A record is used once. This gives repeated roster names successive records and keeps the scan
  // away from records already moved out.
  std::vector<bool> taken(records.size(), false);
  std::vector<FigureStorageData> result;
  result.reserve(std::max(records.size(), roster.size()));
  std::string moved, fresh, kept;
  auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
  for (size_t i = 0; i < roster.size(); ++i) {
    const std::string& name = roster[i].name;
    // records.size() stands for "not found".
    size_t found = records.size();
    for (size_t r = 0; r < records.size(); ++r) {
      if (!taken[r] && records[r].name == name) {
        found = r;
        break;
      }
    }
    if (found < records.size()) {
      taken[found] = true;
      // With records B, A and roster A, B, C, A is noted as 1 -> 0 and B as 0 -> 1. C is created
      // without a note, since index 2 held no record.
      if (found != i) add(moved, "'" + name + "' " + std::to_string(found) + " -> " + std::to_string(i));
      result.push_back(std::move(records[found]));
    } else {
      // A figure that was never saved; only worth a word when it takes the place of another record.
      if (i < records.size()) add(fresh, "'" + name + "'");
      result.emplace_back(name, roster[i].hideLevel);
    }
  }
  for (size_t r = 0; r < records.size(); ++r) {
    if (taken[r]) continue;
    // result.size() is read before the push, so it is the index the record is about to get.
    if (r != result.size()) add(kept, "'" + records[r].name + "' " + std::to_string(r) + " -> " + std::to_string(result.size()));
    result.push_back(std::move(records[r]));
  }
  records = std::move(result);
  // fresh needs no test here: a new figure noted at index i displaces record i, which then appears
  // under moved or kept.
  if (moved.empty() && kept.empty()) return {};
  std::string line;
  if (!moved.empty()) line = "moved to the roster's order: " + moved;
  if (!fresh.empty()) line += (line.empty() ? "" : "; ") + std::string("new: ") + fresh;
  if (!kept.empty()) line += (line.empty() ? "" : "; ") + std::string("kept for figures not in this scene: ") + kept;
  return line;
}

// The pointer aims into figureDatas and can be invalidated when the list grows or is reconciled.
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
  // Reset before parsing, so an unreadable text also leaves a fresh record and nothing of the old
  // content.
  out = PlayerStorageData{};
  ReadJson root = ReadJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // The second parse runs only when the first failed and the text holds numbers beyond double. A
  // text that is also broken in another way fails again.
  if (root.is_discarded() && !hoist::OutOfRangeNumbers(text).empty()) {
    const std::string tamed = TameHugeNumbers(text);
    root = ReadJson::parse(tamed.begin(), tamed.end(), nullptr, /*allow_exceptions=*/false);
  }
  if (root.is_discarded() || !root.is_object()) {
    if (problem) *problem = root.is_discarded() ? "not valid JSON" : "not a JSON object";
    return ReadResult::Unreadable;
  }
  bool partial = false;
  FieldReader r(root, "", problem, partial);
  r.Int("version", out.version);
  r.String("name", out.name);
  r.IntIn("money", out.money, 0, std::numeric_limits<int>::max());
  r.Int("figureIndex", out.figureIndex);
  r.Strings("otherGameNames", out.otherGameNames);
  if (const ReadJson* figures = r.Array("figureDatas")) {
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
      // The figure starts from defaults and is added even when some of its fields are refused, so
      // the others survive and the order holds.
      FigureStorageData f;
      FieldReader fr(fj, where, problem, partial);
      fr.String("name", f.name);
      fr.String("skinGroupName", f.skinGroupName);
      // A stored level of 250000 is read as 100000, and -3 as 0; both make the read partial.
      fr.IntIn("level", f.level, 0, kMaxStoredLevel);
      fr.IntIn("hideLevel", f.hideLevel, 0, kMaxStoredLevel);
      fr.IntIn("exp", f.exp, 0, std::numeric_limits<int>::max());
      fr.IntIn("gameLevelIndex", f.gameLevelIndex, 0, kMaxStoredLevel);
      fr.IntIn("itemIndex", f.itemIndex, 0, kMaxStoredLevel);
      // Takes the whole int range, so a negative number is kept as stored.
      fr.Int("itemUnlockIndex", f.itemUnlockIndex);
      fr.Float("tossUpBestValue", f.tossUpBestValue, 0.f);
      out.figureDatas.push_back(std::move(f));
    }
  }
  r.Strings("sundries", out.sundries);
  r.Bool("isBeenPlayAutoArrow", out.isBeenPlayAutoArrow);
  r.Bool("isBeenPlayTossUp", out.isBeenPlayTossUp);
  r.Bool("haveVoice", out.haveVoice);
  r.Bool("haveShake", out.haveShake);
  // Partial covers clamped values, wrong kinds and figure entries that are not objects; out holds
  // a filled record in each case.
  return partial ? ReadResult::Partial : ReadResult::Ok;
}
