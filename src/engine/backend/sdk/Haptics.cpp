/*
 * Turns an impact into a controller rumble, or into a log line when no rumble can be made.
 * Haptics::Impact forwards to the current instance, or prints to stderr when none is set. The
 * desktop version opens a controller lazily on the first Play, reuses it while it stays attached,
 * and merges quick repeats in its log.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {
// Not owned: whoever calls SetCurrent must keep the object alive, and clear this before destroying
// it.
Haptics* gCurrent = nullptr;

class DesktopHaptics final : public Haptics {
public:
  DesktopHaptics(bool headless, LogSink log) : headless_(headless), log_(std::move(log)) {}

  // The controller is closed before its subsystem quits, and the subsystem is only quit if this
  // object started it.
  ~DesktopHaptics() override {
    if (controller_) SDL_GameControllerClose(controller_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void Play(HapticImpact impact) override {
    SDL_GameController* pad = headless_ ? nullptr : FindController();
    if (pad) {
      // Scales 0..1 to SDL's 16-bit range: medium, 0.6, gives 39321 and heavy gives 65535.
      auto strength = static_cast<Uint16>(RumbleStrength(impact) * 0xFFFF);
      // SDL returns 0 on success, so a controller that cannot rumble falls through to the log.
      if (SDL_GameControllerRumble(pad, strength, strength, static_cast<Uint32>(RumbleMilliseconds(impact))) == 0)
        return;
    }
    Log(std::string("[haptic] ") + HapticImpactName(impact) + " impact");
  }

private:
  // A run of one impact (the lifting wave pulses many times a second) is logged once, and its repeats
  // are counted into one line when the run ends, so the log stays readable.
  void Log(const std::string& line) {
    if (!log_) return;
    // Without an engine there is no clock to measure a run with; -1 then makes each line print in
    // full.
    const double now = Engine::HasCurrent() ? Time::unscaledTime() : -1;
    if (now >= 0 && line == lastLine_ && now - lastTime_ <= 1.0) {
      ++repeats_;
      // The one-second window restarts at each repeat, so a pulse every half second stays one run
      // however long it lasts.
      lastTime_ = now;
      return;
    }
    // The count belongs to the previous line, so it must go out before that line is replaced. Five
    // equal impacts followed by another print the line once, then "x4 more", then the new line.
    FlushRepeats();
    log_(line);
    lastLine_ = line;
    lastTime_ = now;
  }
  void FlushRepeats() {
    if (repeats_ > 0 && log_) log_(lastLine_ + " x" + std::to_string(repeats_) + " more");
    repeats_ = 0;
  }

  SDL_GameController* FindController() {
    if (!initialised_) {
      // A failed start of the subsystem is remembered and not tried again on later impacts.
      if (tried_) return nullptr;
      tried_ = true;
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
      initialised_ = true;
    }
    // Refreshes SDL's controller state here, so the attached test below does not depend on an
    // event loop having run.
    SDL_GameControllerUpdate();
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) {
      // An unplugged controller must be closed before the search, which may find a replacement.
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      controller_ = SDL_GameControllerOpen(i);
      if (controller_) break;
    }
    return controller_;
  }

  bool headless_;
  LogSink log_;
  bool tried_ = false;
  bool initialised_ = false;
  SDL_GameController* controller_ = nullptr;
  std::string lastLine_;
  double lastTime_ = -10;
  int repeats_ = 0;
};
}  // namespace

const char* HapticImpactName(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return "light";
    case HapticImpact::Medium: return "medium";
    case HapticImpact::Heavy: return "heavy";
  }
  // Reached only by a value outside the enum; the strength and duration lookups likewise fall back
  // to light.
  return "light";
}

float Haptics::RumbleStrength(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return 0.3f;
    case HapticImpact::Medium: return 0.6f;
    case HapticImpact::Heavy: return 1.0f;
  }
  return 0.3f;
}

int Haptics::RumbleMilliseconds(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return 30;
    case HapticImpact::Medium: return 50;
    case HapticImpact::Heavy: return 80;
  }
  return 30;
}

void Haptics::Impact(HapticImpact impact) {
  if (gCurrent) {
    gCurrent->Play(impact);
    return;
  }
  std::fprintf(stderr, "[haptic] %s impact\n", HapticImpactName(impact));
}

Haptics* Haptics::Current() { return gCurrent; }
void Haptics::SetCurrent(Haptics* haptics) { gCurrent = haptics; }

std::unique_ptr<Haptics> Haptics::CreateDesktop(bool headless, LogSink log) {
  return std::make_unique<DesktopHaptics>(headless, std::move(log));
}
