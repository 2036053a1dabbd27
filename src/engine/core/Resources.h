#pragma once
// The game's shipped resources, by path relative to the assets folder. "/" or "\" separate folders; the
// extension may be left out (the first existing of: none, .txt, .json, .csv, .bytes, .svg, .png, .wav, .ogg,
// .mp3). A sound named "x.wav" that is not there is "x.ogg" when that is (and the other way round). Paths
// that leave the assets folder ("..", absolute paths) are not resources.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Resources {
  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
  static std::optional<std::filesystem::path> Resolve(std::string_view path);
  static std::filesystem::path root();
};

namespace hoist {
class ResourceStore {
public:
  explicit ResourceStore(std::filesystem::path root = {}) : root_(std::move(root)) {}
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;
  std::optional<std::string> LoadText(std::string_view path) const;
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) const;
  const std::filesystem::path& root() const { return root_; }
  // "Data\\Prefab_Data" -> "Data/Prefab_Data"; empty when the path is unsafe (absolute, "..").
  static std::string Normalize(std::string_view path);

private:
  std::filesystem::path root_;
};
}  // namespace hoist
