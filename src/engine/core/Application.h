#pragma once
// What the game knows about where it runs.
#include <string>

enum class PlatformKind { DesktopPlayer, Phone, DesktopEditor };
enum class SystemLanguage { Chinese, English, Thai, Other };

struct Application {
  static int targetFrameRate();        // frames per second the host paces to; -1 = as fast as possible
  static void SetTargetFrameRate(int fps);
  static std::string persistentDataPath();  // the user's data folder (where prefs.json lives)
  static PlatformKind platform();      // desktop player unless the host says otherwise (--platform)
  static bool isMobilePlatform() { return platform() == PlatformKind::Phone; }
  static bool isEditor() { return platform() == PlatformKind::DesktopEditor; }
  static SystemLanguage systemLanguage();  // from the locale (LC_ALL, LC_MESSAGES, LANG) or --lang
  static bool isDev();                 // development aids on (--dev)
  static void Quit();                  // the host stops after this frame
};

namespace hoist {
// zh* -> Chinese, en* -> English, th* -> Thai, anything else (C, POSIX, empty) -> Other.
SystemLanguage LanguageFromLocale(const std::string& locale);
// The first non-empty of LC_ALL, LC_MESSAGES, LANG.
SystemLanguage LanguageFromEnvironment();
}  // namespace hoist
