/*
 * Loads the table, answers look-ups and keeps the list of scene texts to refresh. Awake publishes
 * the instance and then fills localizationData; Start refreshes the texts registered by then.
 * TextOr goes through the two-argument GetText, which picks the column with language() and passes
 * on to the three-argument one.
 */
#include "localization/Localization_Ctrl.h"

#include <algorithm>

#include "localization/Localization_Text.h"
#include "util/CsvData.h"

HOIST_REGISTER_COMPONENT(Localization_Ctrl)

Localization_Ctrl* Localization_Ctrl::instance = nullptr;

int Localization_Ctrl::LanguageOfSystem(SystemLanguage systemLanguage) {
  switch (systemLanguage) {
    case SystemLanguage::Chinese: return static_cast<int>(LanguageType::Chinese);
    case SystemLanguage::Thai: return static_cast<int>(LanguageType::Thai);
    default: return static_cast<int>(LanguageType::English);
  }
}

int Localization_Ctrl::language() const {
  // Auto is -1 and no column, so it is resolved here, anew on each call.
  if (_language != LanguageType::Auto) return static_cast<int>(_language);
  return LanguageOfSystem(Application::systemLanguage());
}

std::optional<std::string> Localization_Ctrl::GetText(std::string_view id, int language,
                                                      std::string_view content) const {
  return LocalizeText(localizationData, id, language, content);
}

std::optional<std::string> Localization_Ctrl::GetText(std::string_view id, std::string_view content) const {
  auto text = GetText(id, language(), content);
  // LocalizeText converts "/n" before it inserts `content`, so this second pass catches a "/n"
  // that arrived inside `content`, such as "a/nb".
  if (text) *text = ReplaceAll(std::move(*text), "/n", "\n");
  return text;
}

std::string Localization_Ctrl::TextOr(std::string_view id, std::string_view content, std::string_view fallback) {
  if (instance) {
    if (auto text = instance->GetText(id, content)) return *text;
  }
  return std::string(fallback);
}

void Localization_Ctrl::AllTextInit() {
  // Init may not register or unregister texts, but copy anyway so the walk never sees a changing list.
  auto texts = localization_Texts;
  for (Localization_Text* text : texts) text->Init();
}

void Localization_Ctrl::Register(Localization_Text* text) {
  // A text registered twice keeps one entry, so AllTextInit sets it once.
  if (std::find(localization_Texts.begin(), localization_Texts.end(), text) == localization_Texts.end())
    localization_Texts.push_back(text);
}

void Localization_Ctrl::Unregister(Localization_Text* text) {
  localization_Texts.erase(std::remove(localization_Texts.begin(), localization_Texts.end(), text),
                           localization_Texts.end());
}

void Localization_Ctrl::Awake() {
  instance = this;
  localizationData.Analysis(CsvData::LoadCSVData(kResource, 1));
}

void Localization_Ctrl::Start() { AllTextInit(); }

void Localization_Ctrl::OnDestroy() {
  // A text destroyed after the controller would otherwise call Unregister through a dangling
  // pointer. ForgetController leaves the list alone, so this walk is not disturbed.
  for (Localization_Text* text : localization_Texts) text->ForgetController(this);
  localization_Texts.clear();
  if (instance == this) instance = nullptr;
}
