/*
 * Keeps a process-wide table from backend name to factory, which registration fills and the host's
 * lookup reads. The table has no lock.
 */
#include "engine/core/Backend.h"

#include <map>

namespace hoist::backend {

namespace {
// Function-local so backends registering from static initialisers find it constructed.
std::map<std::string, BackendFactory, std::less<>>& Factories() {
  static std::map<std::string, BackendFactory, std::less<>> factories;
  return factories;
}
}  // namespace

bool RegisterBackendFactory(const std::string& name, BackendFactory factory) {
  // Registering a name again replaces its earlier factory.
  Factories()[name] = std::move(factory);
  // The constant result lets a static variable's initialiser make the call.
  return true;
}

bool HasBackendFactory(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::unique_ptr<Backend> CreateBackend(std::string_view name, const hoist::HostOptions& options, std::string& error) {
  auto it = Factories().find(name);
  if (it == Factories().end()) {
    error = "this build has no \"" + std::string(name) + "\" backend";
    return nullptr;
  }
  std::unique_ptr<Backend> b = it->second(options, error);
  // A factory's own message wins; the generic one fills in only when `error` is still empty, so
  // callers should pass it in empty.
  if (!b && error.empty()) error = "the \"" + std::string(name) + "\" backend could not start";
  return b;
}

}  // namespace hoist::backend
