// hoist-score: reads and writes the rhythm mode's encrypted score file.
//
//   hoist-score decode FILE [--pretty]       print the JSON stored inside a score file, as stored
//   hoist-score encode JSON_FILE OUT_FILE [--replace]
//                                            write a score set (JSON) as a score file: only a set the game
//                                            reads, stored in the game's compact form; an existing OUT_FILE
//                                            is replaced only with --replace
//   hoist-score from-beats BEATS_JSON CLIP_NAME [--interval S] [--lead S] [--id ID]
//                                            print a score set made from a music tap list
//   --assets DIR                             where settings/cipher.json is (default: the game's assets)
//
// Bad input gives one line on stderr and exit status 1.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "modes/rhythm/MusicScoreData.h"
#include "util/EncryptedText.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "hoist-score: " << message << "\n";
  return 1;
}

int Usage() {
  std::cerr << "usage: hoist-score decode FILE [--pretty]\n"
               "       hoist-score encode JSON_FILE OUT_FILE [--replace]\n"
               "       hoist-score from-beats BEATS_JSON CLIP_NAME [--interval S] [--lead S] [--id ID]\n"
               "       (any command: --assets DIR)\n";
  return 2;
}

std::optional<CipherSettings> LoadSettings(const std::filesystem::path& assets, std::string& error) {
  std::filesystem::path file = assets / "settings" / "cipher.json";
  auto text = EncryptedText::ReadFile(file);
  if (!text) {
    error = "cannot read the cipher setting " + file.string();
    return std::nullopt;
  }
  return CipherSettings::Parse(*text, file.string(), &error);
}

int Decode(const std::string& path, bool pretty, const CipherSettings& cipher) {
  auto text = EncryptedText::ReadFile(path);
  if (!text) return Fail("cannot read " + path);
  std::string_view body = *text;
  if (body.substr(0, cipher.scoreFilePrefix.size()) != cipher.scoreFilePrefix)
    return Fail(path + ": not a score file (it does not start with \"" + cipher.scoreFilePrefix + "\")");
  body.remove_prefix(cipher.scoreFilePrefix.size());
  std::string why;
  auto json = EncryptedText::TryDecryptMD5(body, cipher.scoreFileKey, cipher.fixedIv, why);
  if (!json) return Fail(path + ": " + why);
  std::string out = pretty ? EncryptedText::FormatJson(*json) + "\n" : *json;
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

// The first number of `j` beyond what a float holds (the game reads the scores' numbers as floats), with
// its place as a JSON pointer ("/clipScoreDatas/0/timeInterval"); false when every number fits.
bool FindBeyondFloat(const Json& j, const std::string& at, std::string& where, double& value) {
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) {
      where = at.empty() ? "/" : at;
      value = d;
      return true;
    }
    return false;
  }
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (FindBeyondFloat(j[i], at + "/" + std::to_string(i), where, value)) return true;
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (FindBeyondFloat(it.value(), at + "/" + it.key(), where, value)) return true;
  }
  return false;
}

int Encode(const std::string& jsonPath, const std::string& outPath, bool replace, const CipherSettings& cipher) {
  auto json = EncryptedText::ReadFile(jsonPath);
  if (!json) return Fail("cannot read " + jsonPath);
  Json check;
  std::string parseError;
  if (!hoist::ParseJson(*json, check, parseError)) return Fail(jsonPath + ": " + parseError);
  // Valid JSON, but a number the game cannot hold: say which and where, not "not JSON".
  std::string where;
  double huge = 0;
  if (FindBeyondFloat(check, "", where, huge)) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", huge);
    return Fail(jsonPath + ": " + where + ": the number " + text + " is out of range (the game's numbers are at most 3.4e38)");
  }
  // Only what the game's reader takes is written, and in the compact form the game itself writes.
  std::string problem;
  auto scores = MusicsScoreData::FromJson(*json, jsonPath, problem);
  if (!scores) return Fail(problem.empty() ? jsonPath + ": the game cannot read these scores" : problem);
  std::string why;
  auto body = EncryptedText::TryEncryptMD5(scores->ToJson(), cipher.scoreFileKey, cipher.fixedIv, why);
  if (!body) return Fail(why);
  std::error_code ec;
  std::filesystem::path out(outPath);
  if (!std::filesystem::is_directory(out.parent_path().empty() ? "." : out.parent_path(), ec))
    return Fail("the folder of " + outPath + " does not exist");
  // The shipped score is one typo away: an existing file is only replaced when asked for.
  if (!replace && std::filesystem::exists(out, ec))
    return Fail(outPath + " exists; add --replace to overwrite it");
  if (!EncryptedText::WriteFileAtomically(out, cipher.scoreFilePrefix + *body)) return Fail("cannot write " + outPath);
  return 0;
}

int FromBeats(const std::string& beatsPath, const std::string& clipName, float interval, float lead, std::string id) {
  auto text = EncryptedText::ReadFile(beatsPath);
  if (!text) return Fail("cannot read " + beatsPath);
  Json root;
  std::string parseError;
  if (!hoist::ParseJson(*text, root, parseError)) return Fail(beatsPath + ": " + parseError);
  if (!root.is_object() || !root.contains("beats") || !root["beats"].is_array() || !root.contains("length") ||
      !root["length"].is_number())
    return Fail(beatsPath + ": needs \"beats\" (an array of seconds) and \"length\" (seconds)");
  if (!(interval > 0)) return Fail("--interval must be above 0");
  double length = root["length"].get<double>();
  int count = static_cast<int>(std::ceil(length / interval));
  if (count <= 0 || count > 1000000) return Fail(beatsPath + ": \"length\" gives no usable number of cells");
  if (id.empty()) id = std::to_string(static_cast<long long>(std::time(nullptr))) + "_score";
  ClipScoreData score(clipName, count, id);
  score.timeInterval = interval;
  for (const Json& beat : root["beats"]) {
    if (!beat.is_number()) return Fail(beatsPath + ": a beat is not a number");
    // A note reaches the judgement point `lead` seconds before its cell's time, so the cell that makes
    // the tap land on the beat is the one `lead` later.
    long cell = std::lround((beat.get<double>() + lead) / interval);
    if (cell < 0 || cell >= count) return Fail(beatsPath + ": the beat at " + beat.dump() + " s is outside the music");
    score.SetItem(static_cast<int>(cell), 1);
  }
  MusicsScoreData scores;
  scores.Add(std::move(score));
  std::string json = scores.ToJson();
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  std::filesystem::path assets = HOIST_ASSETS_DIR;
  bool pretty = false;
  bool replace = false;
  float interval = 0.25f;
  float lead = 0.25f;
  std::string id;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* option) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        Fail(std::string(option) + " needs a value");
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    auto number = [&](const char* option, float& out) {
      auto v = value(option);
      if (!v) return false;
      try {
        size_t used = 0;
        out = std::stof(*v, &used);
        if (used != v->size()) throw std::invalid_argument(*v);
      } catch (const std::exception&) {
        Fail(std::string(option) + " needs a number, not \"" + *v + "\"");
        return false;
      }
      return true;
    };
    if (a == "--pretty") {
      pretty = true;
    } else if (a == "--replace") {
      replace = true;
    } else if (a == "--assets") {
      auto v = value("--assets");
      if (!v) return 1;
      assets = *v;
    } else if (a == "--interval") {
      if (!number("--interval", interval)) return 1;
    } else if (a == "--lead") {
      if (!number("--lead", lead)) return 1;
    } else if (a == "--id") {
      auto v = value("--id");
      if (!v) return 1;
      id = *v;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "from-beats") {
    if (args.size() != 3) return Usage();
    return FromBeats(args[1], args[2], interval, lead, id);
  }
  std::string error;
  auto cipher = LoadSettings(assets, error);
  if (!cipher) return Fail(error);
  if (command == "decode" && args.size() == 2) return Decode(args[1], pretty, *cipher);
  if (command == "encode" && args.size() == 3) return Encode(args[1], args[2], replace, *cipher);
  return Usage();
}
