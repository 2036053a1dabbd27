#pragma once
// The localization table in memory, in file order.
//
// API:
//   group.Analysis(rows)              appends one pack per table row (field 0 = id, the rest = texts)
//   group.GetPack(id)                 first pack with that id (exact, case-sensitive), or nullptr
//   group.GetText(id, index)          that pack's raw text at `index`, or none
//   LocalizeText(group, id, language, content)
//                                     the text with "/n" turned into line breaks and every "&n"
//                                     replaced by `content`; none when the id or the language's column
//                                     is missing (an empty field is "", not none)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/Localization_Pack.h"

struct Localization_Group {
  std::vector<Localization_Pack> Localization_Packs;

  void Analysis(const std::vector<std::vector<std::string>>& datas);
  const Localization_Pack* GetPack(std::string_view id) const;
  std::optional<std::string> GetText(std::string_view id, int index) const;
};

std::optional<std::string> LocalizeText(const Localization_Group& group, std::string_view id, int language,
                                        std::string_view content);

// Every `from` in `text` replaced by `to`, left to right.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
