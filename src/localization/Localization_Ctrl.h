#pragma once
// Localized texts. The scene's Localization_Ctrl loads the table (text resource "localization", header
// line skipped) at creation and answers look-ups by id in its language; Localization_Text components
// register with it and get their content from it.
//
// API:
//   Localization_Ctrl::instance                         the controller, nullptr when the scene has none
//   ctrl->language()                                    0 Chinese, 1 English, 2 Thai (Auto: the device's)
//   ctrl->GetText(id, content)                          text in the current language, or none
//   ctrl->GetText(id, language, content)                text in `language`, or none
//   ctrl->AllTextInit()                                 refreshes every registered scene text
//   Localization_Ctrl::TextOr(id, content, fallback)    the localized text, or `fallback` when there is
//                                                       no controller or no such text, e.g.
//                                                       TextOr("level&n", "3", "LEVEL 3")
// In a text, "/n" becomes a line break and every "&n" is replaced by `content`.
// Scene field: "_language" ("Auto", "Chinese", "English", "Thai"; Chinese when not given).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "localization/LanguageType.h"
#include "localization/Localization_Group.h"

class Localization_Text;

HOIST_ENUM(LanguageType, Auto, Chinese, English, Thai)

class Localization_Ctrl : public Component {
  HOIST_COMPONENT(Localization_Ctrl)
public:
  static constexpr std::string_view kResource = "localization";

  static Localization_Ctrl* instance;

  Localization_Group localizationData;
  LanguageType _language = LanguageType::Chinese;
  std::vector<Localization_Text*> localization_Texts;  // registered scene texts, not owned

  template <class V> void Reflect(V& v) { v("_language", _language); }

  int language() const;
  std::optional<std::string> GetText(std::string_view id, std::string_view content) const;
  std::optional<std::string> GetText(std::string_view id, int language, std::string_view content) const;
  void AllTextInit();

  static std::string TextOr(std::string_view id, std::string_view content, std::string_view fallback);
  // The table column of a device language: any Chinese 0, Thai 2, everything else 1.
  static int LanguageOfSystem(SystemLanguage systemLanguage);

  // Localization_Text calls these at creation and destruction.
  void Register(Localization_Text* text);
  void Unregister(Localization_Text* text);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
