// UiManager: the language row of the settings popup (Auto / 中文 / English / ไทย). A choice applies at
// once: every localized text of the scene is set again, and so are the lines the code writes (the level
// line, the figure cards). It is kept in the player record's sundries as "Language:<name>" (nothing
// kept for Auto), so a record from before the choice existed, or one with a word the game does not know,
// reads as Auto: the device's language.
#include <algorithm>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/GameLinks.h"
#include "game/GameManager.h"
#include "localization/Localization_Ctrl.h"
#include "ui/UiManager.h"

namespace {

constexpr std::string_view kPrefix = "Language:";
constexpr const char* kChoices[] = {"Auto", "Chinese", "English", "Thai"};

bool ParseLanguage(std::string_view name, LanguageType& out) {
  if (name == "Auto") out = LanguageType::Auto;
  else if (name == "Chinese") out = LanguageType::Chinese;
  else if (name == "English") out = LanguageType::English;
  else if (name == "Thai") out = LanguageType::Thai;
  else return false;
  return true;
}

const char* NameOf(LanguageType t) {
  switch (t) {
    case LanguageType::Chinese: return "Chinese";
    case LanguageType::English: return "English";
    case LanguageType::Thai: return "Thai";
    default: return "Auto";
  }
}

}  // namespace

LanguageType UiManager::StoredLanguage() {
  if (!PlayerStorageData_Ctrl::instance) return LanguageType::Auto;
  for (const std::string& s : PlayerStorageData_Ctrl::instance->playerData.sundries) {
    LanguageType t;
    if (s.rfind(kPrefix, 0) == 0 && ParseLanguage(std::string_view(s).substr(kPrefix.size()), t)) return t;
  }
  return LanguageType::Auto;
}

void UiManager::SetLanguageOption(const std::string& name) {
  LanguageType t;
  if (!ParseLanguage(name, t)) return;
  if (PlayerStorageData_Ctrl* storage = PlayerStorageData_Ctrl::instance) {
    std::vector<std::string>& sundries = storage->playerData.sundries;
    sundries.erase(std::remove_if(sundries.begin(), sundries.end(),
                                  [](const std::string& s) { return s.rfind(kPrefix, 0) == 0; }),
                   sundries.end());
    if (t != LanguageType::Auto) sundries.push_back(std::string(kPrefix) + NameOf(t));
    storage->SaveData();
  }
  ApplyLanguage(t);
}

void UiManager::ApplyLanguage(LanguageType language) {
  if (Localization_Ctrl* loc = Localization_Ctrl::instance) {
    loc->_language = language;
    loc->AllTextInit();
  }
  if (GameManager* gm = GameManager::instance; gm && gm->gameState != GameState::None) {
    const int index = game_links::CurrentFigureIndex();
    gm->SetFigureUiData(index);
    gm->RefreshFigureUiButton(index);
  }
  RefreshHintText();
  RefreshLanguageOption();
}

void UiManager::RefreshLanguageOption() {
  const LanguageType chosen = StoredLanguage();
  for (const char* name : kChoices) {
    Image* chip = GetElement<Image>("Popup", "Option", std::string("Language_") + name, "RefreshLanguageOption");
    if (!chip) continue;
    LanguageType t;
    ParseLanguage(name, t);
    chip->sprite = Sprite::Load(t == chosen ? "sprites/ui/button_green.svg" : "sprites/ui/button_blue.svg");
  }
}

HOIST_BINDABLE("UiManager.SetLanguageOption", [](const std::string& arg) {
  if (UiManager::instance) UiManager::instance->SetLanguageOption(arg);
});
