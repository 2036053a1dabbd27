#pragma once
// The program hoist-score-editor on the game's host: the host's options without those of the game alone
// (--autoplay, --mode, --ads), its own usage text, window title and name in its messages, and the
// authoring scene by default.
#include <string>
#include <vector>

#include "engine/core/Host.h"

namespace score_editor {

inline constexpr const char* kEditorProgram = "hoist-score-editor";
inline constexpr const char* kEditorScene = "scenes/score_editor.json";

std::string EditorUsage();
// The editor's options; false with `error` (naming the option) for bad ones and for the game's own.
bool ParseEditorOptions(const std::vector<std::string>& args, hoist::HostOptions& out, std::string& error);
// The whole program: parse, then run the host (exit codes as hoist's).
int RunEditor(const std::vector<std::string>& args);

}  // namespace score_editor
