#pragma once
// Glyph pictures packed into a few large textures, one set per font face and pixel size. A glyph is drawn
// into the atlas the first time it is shown; after that, showing it (a changing number, say) only draws
// a quad from an existing texture. When the font library closes a face's size that was not used for a while,
// its glyphs are set aside under the face's lasting key and taken back when it opens again: they keep their
// places in the pages and are not drawn a second time.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"

namespace hoist::backend {

struct AtlasGlyph {
  int page = -1;              // index of the atlas texture; -1: nothing to draw (space, failed glyph)
  SDL_Rect src{0, 0, 0, 0};   // pixels in the page
  float advance = 0;          // pen advance in pixels
};

class GlyphAtlas final : public FaceListener {
public:
  explicit GlyphAtlas(SDL_Renderer* renderer, int pageSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of `cp` in `face` (opened at `pixelSize`). The picture's top-left is at the pen position on
  // the line's top (SDL2_ttf renders a glyph in its line box).
  const AtlasGlyph& Get(TTF_Font* face, int pixelSize, char32_t cp);
  SDL_Texture* Page(int page) const { return pages_[static_cast<size_t>(page)].texture; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int pageSize() const { return pageSize_; }      // a page's width
  int pageHeight() const { return pageHeight_; }  // pageSize, or less when the text is drawn smaller
  size_t pageBytes() const { return static_cast<size_t>(pageSize_) * static_cast<size_t>(pageHeight_) * 4; }
  // Text drawn at `scale` of its logical size (a 540x960 window shows the 1080x1920 frame at half size) has
  // glyphs that much smaller, so pages are that much lower: pageSize x pageSize rounded up to a power of two,
  // at least a quarter of pageSize. Only before the first page is made. The width stays, and so does every
  // glyph's place while it fits; the last row of a lower page stays clear, as the rows below it would be.
  void SetDrawnScale(float scale);
  int texturesCreated() const { return created_; }
  size_t glyphCount() const;  // glyphs known, of open and closed faces

  void FaceClosing(const TTF_Font* font, uint64_t key) override;
  void FaceOpened(const TTF_Font* font, uint64_t key) override;

private:
  struct PageState {
    SDL_Texture* texture = nullptr;
    int shelfX = 0, shelfY = 0, shelfH = 0;
  };
  bool Place(int w, int h, int& page, SDL_Rect& at);

  SDL_Renderer* renderer_;
  int pageSize_;
  int pageHeight_;
  std::vector<PageState> pages_;
  using FaceGlyphs = std::unordered_map<uint64_t, AtlasGlyph>;
  std::unordered_map<const TTF_Font*, FaceGlyphs> glyphs_;
  std::unordered_map<uint64_t, FaceGlyphs> closed_;  // by the library's key of a closed face
  int created_ = 0;
};

}  // namespace hoist::backend
