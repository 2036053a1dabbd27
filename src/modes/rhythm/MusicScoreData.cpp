/*
 * Holds music scores in memory and converts them to and from encrypted JSON text. Loading goes
 * from the resource through Parse and DecodeText to FromJson, and saving goes from ToJson to an
 * encrypted file. A reading either gives complete scores or gives none and reports one problem, so
 * callers do not see a partly read list. The report goes to the log, or to the caller's string
 * when one is being collected.
 */
#include "modes/rhythm/MusicScoreData.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "util/EncryptedText.h"

namespace {

// Where a reading's problem goes instead of the log, while a caller collects it.
thread_local std::string* g_problem = nullptr;

// While a caller collects, only the first problem is kept. The target is per thread, so a reading
// on another thread still goes to the log.
void Log(std::string_view line) {
  if (g_problem) {
    if (g_problem->empty()) *g_problem = std::string(line);
    return;
  }
  Debug::LogError(line);
}

void LogBadMember(std::string_view where, const std::string& member, std::string_view expected) {
  Log(std::string(where) + ": " + member + " is not " + std::string(expected) + "; the scores are not read");
}

// A missing or null member counts as success and leaves `out` at its default; only a value of
// another type fails. `at` is the path of the enclosing object, so the report reads like
// "/clipScoreDatas/2/name is not a string".
bool ReadString(const JsonF& object, const char* key, std::string& out, std::string_view where,
                const std::string& at) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    LogBadMember(where, at + "/" + key, "a string");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

// ---- ClipScoreData ------------------------------------------------------------------------------

ClipScoreData::ClipScoreData(std::string name_, int Count, std::string id_)
    : name(std::move(name_)), id(std::move(id_)), datas(static_cast<size_t>(Count > 0 ? Count : 0), 0) {}

// An index outside the score reads as 0, the same as an empty cell, so a caller need not check the
// range first.
int ClipScoreData::Item(int index) const {
  return index >= 0 && index < Count() ? datas[static_cast<size_t>(index)] : 0;
}

void ClipScoreData::SetItem(int index, int value) {
  if (index >= 0 && index < Count()) datas[static_cast<size_t>(index)] = value;
}

std::string ClipScoreData::ClipResourcePath() const { return ClipResourcePathForName(name); }

// Cuts at the first dot, not the last: "a.b.mp3" gives "a". A name without a dot is kept whole.
std::string AudioResourceName(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

std::string ClipResourcePathForName(std::string_view name) { return "MusicClip\\" + AudioResourceName(name); }

// ---- MusicsScoreData ----------------------------------------------------------------------------

bool MusicsScoreData::Remove(const ClipScoreData* clipScoreData) {
  for (auto it = clipScoreDatas.begin(); it != clipScoreDatas.end(); ++it) {
    // Compares addresses, not contents, so the argument must point into this list; an equal copy
    // is not found. Removing an entry invalidates pointers to it and to those after it.
    if (&*it == clipScoreData) {
      clipScoreDatas.erase(it);
      return true;
    }
  }
  return false;
}

void MusicsScoreData::RemoveAt(int index) {
  if (index >= 0 && index < Count()) clipScoreDatas.erase(clipScoreDatas.begin() + index);
}

// The pointer refers into the vector and holds only until entries are added or removed. A bad
// index gives null.
ClipScoreData* MusicsScoreData::Item(int index) {
  return index >= 0 && index < Count() ? &clipScoreDatas[static_cast<size_t>(index)] : nullptr;
}

const ClipScoreData* MusicsScoreData::Item(int index) const {
  return index >= 0 && index < Count() ? &clipScoreDatas[static_cast<size_t>(index)] : nullptr;
}

void MusicsScoreData::SetItem(int index, ClipScoreData clipScoreData) {
  if (index >= 0 && index < Count()) clipScoreDatas[static_cast<size_t>(index)] = std::move(clipScoreData);
}

// An exact match on the full name, extension included. With duplicate names the first one wins.
const ClipScoreData* MusicsScoreData::Item(std::string_view name) const {
  for (const auto& score : clipScoreDatas)
    if (score.name == name) return &score;
  return nullptr;
}

// The member names written here are the ones FromJson looks up, so a change on one side needs the
// same change on the other.
std::string MusicsScoreData::ToJson() const {
  JsonF scores = JsonF::array();
  for (const auto& score : clipScoreDatas) {
    JsonF one = JsonF::object();
    one["name"] = score.name;
    one["id"] = score.id;
    one["timeInterval"] = score.timeInterval;
    one["datas"] = score.datas;
    scores.push_back(std::move(one));
  }
  JsonF root = JsonF::object();
  root["clipScoreDatas"] = std::move(scores);
  // A name that is not UTF-8 is written with replacement characters rather than failing the save.
  return root.dump(-1, ' ', false, JsonF::error_handler_t::replace);
}

// Runs the plain reading with reports sent to `problem`, which stays empty on success. The target
// is cleared afterwards so that later readings go to the log again.
std::optional<MusicsScoreData> MusicsScoreData::FromJson(std::string_view json, std::string_view where,
                                                         std::string& problem) {
  problem.clear();
  g_problem = &problem;
  auto result = FromJson(json, where);
  g_problem = nullptr;
  return result;
}

std::optional<MusicsScoreData> MusicsScoreData::FromJson(std::string_view json, std::string_view where) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
  // next.
  JsonF root = JsonF::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded()) {
    Log(std::string(where) + ": the scores are not JSON");
    return std::nullopt;
  }
  if (!root.is_object()) {
    LogBadMember(where, "the root", "an object");
    return std::nullopt;
  }
  MusicsScoreData result;
  auto list = root.find("clipScoreDatas");
  // No list is a valid file with no scores, unlike a list of the wrong type, which fails the
  // reading.
  if (list == root.end() || list->is_null()) return result;
  if (!list->is_array()) {
    LogBadMember(where, "/clipScoreDatas", "an array");
    return std::nullopt;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const JsonF& item = (*list)[i];
    std::string at = "/clipScoreDatas/" + std::to_string(i);
    if (!item.is_object()) {
      LogBadMember(where, at, "an object");
      return std::nullopt;
    }
    ClipScoreData score;
    if (!ReadString(item, "name", score.name, where, at) || !ReadString(item, "id", score.id, where, at))
      return std::nullopt;
    // An absent or null interval keeps the default of ClipScoreData.
    if (auto t = item.find("timeInterval"); t != item.end() && !t->is_null()) {
      if (!t->is_number()) {
        LogBadMember(where, at + "/timeInterval", "a number");
        return std::nullopt;
      }
      score.timeInterval = t->get<float>();
    }
    if (auto d = item.find("datas"); d != item.end() && !d->is_null()) {
      if (!d->is_array()) {
        LogBadMember(where, at + "/datas", "an array");
        return std::nullopt;
      }
      score.datas.reserve(d->size());
      for (size_t k = 0; k < d->size(); ++k) {
        const JsonF& cell = (*d)[k];
        // The parser stores non-negative whole numbers as unsigned and negative ones as signed,
        // and its integer test accepts both, so each kind gets its own range check. 3000000000 is
        // refused because it is above 2147483647, and 1.0 is refused because it is stored as a
        // floating-point number.
        bool fits = (cell.is_number_integer() && !cell.is_number_unsigned() &&
                     cell.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                     cell.get<std::int64_t>() <= std::numeric_limits<int>::max()) ||
                    (cell.is_number_unsigned() && cell.get<std::uint64_t>() <= std::numeric_limits<int>::max());
        if (!fits) {
          LogBadMember(where, at + "/datas/" + std::to_string(k), "a whole number");
          return std::nullopt;
        }
        // The value is already known to fit an int, so neither conversion changes it.
        score.datas.push_back(static_cast<int>(cell.get<std::int64_t>()));
      }
    }
    result.clipScoreDatas.push_back(std::move(score));
  }
  return result;
}

// ---- the score file -----------------------------------------------------------------------------

std::optional<std::string> MusicScoreFile::Encode(std::string_view json) {
  const CipherSettings& cipher = CipherSettings::Current();
  auto body = EncryptedText::EncryptMD5(json, cipher.scoreFileKey, cipher.fixedIv);
  if (!body) return std::nullopt;
  return cipher.scoreFilePrefix + *body;
}

std::optional<std::string> MusicScoreFile::DecodeText(std::string_view fileText) {
  const CipherSettings& cipher = CipherSettings::Current();
  return EncryptedText::DecryptData(fileText, cipher.scoreFilePrefix, cipher.scoreFileKey);
}

// `where` only names the source in reports. A decryption failure is reported here, while problems
// in the JSON are reported by FromJson.
std::optional<MusicsScoreData> MusicScoreFile::Parse(std::string_view fileText, std::string_view where) {
  auto json = DecodeText(fileText);
  if (!json) {
    Log(std::string(where) + ": the score file cannot be decrypted");
    return std::nullopt;
  }
  return MusicsScoreData::FromJson(*json, where);
}

// Not found and not readable both give no value; only the reported line tells them apart.
std::optional<MusicsScoreData> MusicScoreFile::LoadResource() {
  auto text = Resources::LoadText(kResource);
  if (!text) {
    Log(std::string(kResource) + ": the score resource is missing");
    return std::nullopt;
  }
  return Parse(*text, kResource);
}

bool MusicScoreFile::Save(const MusicsScoreData& scores, const std::string& path) {
  const CipherSettings& cipher = CipherSettings::Current();
  return EncryptedText::SaveDataToPath(scores.ToJson(), path, cipher.scoreFilePrefix, cipher.scoreFileKey);
}

// Only builds the path; it neither creates the folders nor checks that the file exists.
std::filesystem::path MusicScoreFile::EditorFilePath() {
  return std::filesystem::path(Application::persistentDataPath()) / "Resources" / "MusicScore" /
         std::string(kEditorFileName);
}
