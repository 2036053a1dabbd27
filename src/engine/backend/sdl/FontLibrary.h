#pragma once
// SDL2_ttf behind the engine's font metrics: opens each face once per pixel size, picks the face of the
// chain that provides a glyph, and caches advances so measuring a steady text allocates nothing.
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/ui/Font.h"
#include "engine/ui/FontMetrics.h"

namespace hoist::backend {

class FontLibrary final : public FontMetrics {
public:
  FontLibrary();
  ~FontLibrary() override;

  float Advance(const Font* font, int pixelSize, char32_t codePoint) override;
  float LineHeight(const Font* font, int pixelSize) override;
  float Ascent(const Font* font, int pixelSize) override;
  bool CanMeasure(const Font* font) override { return HasAnyFace(font); }

  // The opened face of `font`'s chain that draws `codePoint` at `pixelSize` (nullptr when no face of the
  // chain could be opened at all). `faceIndex` receives its place in the chain.
  TTF_Font* FaceFor(const Font* font, int pixelSize, char32_t codePoint, int* faceIndex = nullptr);
  TTF_Font* OpenFace(const FontFace& face, int pixelSize);
  // Whether any face of the chain could be opened (false: texts draw placeholder boxes).
  bool HasAnyFace(const Font* font);

  static FontLibrary& Instance();
  // The library when it has started, else null (a font that ends need not start it).
  static FontLibrary* Existing();

protected:
  void ForgetFont(const Font* font) override;

private:
  int ChooseFace(const Font* font, char32_t codePoint);
  struct FaceState {
    bool failed = false;
    std::unordered_map<int, TTF_Font*> sizes;  // pixel size -> opened face
  };
  // file -> face index -> state; looked up by the file's string_view, so a steady lookup copies no string.
  std::map<std::string, std::map<int, FaceState>, std::less<>> faces_;
  std::unordered_map<const Font*, std::unordered_map<char32_t, int>> choice_;
  std::unordered_map<uint64_t, float> advances_;
  bool ttfReady_ = false;
};

}  // namespace hoist::backend
