/*
 * Maps locale names to a language and forwards the static Application calls to whatever engine
 * Engine::Current() returns at that moment. The forwards dereference that pointer directly, so
 * they need a current engine; the two locale functions do not.
 */
#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Engine.h"

namespace hoist {

SystemLanguage LanguageFromLocale(const std::string& locale) {
  auto starts = [&](const char* p) {
    size_t n = std::char_traits<char>::length(p);
    if (locale.size() < n) return false;
    // Only the locale's side is lowered, so the prefixes passed in must be lower case.
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(locale[i])) != p[i]) return false;
    // A letter right after the prefix rejects it: "en" and "en_US" are English, "eng" is Other.
    return locale.size() == n || !std::isalpha(static_cast<unsigned char>(locale[n]));
  };
  if (starts("zh")) return SystemLanguage::Chinese;
  if (starts("en")) return SystemLanguage::English;
  if (starts("th")) return SystemLanguage::Thai;
  return SystemLanguage::Other;
}

SystemLanguage LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // An empty variable counts as unset, but the first non-empty one decides even when it maps to
    // Other: LC_ALL=C hides LANG=th_TH.
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::Other;
}

}  // namespace hoist

int Application::targetFrameRate() { return Engine::Current()->targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Current()->SetTargetFrameRate(fps); }
std::string Application::persistentDataPath() { return Engine::Current()->prefs().folder().string(); }
PlatformKind Application::platform() { return Engine::Current()->platform(); }
SystemLanguage Application::systemLanguage() { return Engine::Current()->systemLanguage(); }
bool Application::isDev() { return Engine::Current()->isDev(); }
void Application::Quit() { Engine::Current()->RequestQuit(); }
