/*
 * Logs a missing button target once for each pair of call name and path.
 */
#include "ui/widgets/WidgetBinding.h"

#include <set>

#include "engine/core/Debug.h"

namespace widgets {

void ReportMissingTarget(std::string_view callName, const std::string& path) {
  // Lives as long as the program, so repeats stay silent.
  static std::set<std::string> reported;
  std::string key = std::string(callName) + "|" + path;
  if (!reported.insert(key).second) return;
  Debug::LogError(std::string(callName) + ": no such widget at \"" + path + "\"");
}

}  // namespace widgets
