#pragma once
// The key-value preference store: string keys to string values, kept in memory and written to
// <data folder>/prefs.json at the end of a frame that changed it.
//
// Writing is crash-safe: the new content goes to prefs.json.tmp in the same folder, is flushed to disk,
// the previous good file is kept as prefs.json.bak and the new one is renamed over prefs.json. At start a
// missing file is an empty store; an unreadable one is moved aside as prefs.json.corrupt-<timestamp> (never
// deleted) and the backup is tried; one log line says what happened.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

struct PlayerPrefs {
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();  // write now instead of at the end of the frame
};

namespace hoist {
class PrefsStore {
public:
  // An empty folder keeps the store in memory only (tests that do not care about the file).
  explicit PrefsStore(std::filesystem::path folder = {});

  // Reads the file (with the recovery described above). Returns the log line it wrote, if any.
  std::string Load();
  // Writes when changed; false (and one log line until the next success) when the write failed.
  bool Flush();

  const std::string* Find(std::string_view key) const;
  void Set(std::string_view key, std::string_view value);
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  void Delete(std::string_view key);
  void DeleteAll();
  bool dirty() const { return dirty_; }
  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path file() const { return folder_ / "prefs.json"; }

  // Parses prefs text: a JSON object whose values are all strings. False with a reason otherwise.
  static bool Parse(std::string_view text, std::map<std::string, std::string, std::less<>>& out,
                    std::string& error);

private:
  std::filesystem::path folder_;
  std::map<std::string, std::string, std::less<>> values_;
  bool dirty_ = false;
  bool failing_ = false;
};
}  // namespace hoist
