/*
 * Turns the command line into a run of the shared host set up for the score editor. RunEditor
 * parses the arguments first, and a bad one ends the run with a message on stderr and an exit
 * code. A help request prints the game's usage text rewritten for the editor; otherwise the
 * options go to the host, whose result is returned.
 */
#include "tools/score_editor/ScoreEditorHost.h"

#include <iostream>
#include <sstream>
#include <string_view>

namespace score_editor {

namespace {

// Options that only the game acts on: the editor refuses them rather than ignore them.
constexpr std::string_view kGameOnly[] = {"--autoplay", "--mode", "--ads"};

// Changes the first match only; when `from` is absent the text comes back as it was, so the
// phrases in EditorUsage must match the host's wording exactly.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool IsGameOnlyLine(std::string_view line) {
  // The space after the name keeps a longer option that merely starts with it from matching.
  for (std::string_view name : kGameOnly)
    if (line.rfind("  " + std::string(name) + " ", 0) == 0) return true;
  return false;
}

}  // namespace

std::string EditorUsage() {
  std::string text = hoist::HostUsage();
  text = Replace(text, "usage: hoist [OPTIONS]", "usage: hoist-score-editor [OPTIONS]");
  text = Replace(text, "Runs the game.",
                 "Runs the music score editor: add music from <assets>/MusicClip, toggle one key per cell,\n"
                 "save the rhythm mode's score as <assets>/MusicScore/MusicScoreData.json.");
  text = Replace(text, "(default scenes/game.json)", "(default scenes/score_editor.json)");
  // Drop the game's own options with the lines that continue them (indented past the option column).
  std::istringstream in(text);
  std::string out, line;
  bool dropping = false;
  while (std::getline(in, line)) {
    if (IsGameOnlyLine(line)) {
      dropping = true;
      continue;
    }
    // A line indented by eight spaces goes with the dropped option above it; a line indented less
    // ends the dropping.
    if (dropping && line.rfind("        ", 0) == 0) continue;
    dropping = false;
    out += line + "\n";
  }
  return out;
}

bool ParseEditorOptions(const std::vector<std::string>& args, hoist::HostOptions& out, std::string& error) {
  for (const std::string& arg : args) {
    // Cuts at '=', so "--mode=x" is compared as "--mode"; without '=' the whole argument is the
    // name.
    const std::string_view name = std::string_view(arg).substr(0, arg.find('='));
    for (std::string_view game : kGameOnly)
      if (name == game) {
        error = std::string(game) + " is an option of the game (hoist), not of the editor (see --help)";
        return false;
      }
  }
  // Parsed into a local, so `out` stays untouched on failure.
  hoist::HostOptions o;
  if (!hoist::ParseHostOptions(args, o, error)) return false;
  o.programName = kEditorProgram;
  o.windowTitle = "Hoist score editor";
  if (o.scene.empty()) o.scene = kEditorScene;
  out = std::move(o);
  return true;
}

int RunEditor(const std::vector<std::string>& args) {
  hoist::HostOptions options;
  std::string error;
  if (!ParseEditorOptions(args, options, error)) {
    std::cerr << kEditorProgram << ": " << error << "\n";
    return hoist::kExitBadArguments;
  }
  if (options.help) {
    std::cout << EditorUsage();
    return hoist::kExitOk;
  }
  return hoist::RunHost(options);
}

}  // namespace score_editor
