#include "engine/ui/Font.h"

#include <memory>

#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/MediaLog.h"
#include "engine/ui/FontMetrics.h"

std::vector<FontFace> Font::SystemChain(bool bold) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  return {
      {dejavu + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), 0, "fonts-dejavu-core"},
      {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, "fonts-wqy-microhei"},
      {std::string("/usr/share/fonts/truetype/tlwg/") + (bold ? "Loma-Bold.ttf" : "Loma.ttf"), 0, "fonts-tlwg-loma-ttf"},
  };
}

namespace {
// The system chains are fixed descriptions, not files: made once for the process (like the default
// material) and never freed, so they need no engine.
Font* SystemFont(bool bold) {
  auto make = [](bool b) {
    auto* f = new Font();
    f->name = b ? "Bold" : "Default";
    f->bold = b;
    f->faces = Font::SystemChain(b);
    return f;
  };
  static Font* const regular = make(false);
  static Font* const boldFont = make(true);
  return bold ? boldFont : regular;
}
}  // namespace

Font::~Font() { FontMetrics::Forget(this); }

Font* Font::Default() { return SystemFont(false); }

Font* Font::Load(std::string_view name) {
  if (name == "Default" || name.empty()) return SystemFont(false);
  if (name == "Bold") return SystemFont(true);
  auto unknown = [name] {
    hoist::media::LogErrorOnce(std::string("fontname:") + std::string(name),
                               "unknown font \"" + std::string(name) + "\": using the default font");
  };
  if (!Engine::HasCurrent()) {
    unknown();
    return SystemFont(false);
  }
  // Fonts named in the scenes are the engine's assets, kept by name.
  return Engine::Current()->assets().GetOrMake<Font>(name, [&] {
    auto f = std::make_unique<Font>();
    f->name = std::string(name);
    // A font file shipped in the assets: its face first, then the system chain for glyphs it lacks.
    if (auto file = Resources::Resolve(name)) {
      std::string ext = file->extension().string();
      if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") {
        f->faces.push_back({file->string(), 0, ""});
        for (FontFace& face : Font::SystemChain(false)) f->faces.push_back(face);
        return f;
      }
    }
    unknown();
    f->faces = Font::SystemChain(false);
    return f;
  });
}

Font* Font::LoadAsset(const std::string& path, std::string& /*problem*/) { return Load(path); }
