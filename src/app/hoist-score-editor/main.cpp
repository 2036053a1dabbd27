// The desktop program `hoist-score-editor`: the music score editor (scenes/score_editor.json) on the
// game's host, with the host's options (--headless, --frames, --replay, --record, --screenshot,
// --dump-state, --data-dir, --assets, ...). Its folders are the assets folder's MusicClip and MusicScore.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Host.h"

namespace {

constexpr const char* kEditorScene = "scenes/score_editor.json";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string EditorUsage() {
  std::string text = hoist::HostUsage();
  text = Replace(text, "usage: hoist [OPTIONS]", "usage: hoist-score-editor [OPTIONS]");
  text = Replace(text, "Runs the game.",
                 "Runs the music score editor: add music from <assets>/MusicClip, toggle one key per cell,\n"
                 "save the rhythm mode's score as <assets>/MusicScore/MusicScoreData.json.");
  text = Replace(text, "(default scenes/game.json)", "(default scenes/score_editor.json)");
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  hoist::HostOptions options;
  std::string error;
  if (!hoist::ParseHostOptions(args, options, error)) {
    std::cerr << "hoist-score-editor: " << error << "\n";
    return hoist::kExitBadArguments;
  }
  if (options.help) {
    std::cout << EditorUsage();
    return hoist::kExitOk;
  }
  if (options.scene.empty()) options.scene = kEditorScene;
  return hoist::RunHost(options);
}
