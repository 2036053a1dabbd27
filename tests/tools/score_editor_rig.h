#pragma once
// The score editor in the test process: a fresh engine on its own Resources root (the real scene,
// sprites, animations and cipher setting linked in; its own MusicClip and MusicScore folders), the real
// authoring scene, and a person's taps on its buttons, keys and list rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tools/score_editor/MusicScoreManager.h"
#include "ui/widgets/Scroll_Ctrl.h"
#include "util/Public_Ctrl.h"

namespace editor_test {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `seconds` of a quiet tone.
inline void WriteWav(const fs::path& path, float seconds, int rate = 8000) {
  const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  std::vector<int16_t> samples(frames);
  for (uint32_t i = 0; i < frames; ++i)
    samples[i] = static_cast<int16_t>(3000 * std::sin(2 * 3.14159265 * 440 * i / rate));
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  u32(o, 36 + frames * 2);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, static_cast<uint32_t>(rate));
  u32(o, static_cast<uint32_t>(rate) * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, frames * 2);
  o.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(frames * 2));
}

inline void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream o(path, std::ios::binary);
  o << text;
}

// A Resources root of its own, removed at the end.
class EditorRoot {
public:
  EditorRoot() {
    static int counter = 0;
    dir = fs::temp_directory_path() / ("hoist-score-editor-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir);
    fs::create_directories(dir / "MusicClip");
    fs::create_directories(dir / "MusicScore");
    const fs::path assets = fs::path(HOIST_SOURCE_DIR) / "assets";
    for (const char* shared : {"scenes", "sprites", "anim", "settings"}) fs::create_directory_symlink(assets / shared, dir / shared);
    WriteWav(dir / "MusicClip" / "tone3.wav", 3.0f);
    WriteWav(dir / "MusicClip" / "tone2.wav", 2.0f);
    WriteText(dir / "MusicClip" / "broken.mp3", std::string(4000, '\x5a'));
    WriteText(dir / "MusicClip" / "notes.txt", "not music");
  }
  ~EditorRoot() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path music() const { return dir / "MusicClip"; }
  fs::path scores() const { return dir / "MusicScore"; }
  fs::path scoreFile() const { return dir / "MusicScore" / "MusicScoreData.json"; }

  fs::path dir;
};

class Editor {
public:
  explicit Editor(const fs::path& root) {
    EngineConfig config;
    config.assetsDir = root;
    config.logToStderr = false;
    engine_ = std::make_unique<Engine>(std::move(config));
    std::string error;
    loaded_ = engine_->LoadScene("scenes/score_editor.json", error);
    EXPECT_TRUE(loaded_) << error;
    Run(30);  // the piece list slides in
  }

  bool loaded() const { return loaded_; }
  Engine& engine() { return *engine_; }
  MusicScoreManager& m() { return *MusicScoreManager::instance; }
  void Run(int frames) { engine_->RunFrames(frames); }

  // A person's tap on the middle of a UI element, and the frames it takes to land.
  void Tap(GameObject* element) {
    ASSERT_NE(element, nullptr);
    RectTransform* rt = element->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    const Vector3 c = rt->WorldCentre();
    engine_->InjectTap(c.x, static_cast<float>(Screen::height()) - c.y);
    Run(3);
  }
  void TapButton(const char* name) { Tap(GameObject::Find(std::string("/Canvas/") + name)); }

  // The chooser's row showing `file`, or null.
  GameObject* ChooserRow(const std::string& file) {
    Scroll_Ctrl* list = m().CommonLoadList_ScrollCtrll;
    for (RectTransform* view : list->items) {
      if (!view->gameObject()->activeInHierarchy()) continue;
      Text* name = Public_Ctrl::GetChild<Text>(view->gameObject(), "Name_Text");
      if (name && name->text == file) return view->gameObject();
    }
    return nullptr;
  }
  // Opens a chooser with its button and taps the row of `file`.
  void Choose(const char* button, const std::string& file) {
    TapButton(button);
    Run(40);  // the list settles
    GameObject* row = ChooserRow(file);
    ASSERT_NE(row, nullptr) << file << " is not in the chooser; message: " << m().lastMessage();
    Tap(row);
  }
  void AddMusic(const std::string& file) { Choose("AddMusic_Button", file); }
  // The piece list's row of piece `index`, or null when it is not shown.
  GameObject* PieceRow(int index) {
    Scroll_Ctrl* list = m().MusicDataListScroll_Ctrl;
    RectTransform* view = list ? (*list)[index] : nullptr;
    return view && view->gameObject()->activeInHierarchy() ? view->gameObject() : nullptr;
  }
  std::string RowText(int index, const char* child) {
    GameObject* row = PieceRow(index);
    Text* text = row ? Public_Ctrl::GetChild<Text>(row, child) : nullptr;
    return text ? text->text : "<no row>";
  }
  void LoadScore(const std::string& file) { Choose("LoadScore_Button", file); }
  // The key strip's view of cell `index` (scrolled into view first).
  GameObject* Key(int index) {
    Scroll_Ctrl* strip = m().scroll_Ctrl;
    strip->ToFlip(index);
    Run(1);
    RectTransform* view = (*strip)[index];
    return view ? view->gameObject() : nullptr;
  }

private:
  std::unique_ptr<Engine> engine_;
  bool loaded_ = false;
};

}  // namespace editor_test
