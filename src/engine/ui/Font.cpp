#include "engine/ui/Font.h"

#include <map>
#include <mutex>

#include "engine/render/MediaLog.h"

std::vector<FontFace> Font::SystemChain(bool bold) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  return {
      {dejavu + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), 0, "fonts-dejavu-core"},
      {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, "fonts-wqy-microhei"},
      {std::string("/usr/share/fonts/truetype/tlwg/") + (bold ? "Loma-Bold.ttf" : "Loma.ttf"), 0, "fonts-tlwg-loma-ttf"},
  };
}

namespace {
std::mutex gFontsMutex;
std::map<std::string, std::unique_ptr<Font>, std::less<>>& Fonts() {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  return fonts;
}
Font* MakeSystem(std::string_view name, bool bold) {
  auto f = std::make_unique<Font>();
  f->name = std::string(name);
  f->bold = bold;
  f->faces = Font::SystemChain(bold);
  Font* raw = f.get();
  Fonts()[std::string(name)] = std::move(f);
  return raw;
}
}  // namespace

Font* Font::Default() { return Load("Default"); }

Font* Font::Load(std::string_view name) {
  std::lock_guard lock(gFontsMutex);
  auto& fonts = Fonts();
  if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
  if (name == "Default" || name.empty()) return MakeSystem(name, false);
  if (name == "Bold") return MakeSystem(name, true);
  hoist::media::LogErrorOnce(std::string("fontname:") + std::string(name),
                             "unknown font \"" + std::string(name) + "\": using the default font");
  Font* f = MakeSystem(name, false);
  return f;
}
