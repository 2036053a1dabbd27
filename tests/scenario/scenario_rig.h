#pragma once
// A whole game in the test process: a fresh engine (headless, prefs in memory) with the real game scene,
// optionally a saved record, and the autoplay bot the host would install.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/backend/sdk/SubstituteSdk.h"
#include "engine/core/Backend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "autoplay/Autoplay.h"
#include "game/GameManager.h"
#include "modes/arrow/ArrowModeBase.h"
#include "services/NimbusAdsInstance.h"
#include "services/NimbusNativeInstance.h"
#include "ui/UiManager.h"

namespace scenario {

// What a returning player's record looks like after the tutorial (the figures are filled in by the game).
inline std::string RecordAfterTutorial() { return R"({"isBeenPlayAutoArrow":true})"; }

class Game {
public:
  // `autoplay`: "", "good", "perfect" or "miss"; `mode`: the host's --mode ("" for none). `beforeFirstFrame`
  // runs after the scene is loaded and before its first frame (to take something out of the scene).
  // `screen`: the phone screen in pixels (tall and short screens lay the canvas out differently);
  // `language`: the system language (empty: from the locale).
  explicit Game(const std::string& autoplay, uint32_t seed = 11, const std::string& record = "",
                const std::string& mode = "", const std::function<void()>& beforeFirstFrame = nullptr,
                Vector2Int screen = {1080, 1920}, std::optional<SystemLanguage> language = std::nullopt) {
    NimbusAdsInstance::ResetStatics();
    NimbusNativeInstance::ResetStatics();
    options_.headless = true;
    options_.autoplay = autoplay;
    options_.mode = mode;
    EngineConfig config;
    config.seed = seed;
    config.logToStderr = false;
    config.hostOptions = &options_;
    config.language = language;
    config.backend = hoist::backend::CreateHeadlessBackend(config.frameSeconds, screen);
    engine_ = std::make_unique<Engine>(std::move(config));
    if (!record.empty()) PlayerPrefs::SetString(PlayerStorageData_Ctrl::kPlayerDataKey, record);
    std::string error;
    loaded_ = engine_->LoadScene("scenes/game.json", error);
    EXPECT_TRUE(loaded_) << error;
    if (loaded_ && beforeFirstFrame) beforeFirstFrame();
  }

  bool loaded() const { return loaded_; }
  Engine& engine() { return *engine_; }
  GameManager* gm() { return GameManager::instance; }
  UiManager* ui() { return UiManager::instance; }
  PlayerStorageData* record() {
    return PlayerStorageData_Ctrl::instance ? &PlayerStorageData_Ctrl::instance->playerData : nullptr;
  }
  ArrowModeBase* mode() { return gm() ? dynamic_cast<ArrowModeBase*>(gm()->currentMode) : nullptr; }
  Autoplay* bot() {
    GameObject* o = GameObject::Find("/Modes/Autoplay");
    return o ? o->GetComponent<Autoplay>() : nullptr;
  }

  // The menu is up and waits for the player.
  bool OnMenu() { return PanelUp("Menu") && gm() && gm()->gameState == GameState::Idle; }

  bool PanelUp(const char* name) {
    GameObject* p = ui() ? ui()->sundries.objectTeam.Get("Panel", name) : nullptr;
    return p && p->activeInHierarchy();
  }

  // Runs frames until `done` holds (checked after each frame); false when `maxFrames` ran out.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      engine_->Frame();
      if (done()) return true;
    }
    return false;
  }
  void Run(int frames) { engine_->RunFrames(frames); }

  // A person's tap on the middle of a UI element.
  void Tap(GameObject* element) {
    ASSERT_NE(element, nullptr);
    RectTransform* rt = element->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    const Vector3 c = rt->WorldCentre();
    engine_->InjectTap(c.x, static_cast<float>(Screen::height()) - c.y);
  }

  GameObject* Element(const char* panel, const char* name) {
    return ui() ? ui()->GetElement("Panel", panel, name, "test") : nullptr;
  }

  // Lines of this game's log that contain `fragment`.
  int LogCount(std::string_view fragment) {
    int n = 0;
    for (const std::string& line : engine_->log().lines()) n += line.find(fragment) != std::string::npos;
    return n;
  }
  // Lines of this game's log that are exactly `line` (a panel shown logs its name alone).
  int LogLines(std::string_view line) {
    int n = 0;
    for (const std::string& l : engine_->log().lines()) n += l == line;
    return n;
  }

private:
  hoist::HostOptions options_;
  std::unique_ptr<Engine> engine_;
  bool loaded_ = false;
};

// The desktop stand-in for the phone's advert SDK the game talks to (its fill switch, its close button).
inline SubstituteSdk* Sdk() { return dynamic_cast<SubstituteSdk*>(NativeBridge::Current()); }

// The latest `count` lines of the engine log, one a line (for a failure message).
inline std::string LogTail(size_t count = 30) {
  std::string out;
  std::vector<std::string> lines = Debug::Tail();
  for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

// Whether one of the latest log lines contains `fragment`.
inline bool LogHas(std::string_view fragment) {
  for (const std::string& l : Debug::Tail())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace scenario
