#pragma once
// Glyph pictures packed into a few large textures, one set per font face and pixel size. A glyph is drawn
// into the atlas the first time it is shown; after that, showing it (a changing number, say) only draws
// a quad from an existing texture.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hoist::backend {

struct AtlasGlyph {
  int page = -1;              // index of the atlas texture; -1: nothing to draw (space, failed glyph)
  SDL_Rect src{0, 0, 0, 0};   // pixels in the page
  float advance = 0;          // pen advance in pixels
};

class GlyphAtlas {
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
  int pageSize() const { return pageSize_; }
  int texturesCreated() const { return created_; }

private:
  struct PageState {
    SDL_Texture* texture = nullptr;
    int shelfX = 0, shelfY = 0, shelfH = 0;
  };
  bool Place(int w, int h, int& page, SDL_Rect& at);

  SDL_Renderer* renderer_;
  int pageSize_;
  std::vector<PageState> pages_;
  std::unordered_map<const TTF_Font*, std::unordered_map<uint64_t, AtlasGlyph>> glyphs_;
  int created_ = 0;
};

}  // namespace hoist::backend
