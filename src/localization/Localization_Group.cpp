/*
 * Stores table rows as packs and produces finished texts from them. LocalizeText takes a copy of
 * the field through GetText and GetPack and edits that copy with ReplaceAll, so the stored table
 * stays raw.
 */
#include "localization/Localization_Group.h"

void Localization_Group::Analysis(const std::vector<std::vector<std::string>>& datas) {
  for (const auto& row : datas) {
    Localization_Pack pack;
    // An empty row still adds a pack, with an empty id; begin() + 1 needs at least one field.
    if (!row.empty()) {
      pack.id = row[0];
      pack.texts.assign(row.begin() + 1, row.end());
    }
    Localization_Packs.push_back(std::move(pack));
  }
}

const Localization_Pack* Localization_Group::GetPack(std::string_view id) const {
  for (const auto& pack : Localization_Packs)
    if (pack.id == id) return &pack;
  return nullptr;
}

std::optional<std::string> Localization_Group::GetText(std::string_view id, int index) const {
  const Localization_Pack* pack = GetPack(id);
  // Rows may be short: with an id and two texts, index 2 gives none.
  if (!pack || index < 0 || static_cast<size_t>(index) >= pack->texts.size()) return std::nullopt;
  return pack->texts[static_cast<size_t>(index)];
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty `from` matches at every position, so the loop would not end.
  if (from.empty()) return text;
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Steps over the inserted text, so a `to` that contains `from` is not replaced again.
    at += to.size();
  }
  return text;
}

std::optional<std::string> LocalizeText(const Localization_Group& group, std::string_view id, int language,
                                        std::string_view content) {
  auto text = group.GetText(id, language);
  if (!text) return std::nullopt;
  std::string t = ReplaceAll(std::move(*text), "/n", "\n");
  if (t.find("&n") != std::string::npos) t = ReplaceAll(std::move(t), "&n", content);
  return t;
}
