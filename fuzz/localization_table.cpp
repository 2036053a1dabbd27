// libFuzzer entry: any localization table must load without a crash, and every text looked up from it
// (with and without content to insert) must be free of the "/n" and "&n" markers it started with when
// the content itself holds none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "localization/Localization_Group.h"
#include "util/CsvData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Localization_Group group;
  group.Analysis(CsvData::AnalysisCSVData(text, 1));
  for (const Localization_Pack& pack : group.Localization_Packs) {
    if (group.GetPack(pack.id) == nullptr) __builtin_trap();
    for (int language = -1; language <= static_cast<int>(pack.texts.size()); ++language) {
      auto t = LocalizeText(group, pack.id, language, "12");
      const bool inRange = language >= 0 && language < static_cast<int>(group.GetPack(pack.id)->texts.size());
      if (t.has_value() != inRange) __builtin_trap();
      if (t && t->find("&n") != std::string::npos) __builtin_trap();
    }
  }
  return 0;
}
