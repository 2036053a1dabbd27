/*
 * Renders glyphs on first use and packs them into texture pages, row by row on shelves. Get looks
 * a glyph up under its open font pointer and, on a miss, has Place find room on the last page or
 * make a new one. The font library's callbacks move a face's whole glyph set between the map by
 * pointer and the map by lasting key, leaving the pages untouched.
 */
#include "engine/backend/sdl/GlyphAtlas.h"

#include <algorithm>

namespace hoist::backend {

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, int pageSize)
    : renderer_(renderer), pageSize_(pageSize), pageHeight_(pageSize) {
  FontLibrary::Instance().AddListener(this);
}

GlyphAtlas::~GlyphAtlas() {
  if (FontLibrary* lib = FontLibrary::Existing()) lib->RemoveListener(this);
  for (PageState& p : pages_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
  }
}

// The pointer must leave glyphs_ now: once the font is closed, a later opening may get the same
// address and would otherwise find another face's glyphs.
void GlyphAtlas::FaceClosing(const TTF_Font* font, uint64_t key) {
  auto node = glyphs_.extract(font);
  if (!node.empty()) closed_[key] = std::move(node.mapped());
}

void GlyphAtlas::FaceOpened(const TTF_Font* font, uint64_t key) {
  auto node = closed_.extract(key);
  if (!node.empty()) glyphs_[font] = std::move(node.mapped());
}

size_t GlyphAtlas::glyphCount() const {
  size_t n = 0;
  for (const auto& [font, glyphs] : glyphs_) n += glyphs.size();
  for (const auto& [key, glyphs] : closed_) n += glyphs.size();
  return n;
}

void GlyphAtlas::SetDrawnScale(float scale) {
  if (!pages_.empty() || !(scale > 0)) return;
  int h = pageSize_;
  while (h > pageSize_ / 4 && static_cast<float>(h / 2) >= static_cast<float>(pageSize_) * scale) h /= 2;
  pageHeight_ = std::max(h, 1);
}

bool GlyphAtlas::Place(int w, int h, int& page, SDL_Rect& at) {
  // A page lower than it is wide keeps its last row clear: sampling just below a glyph there finds clear
  // pixels, as it does on a full page, not the glyph's own edge repeated.
  const int usable = pageHeight_ < pageSize_ ? pageHeight_ - 1 : pageHeight_;
  // Checked before a page is made, so a glyph too large for an empty page does not cost a texture.
  if (w > pageSize_ || h > usable) return false;
  // Shelves keep one clear pixel between glyphs. On a page 1024 wide, a glyph 30 wide at shelfX
  // 1000 would end at 1030, so it starts a new shelf; after a shelf 40 high at row 0, that one
  // begins at row 41. Only the last page is tried, so room left on earlier pages stays unused.
  auto fits = [&](PageState& p) {
    if (p.shelfX + w > pageSize_) {  // next shelf
      p.shelfY += p.shelfH + 1;
      p.shelfX = 0;
      p.shelfH = 0;
    }
    if (p.shelfY + h > usable) return false;
    at = {p.shelfX, p.shelfY, w, h};
    p.shelfX += w + 1;
    p.shelfH = std::max(p.shelfH, h);
    return true;
  };
  if (!pages_.empty() && fits(pages_.back())) {
    page = static_cast<int>(pages_.size()) - 1;
    return true;
  }
  PageState p;
  p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageHeight_);
  if (!p.texture) return false;
  ++created_;
  SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
  {
    // Start from transparent pixels: a static texture's first contents are undefined.
    std::vector<uint32_t> clear(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageHeight_), 0);
    SDL_UpdateTexture(p.texture, nullptr, clear.data(), pageSize_ * 4);
  }
  pages_.push_back(p);
  if (!fits(pages_.back())) return false;
  page = static_cast<int>(pages_.size()) - 1;
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(TTF_Font* face, int pixelSize, char32_t cp) {
  auto& forFace = glyphs_[face];
  uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | cp;
  if (auto it = forFace.find(key); it != forFace.end()) return it->second;
  AtlasGlyph g;
  int adv = 0;
  if (face && TTF_GlyphMetrics32(face, cp, nullptr, nullptr, nullptr, nullptr, &adv) == 0) g.advance = static_cast<float>(adv);
  // Blank characters keep page -1 but have their advance. A glyph that fails to render is cached
  // the same way and not tried again.
  if (face && cp != ' ' && cp != '\t' && cp != 0x3000) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face, cp, white);
    if (s) {
      // SDL_UpdateTexture copies pixels without converting them, so the surface must first have
      // the page's format.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(s);
      int page = -1;
      SDL_Rect at{};
      if (rgba && rgba->w > 0 && rgba->h > 0 && Place(rgba->w, rgba->h, page, at)) {
        SDL_UpdateTexture(pages_[static_cast<size_t>(page)].texture, &at, rgba->pixels, rgba->pitch);
        g.page = page;
        g.src = at;
      }
      if (rgba) SDL_FreeSurface(rgba);
    }
  }
  return forFace[key] = g;
}

}  // namespace hoist::backend
