// The desktop program `hoist-score-editor`: the music score editor (scenes/score_editor.json) on the
// game's host, with the host's options but the game's own (see tools/score_editor/ScoreEditorHost.h).
// Its folders are the assets folder's MusicClip and MusicScore.
#include <string>
#include <vector>

#include "tools/score_editor/ScoreEditorHost.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return score_editor::RunEditor(args);
}
