#pragma once
// The player's whole progress: one record with one figure record per figure of the roster. Stored as
// one compact JSON text (keys in the order the fields are declared here), see PlayerStorageData_Ctrl.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Progress of one figure. The scene carries a template of it per figure (name, skinGroupName,
// hideLevel); the saved copy carries the progress.
struct FigureStorageData {
  std::string name;           // figure name; links the record to the scene's figure
  std::string skinGroupName;  // only the scene's template sets it
  int level = 0;              // index of the current skin, 0-based
  int hideLevel = 0;          // fixed level offset of the figure, added for experience and prices
  int exp = 0;                // experience collected towards the next level
  int gameLevelIndex = 0;     // level handed to the mode when a game is prepared
  int itemIndex = 0;          // rung of the held-item ladder
  int itemUnlockIndex = 0;    // reserved
  float tossUpBestValue = 0;  // best height of the toss game

  FigureStorageData() = default;
  FigureStorageData(std::string name_, int hideLevel_) : name(std::move(name_)), hideLevel(hideLevel_) {}

  // Saturates: both parts come from the stored record.
  int levelCount() const;

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("skinGroupName", skinGroupName);
    v("level", level);
    v("hideLevel", hideLevel);
    v("exp", exp);
    v("gameLevelIndex", gameLevelIndex);
    v("itemIndex", itemIndex);
    v("itemUnlockIndex", itemUnlockIndex);
    v("tossUpBestValue", tossUpBestValue);
  }
  bool operator==(const FigureStorageData&) const = default;
};

// Ranges the game can use for values read from a stored record; a stored value outside is clamped.
// Levels index skins and the level table (a handful of entries), so the cap is far beyond any real roster.
inline constexpr int kMaxStoredLevel = 100000;

// a + b, held at the int limits instead of overflowing (money and experience additions).
int SaturatingAdd(int a, int b);

// Matches saved figure records to the scene's roster by name: entry i of `records` becomes the saved record
// named like roster[i] wherever it stood (the first one of that name), or a fresh
// FigureStorageData(name, hideLevel) when there is none. Saved records that match no roster figure are kept,
// in their order, after the roster's, so a later roster that brings the figure back finds its progress.
// Returns a short description of what moved ("" when every saved record was already in place).
std::string ReconcileFigureRecordsByName(std::vector<FigureStorageData>& records,
                                         const std::vector<FigureStorageData>& roster);

struct PlayerStorageData {
  int version = 0;
  std::string name;
  int money = 0;
  int figureIndex = 0;                      // reserved; the current figure is not kept
  std::vector<std::string> otherGameNames;  // promoted games already opened
  std::vector<FigureStorageData> figureDatas;
  std::vector<std::string> sundries;        // one-time flags by word ("EvaluateState")
  bool isBeenPlayAutoArrow = false;
  bool isBeenPlayTossUp = false;
  bool haveVoice = true;
  bool haveShake = true;

  // First figure record with that name, or nullptr.
  FigureStorageData* operator[](std::string_view figureName);
  const FigureStorageData* operator[](std::string_view figureName) const;

  bool operator==(const PlayerStorageData&) const = default;

  // The stored text: compact JSON, keys in declaration order, the float as its shortest decimal.
  std::string ToJson() const;

  // How a stored text was read.
  enum class ReadResult {
    Ok,         // a record; every known key present had the right kind
    Partial,    // a record, but some known keys had the wrong kind and kept their defaults
    Unreadable  // not a JSON object at all: the record is a fresh one
  };
  // Reads a stored text into `out` (which starts as a fresh record). Keys that are absent keep their
  // construction values, unknown keys are ignored. `problem` (when given) names the first fault.
  static ReadResult FromJson(std::string_view text, PlayerStorageData& out, std::string* problem = nullptr);
};
