#pragma once
// One line of the localization table: the text id and its texts, index = LanguageType value.
#include <string>
#include <vector>

struct Localization_Pack {
  std::string id;
  std::vector<std::string> texts;
};
