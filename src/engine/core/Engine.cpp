#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Host.h"
#include "engine/core/Json.h"
#include "engine/core/Replay.h"
#include "engine/ui/OverUiCache.h"

namespace {
// The newest live engine; each engine remembers the one that was current before it.
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), previous_(g_current) {
  g_current = this;
  log_.echoToStderr = config_.logToStderr;
  resources_ = hoist::ResourceStore(config_.assetsDir.empty() ? std::filesystem::path(HOIST_ASSETS_DIR)
                                                              : config_.assetsDir);
  prefs_ = hoist::PrefsStore(config_.dataDir);
  seed_ = config_.seed;
  random_.Seed(seed_);
  assets_ = std::make_unique<hoist::AssetCache>();
  audio_ = std::make_unique<hoist::AudioSystem>(*this);
  overUi_ = std::make_unique<hoist::OverUiCache>();
  backend_ = config_.backend ? std::move(config_.backend) : hoist::backend::CreateHeadlessBackend(config_.frameSeconds);
  screen_ = backend_->screenSize();
  if (config_.hostOptions) safeArea_ = Vector2Int{config_.hostOptions->safeAreaTop, config_.hostOptions->safeAreaBottom};
  language_ = config_.language ? *config_.language : hoist::LanguageFromEnvironment();
  scene_ = std::make_unique<Scene>(this);
  prefs_.Load();
  // Room for a busy frame's events, so a steady loop does not grow these lists.
  events_.reserve(64);
  injected_.reserve(16);
}

Engine::~Engine() {
  // Components may still talk to the facades while they are torn down: stay current until the end.
  Engine* outer = g_current;
  g_current = this;
  scene_->Clear();
  prefs_.Flush();
  if (recorder_) recorder_->Close();
  backend_->Close();
  scene_.reset();
  backend_.reset();
  audio_.reset();  // the device's voices play clips of the asset cache
  assets_.reset();
  g_current = outer == this ? previous_ : outer;
  // Engines usually end newest first; one that ends early is unlinked from the chain.
  for (Engine* e = g_current; e; e = e->previous_)
    if (e->previous_ == this) e->previous_ = previous_;
}

Engine* Engine::Current() {
  if (!g_current) {
    std::fputs("hoist: the engine was used before one was created\n", stderr);
    assert(false && "no engine");
    std::abort();
  }
  return g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

bool Engine::nullAudio() const {
  return config_.nullAudio || std::strcmp(backend_->name(), "headless") == 0;
}

void Engine::Frame() {
  ++framesRun_;
  Scene& scene = *scene_;
  scene.inFrame = true;

  // 1. Input. The frame starts at the unscaled time the previous frames add up to.
  const double frameStart = time_.unscaledTime;
  frameStart_ = frameStart;
  backend_->PollEvents(events_);
  if (replay_) replay_->EventsDue(frameStart, events_);
  for (auto& e : injected_) events_.push_back(std::move(e));
  injected_.clear();
  if (inputDriver_) inputDriver_(events_);
  if (recorder_)
    for (const auto& e : events_) recorder_->Record(frameStart, e);
  input_.BeginFrame(events_, screen_.y, config_.platform == PlatformKind::Phone);
  if (input_.quitRequested) quitRequested_ = true;

  // 2. Time.
  const int steps = time_.BeginFrame(backend_->FrameSeconds());

  // 3. Fixed steps.
  for (int i = 0; i < steps; ++i) {
    time_.inFixedStep = true;
    scene.RunFixedStep();
    time_.inFixedStep = false;
  }

  // 4-7. Start, Update, routines, LateUpdate.
  scene.RunStart();
  scene.RunUpdate();
  scene.RunRoutines();
  scene.RunLateUpdate();

  // 8. End of frame.
  scene.EndOfFrame();
  scene.inFrame = false;
  if (prefs_.dirty()) prefs_.FlushIfDue(time_.unscaledTime);
  backend_->Render(*this);
  backend_->Pace(targetFrameRate_);
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

bool Engine::LoadScene(std::string_view path, std::string& error) { return scene_->Load(path, error); }

void Engine::InjectEvent(hoist::InputEvent e) { injected_.push_back(std::move(e)); }

void Engine::InjectTap(float x, float y) {
  // The input state holds a release back while the press of the same frame is still new.
  hoist::InputEvent down;
  down.type = hoist::InputEvent::Type::Down;
  down.x = x;
  down.y = y;
  hoist::InputEvent up = down;
  up.type = hoist::InputEvent::Type::Up;
  injected_.push_back(std::move(down));
  injected_.push_back(std::move(up));
}

void Engine::SetInputDriver(std::function<void(std::vector<hoist::InputEvent>&)> driver) {
  inputDriver_ = std::move(driver);
}

void Engine::SetSafeArea(int top, int bottom) {
  const Vector2Int inset{std::clamp(top, 0, screen_.y / 3), std::clamp(bottom, 0, screen_.y / 3)};
  if (inset.x == safeArea_.x && inset.y == safeArea_.y) return;
  safeArea_ = inset;
  ++safeAreaVersion_;
}

void Engine::SetStateProvider(std::function<void(Json&)> provider) { stateProvider_ = std::move(provider); }

Json Engine::DumpState() {
  Json j = Json::object();
  j["frame"] = time_.frameCount;
  j["time"] = time_.time;
  j["unscaledTime"] = time_.unscaledTime;
  j["seed"] = seed_;
  j["gameState"] = nullptr;
  j["currentMode"] = nullptr;
  j["roundIndex"] = nullptr;
  j["playerData"] = nullptr;
  j["textureBytes"] = backend_->textureBytes();
  // Pixels the last drawn frame covered and that over the screen's pixels (null without a drawn frame).
  const double drawn = backend_->pixelsDrawn(), screen = backend_->screenPixels();
  j["pixelsDrawn"] = screen > 0 ? Json(std::llround(drawn)) : Json(nullptr);
  j["overdraw"] = screen > 0 ? Json(std::round(drawn / screen * 1000) / 1000) : Json(nullptr);
  // The same per frame over the whole run (a window does not draw a frame that did not change).
  j["meanOverdraw"] = screen > 0 ? Json(std::round(backend_->meanPixelsDrawn() / screen * 1000) / 1000) : Json(nullptr);
  if (stateProvider_) stateProvider_(j);
  Json log = Json::array();
  for (const auto& line : log_.lines()) log.push_back(line);
  j["log"] = std::move(log);
  return j;
}

void Engine::AttachReplay(std::unique_ptr<hoist::ReplayPlayer> replay) { replay_ = std::move(replay); }

void Engine::AttachRecorder(std::unique_ptr<hoist::ReplayRecorder> recorder) { recorder_ = std::move(recorder); }

bool Engine::replayFinished() const { return !replay_ || replay_->finished(); }
