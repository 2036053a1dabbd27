// libFuzzer entry: any bytes as the preference file must read without a crash. Text that reads must
// write and read back to the same values, and the store must recover from a file it cannot read: the
// file is moved aside byte for byte, nothing is deleted, and the store starts usable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // Parsing alone.
  std::map<std::string, std::string, std::less<>> values;
  std::string error;
  const bool ok = hoist::PrefsStore::Parse(text, values, error);
  if (!ok && error.empty()) __builtin_trap();

  // The whole store over a folder holding these bytes as prefs.json.
  static const fs::path dir = fs::temp_directory_path() / ("hoist_fuzz_prefs_" + std::to_string(::getpid()));
  static std::unique_ptr<Engine> engine = [] {
    EngineConfig cfg;
    cfg.logToStderr = false;
    return std::make_unique<Engine>(std::move(cfg));
  }();
  engine->log().Clear();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  std::ofstream(dir / "prefs.json", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

  hoist::PrefsStore store(dir);
  store.Load();
  if (ok) {
    if (store.values() != values) __builtin_trap();
  } else {
    if (!store.values().empty()) __builtin_trap();
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) kept = ReadAll(e.path()) == text;
    if (!kept) __builtin_trap();
  }
  // Whatever was read is written and read back unchanged.
  store.Set("fuzz", "1");
  store.Delete("fuzz");
  store.Set("\xe5\xad\x97", "v");
  if (!store.Flush()) __builtin_trap();
  hoist::PrefsStore again(dir);
  again.Load();
  if (again.values() != store.values()) __builtin_trap();
  fs::remove_all(dir, ec);
  return 0;
}
