#pragma once
// Programmer mistakes (not bad data): HOIST_ASSERT(cond, "what went wrong") reports through the failure
// handler, which by default logs the message and aborts. Tests install a handler that throws.
#include <functional>
#include <string>

namespace hoist {
using AssertHandler = std::function<void(const std::string& message)>;
// Returns the previous handler; an empty handler restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const std::string& message, const char* file, int line);
}  // namespace hoist

#define HOIST_ASSERT(cond, message)                                         \
  do {                                                                      \
    if (!(cond)) ::hoist::AssertFailed((message), __FILE__, __LINE__);      \
  } while (0)
