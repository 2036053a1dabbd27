#pragma once
// The engine object: owns the scene, the clock, the input state, the preference store, the resources, the
// loaded assets, the audio system, the log, the random generator and the backend. The static facades
// (Time::, Input::, PlayerPrefs::, Debug::, Random::, Resources::, Application::, Screen::, and
// AudioSystem::Get()) forward to Engine::Current(), the most recently created engine still alive. Tests
// create a fresh Engine (headless by default), one after another.
//
// Engine::Frame(), in this order:
//   1. input: backend events, replay events, injected events and the input driver build the frame's state
//   2. time: deltaTime = min(frame time, maximumDeltaTime) * timeScale; frameCount
//   3. fixed steps: 0..n steps of fixedDeltaTime (trigger detection, then FixedUpdate)
//   4. Start of components that have not started
//   5. Update
//   6. routines: one step of each running routine
//   7. LateUpdate
//   8. end of frame: free what was destroyed, write the preference store if it changed, render, pace
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace hoist {
struct HostOptions;
class AssetCache;
class AudioSystem;
struct OverUiCache;
class ReplayPlayer;
class ReplayRecorder;
}  // namespace hoist

struct EngineConfig {
  std::filesystem::path assetsDir;   // empty: the build's assets folder (HOIST_ASSETS_DIR)
  std::filesystem::path dataDir;     // empty: preferences stay in memory (tests)
  uint32_t seed = 1;
  double frameSeconds = 0.0125;      // the headless backend's fixed frame time
  PlatformKind platform = PlatformKind::DesktopPlayer;
  std::optional<SystemLanguage> language;  // empty: from the locale
  bool dev = false;
  bool logToStderr = true;
  bool nullAudio = false;            // no sound card: the null device, whatever the machine has
  std::unique_ptr<hoist::backend::Backend> backend;  // null: headless
  const hoist::HostOptions* hostOptions = nullptr;   // set by the host; outlives the engine
};

class Engine {
public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine the facades talk to; asserts when there is none.
  static Engine* Current();
  static bool HasCurrent();

  // Runs one frame (see above).
  void Frame();
  void RunFrames(int count);

  // Loads a scene (see Scene::Load) into the empty scene. False with the message.
  bool LoadScene(std::string_view path, std::string& error);

  Scene& scene() { return *scene_; }
  hoist::TimeState& time() { return time_; }
  hoist::InputState& input() { return input_; }
  hoist::PrefsStore& prefs() { return prefs_; }
  hoist::ResourceStore& resources() { return resources_; }
  hoist::LogBuffer& log() { return log_; }
  hoist::RandomState& random() { return random_; }
  hoist::backend::Backend& backend() { return *backend_; }
  // Sprites, sounds, materials, fonts and animation files, each read once and kept until the engine ends.
  hoist::AssetCache& assets() { return *assets_; }
  hoist::AudioSystem& audio() { return *audio_; }
  hoist::OverUiCache& overUi() { return *overUi_; }
  // Whether sound goes to the null device: the config asks for it, or the backend is headless.
  bool nullAudio() const;
  const hoist::HostOptions* hostOptions() const { return config_.hostOptions; }
  uint32_t seed() const { return seed_; }

  PlatformKind platform() const { return config_.platform; }
  SystemLanguage systemLanguage() const { return language_; }
  bool isDev() const { return config_.dev; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  Vector2Int screenSize() const { return screen_; }
  // The screen's safe-area insets in logical screen pixels: x the top (a notch, rounded corners), y the
  // bottom (a home bar). The host sets them from --safe-area; a platform may set them at any time (the
  // browser build from the page's env(safe-area-inset-*)), and the game lays its screens out again when
  // safeAreaVersion() moves.
  void SetSafeArea(int top, int bottom);
  Vector2Int safeArea() const { return safeArea_; }
  int safeAreaVersion() const { return safeAreaVersion_; }

  // Queues an event for the next frame (tests; positions top-left origin like a screenshot).
  void InjectEvent(hoist::InputEvent e);
  void InjectTap(float x, float y);  // down now, up one frame later
  // Called every frame before the input state is built; may append events (the autoplay bot).
  void SetInputDriver(std::function<void(std::vector<hoist::InputEvent>&)> driver);
  // The game fills gameState, currentMode, roundIndex and playerData of the state dump.
  void SetStateProvider(std::function<void(Json&)> provider);
  Json DumpState();

  void AttachReplay(std::unique_ptr<hoist::ReplayPlayer> replay);
  void AttachRecorder(std::unique_ptr<hoist::ReplayRecorder> recorder);
  hoist::ReplayRecorder* recorder() { return recorder_.get(); }
  bool replayFinished() const;  // true without a replay
  // Unscaled seconds since the first frame at which the current (or last) frame started.
  double frameStartTime() const { return frameStart_; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  int framesRun() const { return framesRun_; }

private:
  EngineConfig config_;
  Engine* previous_;
  hoist::LogBuffer log_;
  hoist::TimeState time_;
  hoist::InputState input_;
  hoist::PrefsStore prefs_;
  hoist::ResourceStore resources_;
  hoist::RandomState random_;
  // Before the backend and the scene, which point into them; the destructor lets go of them in turn.
  std::unique_ptr<hoist::AssetCache> assets_;
  std::unique_ptr<hoist::AudioSystem> audio_;
  std::unique_ptr<hoist::OverUiCache> overUi_;
  std::unique_ptr<hoist::backend::Backend> backend_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<hoist::ReplayPlayer> replay_;
  std::unique_ptr<hoist::ReplayRecorder> recorder_;
  std::function<void(std::vector<hoist::InputEvent>&)> inputDriver_;
  std::function<void(Json&)> stateProvider_;
  std::vector<hoist::InputEvent> events_;
  std::vector<hoist::InputEvent> injected_;
  SystemLanguage language_;
  Vector2Int screen_{1080, 1920};
  Vector2Int safeArea_{0, 0};
  int safeAreaVersion_ = 0;
  uint32_t seed_;
  double frameStart_ = 0;
  int targetFrameRate_ = -1;
  int framesRun_ = 0;
  bool quitRequested_ = false;
};
