#pragma once
// A font as texts name it: a chain of font faces tried glyph by glyph (the first face that has a glyph draws
// it). Every chain ends with the system fallbacks: DejaVu Sans (Latin), WenQuanYi Micro Hei (Chinese) and
// Loma (Thai), from the Debian packages fonts-dejavu-core, fonts-wqy-microhei and fonts-tlwg-loma-ttf.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FontFace {
  std::string file;      // absolute path
  int index = 0;         // face index inside a collection (.ttc)
  std::string package;   // the Debian package that ships it, for the error message when it is missing
};

class Font {
public:
  std::string name;              // what the scene wrote ("fonts/Title.ttf", "Bold") or "Default"
  std::vector<FontFace> faces;   // in fallback order
  bool bold = false;

  Font() = default;
  Font(const Font&) = default;
  Font& operator=(const Font&) = default;
  ~Font();  // the font metrics forget what they measured of it

  // The default chain (regular weight); it and the bold chain live for the process.
  static Font* Default();
  // A font by scene name: a resource path of a .ttf/.ttc in the assets (tried first, then the system chain),
  // or "Default" / "Bold" for the system chain. Unknown names log once and give the default chain. Named
  // fonts are the current engine's assets (Engine::assets()), kept until it ends.
  static Font* Load(std::string_view name);

  // Where the system chain looks for each face; a face whose file is missing is reported once as
  // "font <file> not found: install the Debian package <package>".
  static std::vector<FontFace> SystemChain(bool bold);

  // Scene files name fonts by resource path or "Default"/"Bold"; a font that does not load logs once and
  // falls back to the default chain (never a scene error).
  static Font* LoadAsset(const std::string& path, std::string& problem);
  const std::string& assetPath() const { return name; }
};
