#include "engine/ui/Font.h"

#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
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
  // A font file shipped in the assets: its face first, then the system chain for glyphs it lacks.
  if (Engine::HasCurrent()) {
    if (auto file = Resources::Resolve(name)) {
      std::string ext = file->extension().string();
      if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") {
        auto f = std::make_unique<Font>();
        f->name = std::string(name);
        f->faces.push_back({file->string(), 0, ""});
        for (FontFace& face : Font::SystemChain(false)) f->faces.push_back(face);
        Font* raw = f.get();
        fonts[std::string(name)] = std::move(f);
        return raw;
      }
    }
  }
  hoist::media::LogErrorOnce(std::string("fontname:") + std::string(name),
                             "unknown font \"" + std::string(name) + "\": using the default font");
  Font* f = MakeSystem(name, false);
  return f;
}

Font* Font::LoadAsset(const std::string& path, std::string& /*problem*/) { return Load(path); }
