#pragma once
// Haptic impacts in the three strengths a phone offers. On the desktop a connected game controller
// rumbles; without one (or in headless runs) the impact is a log line, so a tester can still see it.
#include <functional>
#include <memory>
#include <string>

enum class HapticImpact { Light, Medium, Heavy };

const char* HapticImpactName(HapticImpact impact);  // "light", "medium", "heavy"

class Haptics {
public:
  using LogSink = std::function<void(const std::string& line)>;

  virtual ~Haptics() = default;
  virtual void Play(HapticImpact impact) = 0;

  // Plays on the current device; with none installed it only logs.
  static void Impact(HapticImpact impact);
  static Haptics* Current();
  static void SetCurrent(Haptics* haptics);  // not owned

  // The desktop device: SDL game-controller rumble, or a log line when no controller is connected.
  // `headless` never touches SDL.
  static std::unique_ptr<Haptics> CreateDesktop(bool headless, LogSink log);

  // Rumble strength (0..1) and length (milliseconds) of an impact on a game controller.
  static float RumbleStrength(HapticImpact impact);
  static int RumbleMilliseconds(HapticImpact impact);
};
