#pragma once
// Where the score editor reads and writes. Its data path is the project's Resources root (the assets
// folder the program was started with), so the music it lists is the music the game plays and the score
// it saves is the score the game reads:
//   music   <root>/MusicClip              (WAV, MP3 and OGG files)
//   scores  <root>/MusicScore             (the editor saves MusicScoreData.json there)
// Paths are written with "\" like the game's resource paths; "\" and "/" both separate folders on every
// platform (a backslash is never part of a file name here).
#include <filesystem>
#include <string_view>

namespace score_editor {

inline constexpr std::string_view kMusicFolder = "MusicClip";
inline constexpr std::string_view kScoreFolder = "MusicScore";
inline constexpr std::string_view kScoreFile = "MusicScore\\MusicScoreData.json";
inline constexpr std::string_view kRecoveryFile = "MusicScore\\MusicScoreData.unsaved.json";

// `root` joined with each part of `relative` ("MusicScore\MusicScoreData.json" -> root/MusicScore/
// MusicScoreData.json). Empty parts, "." and ".." are dropped, so the result never leaves `root`.
std::filesystem::path EditorPath(const std::filesystem::path& root, std::string_view relative);

// The kind of a listed file by its extension, the name of its icon: "json", "txt", "music" (.wav, .mp3,
// .ogg) or "unknow". Case does not matter.
std::string_view FileIconName(std::string_view extension);
bool IsMusicExtension(std::string_view extension);

}  // namespace score_editor
