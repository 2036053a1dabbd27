#pragma once
// Music scores of the rhythm mode and the encrypted score file.
//
// A score cuts a piece of music into cells of `timeInterval` seconds; each cell is 1 (a beat at the
// start of the cell, time = index x timeInterval) or 0. The game reads every score from the text
// resource "MusicScore\MusicScoreData"; the score editor writes "MusicScoreData.json".
//
// File: the prefix "kvq" then Base64 of the DES-encrypted compact JSON
//   {"clipScoreDatas":[{"name":"...","id":"...","timeInterval":0.45,"datas":[1,0,...]}, ...]}
// (members in that order). Prefix, key and IV come from CipherSettings ("settings/cipher").
//
// API:
//   MusicsScoreData: clipScoreDatas, Count(), Add, Remove(&score), RemoveAt(i), Item(i) (nullptr past the
//     end), SetItem(i, score) (ignored past the end), Item(name), ToJson(), FromJson(text, where)
//   ClipScoreData: name, id, timeInterval, datas; ClipScoreData(name, count, id); copies are deep;
//     Count(), Item(i), SetItem(i, v), ClipResourcePath()
//   AudioResourceName(name)        part of `name` before its first "." ("song.v2.wav" -> "song")
//   ClipResourcePathForName(name)  "MusicClip\" + AudioResourceName(name) (Resources takes "\" or "/")
//   MusicScoreFile::Encode(json) / DecodeText(fileText) / Parse(fileText, where) / LoadResource() /
//     Save(scores, path) / EditorFilePath()
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ClipScoreData {
  std::string name;          // audio file name with its extension, "Hoist_Groove.wav"
  std::string id;            // made by RandomID(0) when the score is created
  float timeInterval = 0.45f;  // seconds per cell
  std::vector<int> datas;    // one cell each: 1 = beat, 0 = none

  ClipScoreData() = default;
  ClipScoreData(std::string name, int Count, std::string id);

  int Count() const { return static_cast<int>(datas.size()); }
  // The cell at `index`; 0 outside the score.
  int Item(int index) const;
  // Sets the cell at `index`; ignored outside the score.
  void SetItem(int index, int value);
  // The audio resource of this score: "MusicClip\" + the part of `name` before its first ".".
  std::string ClipResourcePath() const;

  bool operator==(const ClipScoreData&) const = default;
};

struct MusicsScoreData {
  std::vector<ClipScoreData> clipScoreDatas;

  int Count() const { return static_cast<int>(clipScoreDatas.size()); }
  void Add(ClipScoreData clipScoreData) { clipScoreDatas.push_back(std::move(clipScoreData)); }
  // Removes the score at that address (a pointer got from Item); false when it is not one of ours.
  bool Remove(const ClipScoreData* clipScoreData);
  void RemoveAt(int index);
  ClipScoreData* Item(int index);
  const ClipScoreData* Item(int index) const;
  void SetItem(int index, ClipScoreData clipScoreData);
  // First score whose name equals `name` exactly, or nullptr.
  const ClipScoreData* Item(std::string_view name) const;

  // Compact JSON, members in field order.
  std::string ToJson() const;
  // Reads the JSON of a score set. Absent members keep their construction values, unknown members are
  // ignored; text that is not JSON or a member of the wrong kind gives none and one log line naming
  // `where` and the member.
  static std::optional<MusicsScoreData> FromJson(std::string_view json, std::string_view where);
  // The same reading; what is wrong goes to `problem` instead of the log (tools that report it themselves).
  static std::optional<MusicsScoreData> FromJson(std::string_view json, std::string_view where, std::string& problem);

  bool operator==(const MusicsScoreData&) const = default;
};

std::string AudioResourceName(std::string_view name);
std::string ClipResourcePathForName(std::string_view name);

struct MusicScoreFile {
  static constexpr std::string_view kResource = "MusicScore\\MusicScoreData";
  static constexpr std::string_view kEditorFileName = "MusicScoreData.json";

  // prefix + Base64(DES(json)); none (logged) when the cipher fails.
  static std::optional<std::string> Encode(std::string_view json);
  // The JSON text inside a score file's text, exactly as stored; none (logged) when it cannot be
  // decrypted.
  static std::optional<std::string> DecodeText(std::string_view fileText);
  // DecodeText, then FromJson.
  static std::optional<MusicsScoreData> Parse(std::string_view fileText, std::string_view where);
  // The game's scores from the resource "MusicScore\MusicScoreData"; none (logged) when it is missing
  // or unreadable, so the rhythm mode has no scores rather than a broken one.
  static std::optional<MusicsScoreData> LoadResource();
  // Writes the scores as a score file (crash-safe, through EncryptedText::SaveDataToPath).
  static bool Save(const MusicsScoreData& scores, const std::string& path);
  // Where the score editor writes: <data path>/Resources/MusicScore/MusicScoreData.json, with the
  // platform's own separators.
  static std::filesystem::path EditorFilePath();
};
