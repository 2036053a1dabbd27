/*
 * Opens font faces through SDL2_ttf, one opening per face and pixel size, and measures text with
 * them. A lookup that is not cached picks the face of the font's chain for the code point,
 * remembers that choice, then asks for the face at the wanted size, which stamps the size with the
 * current tick. The frame call advances the tick and closes sizes whose stamp is old. Opening one
 * size can also close others of the same face, so a TTF_Font pointer should be asked for again
 * rather than kept.
 */
#include "engine/backend/sdl/FontLibrary.h"

#include <filesystem>

#include "engine/render/MediaLog.h"

namespace hoist::backend {

namespace {
constexpr int kNoFace = -1;

// The font's address folded into the top 20 bits, above the size and the code point.
uint64_t FontBits(const Font* font) { return reinterpret_cast<uintptr_t>(font) & 0xFFFFF; }

// The fields do not overlap: the code point takes bits 0 to 31, the size bits 32 to 42 and the
// font bits 44 to 63. ForgetFont depends on this when it shifts a key right by 44 to get the
// font's bits back.
uint64_t AdvanceKey(const Font* font, int size, char32_t cp) {
  // Fonts are few (a font that ends is forgotten first), so their address folded with size and code point
  // is a fine key.
  return (FontBits(font) << 44) ^ (static_cast<uint64_t>(size & 0x7FF) << 32) ^ cp;
}

FontLibrary* g_library = nullptr;
}  // namespace

FontLibrary::FontLibrary() {
  g_library = this;
  // When SDL2_ttf is already running, the short circuit skips a second TTF_Init. If the start
  // fails, ttfReady_ stays false, OpenFace returns null and measuring falls back to fixed
  // proportions of the pixel size.
  if (TTF_WasInit() || TTF_Init() == 0) {
    ttfReady_ = true;
  } else {
    media::LogError(std::string("SDL2_ttf did not start: ") + TTF_GetError());
  }
}

// The global pointer is cleared first, so Existing() gives null to a font or atlas that outlives
// the library. Listeners are not told of these closings.
FontLibrary::~FontLibrary() {
  g_library = nullptr;
  for (auto& [file, byIndex] : faces_) {
    for (auto& [index, state] : byIndex)
      for (auto& [size, s] : state.sizes)
        if (s.font) TTF_CloseFont(s.font);
  }
}

void FontLibrary::BeginFrame() {
  ++tick_;
  // With the sweep on every 16th tick, a size last used at tick 100 passes its limit after tick
  // 500 and is closed at tick 512.
  if (tick_ % 16 != 0) return;
  for (auto& [file, byIndex] : faces_) {
    for (auto& [index, state] : byIndex) {
      for (auto& [size, s] : state.sizes)
        if (s.font && s.lastUsed + kIdleFrames < tick_) Close(s);
      CloseSpareSizes(state);
    }
  }
}

// Listeners run while the font is still open, because they look up their data by its pointer. The
// entry stays in the map with its key, ready for a reopening. A listener must not add or remove
// listeners from the callback, since that would invalidate the loop over listeners_.
void FontLibrary::Close(Sized& s) {
  for (FaceListener* l : listeners_) l->FaceClosing(s.font, s.key);
  TTF_CloseFont(s.font);
  s.font = nullptr;
  --open_;
}

// Each pass counts the open sizes outside the recent window and closes the least recently used
// one, until at most kSpareSizes remain. With six such sizes, two passes close the two oldest and
// the third returns.
void FontLibrary::CloseSpareSizes(FaceState& state) {
  for (;;) {
    Sized* oldest = nullptr;
    int spare = 0;
    for (auto& [size, s] : state.sizes) {
      if (!s.font || s.lastUsed + kRecentFrames >= tick_) continue;
      ++spare;
      if (!oldest || s.lastUsed < oldest->lastUsed) oldest = &s;
    }
    if (spare <= kSpareSizes) return;
    Close(*oldest);
  }
}

void FontLibrary::AddListener(FaceListener* listener) { listeners_.push_back(listener); }

void FontLibrary::RemoveListener(FaceListener* listener) { std::erase(listeners_, listener); }

FontLibrary& FontLibrary::Instance() {
  static FontLibrary lib;
  return lib;
}

FontLibrary* FontLibrary::Existing() { return g_library; }

void FontLibrary::ForgetFont(const Font* font) {
  choice_.erase(font);
  // Another font sharing the folded bits loses its advances too; they are measured again on demand.
  const uint64_t bits = FontBits(font);
  std::erase_if(advances_, [bits](const auto& entry) { return (entry.first >> 44) == bits; });
}

// Returns the face at this size, opening it if needed, and marks it as used in this frame. The
// size is held within 1 to 1024, so a request for 0 shares the opening of size 1.
TTF_Font* FontLibrary::OpenFace(const FontFace& face, int pixelSize) {
  if (!ttfReady_) return nullptr;
  if (pixelSize < 1) pixelSize = 1;
  if (pixelSize > 1024) pixelSize = 1024;
  auto fileIt = faces_.find(std::string_view(face.file));
  if (fileIt == faces_.end()) fileIt = faces_.emplace(face.file, std::map<int, FaceState>{}).first;
  FaceState& state = fileIt->second[face.index];
  // A failure counts for every size of the face and is not cleared, so a missing file is not
  // looked for again at each glyph.
  if (state.failed) return nullptr;
  auto& sizes = state.sizes;
  auto it = sizes.find(pixelSize);
  if (it != sizes.end() && it->second.font) {
    it->second.lastUsed = tick_;
    return it->second.font;
  }
  std::error_code ec;
  if (!std::filesystem::exists(face.file, ec)) {
    state.failed = true;
#ifdef __EMSCRIPTEN__
    // The browser page fetches the Chinese and Thai fonts only for a game shown in that language.
    if (!face.package.empty()) {
      media::Log("font " + face.file + " is not in this page (it is fetched for its language only)");
      return nullptr;
    }
#endif
    std::string msg = "font " + face.file + " not found";
    if (!face.package.empty()) msg += ": install the Debian package " + face.package;
    media::LogErrorOnce("font:" + face.file, msg);
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  if (f == nullptr) {
    state.failed = true;
    media::LogErrorOnce("font:" + face.file, "font " + face.file + " does not load: " + TTF_GetError());
    return nullptr;
  }
  // A key is drawn only when the size is first seen; a reopening finds the old entry and keeps its
  // key, by which listeners recover what they set aside.
  if (it == sizes.end()) it = sizes.emplace(pixelSize, Sized{nullptr, 0, nextKey_++}).first;
  it->second.font = f;
  it->second.lastUsed = tick_;
  ++open_;
  for (FaceListener* l : listeners_) l->FaceOpened(f, it->second.key);
  // The new size carries the current tick and so counts as recent: this call cannot close the font
  // about to be returned.
  CloseSpareSizes(state);
  return f;
}

bool FontLibrary::HasAnyFace(const Font* font) {
  if (font == nullptr) font = Font::Default();
  for (const FontFace& face : font->faces) {
    if (OpenFace(face, 16) != nullptr) return true;
  }
  return false;
}

// Finds the first face in the chain that has the glyph, probing at size 16 since coverage does not
// depend on size. If face 0 does not load, face 1 loads without the glyph and face 2 has it, the
// answer is 2; if face 2 lacks it too, the answer is 1. The result is cached even when it is
// kNoFace.
int FontLibrary::ChooseFace(const Font* font, char32_t cp) {
  auto& choices = choice_[font];
  if (auto it = choices.find(cp); it != choices.end()) return it->second;
  int chosen = kNoFace, firstOpen = kNoFace;
  for (size_t i = 0; i < font->faces.size(); ++i) {
    TTF_Font* f = OpenFace(font->faces[i], 16);
    if (f == nullptr) continue;
    if (firstOpen == kNoFace) firstOpen = static_cast<int>(i);
    if (TTF_GlyphIsProvided32(f, cp)) {
      chosen = static_cast<int>(i);
      break;
    }
  }
  if (chosen == kNoFace) chosen = firstOpen;  // draws the primary face's "missing glyph" box
  choices[cp] = chosen;
  return chosen;
}

TTF_Font* FontLibrary::FaceFor(const Font* font, int pixelSize, char32_t cp, int* faceIndex) {
  if (font == nullptr) font = Font::Default();
  int i = ChooseFace(font, cp);
  if (faceIndex) *faceIndex = i;
  if (i == kNoFace) return nullptr;
  return OpenFace(font->faces[static_cast<size_t>(i)], pixelSize);
}

// A cached advance returns before any face is touched, so measuring alone does not keep a size
// from going idle.
float FontLibrary::Advance(const Font* font, int pixelSize, char32_t cp) {
  if (font == nullptr) font = Font::Default();
  if (pixelSize < 1) pixelSize = 1;
  uint64_t key = AdvanceKey(font, pixelSize, cp);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  float adv = 0.5f * static_cast<float>(pixelSize);  // the placeholder box when no face loads
  if (TTF_Font* f = FaceFor(font, pixelSize, cp)) {
    int a = 0;
    if (TTF_GlyphMetrics32(f, cp, nullptr, nullptr, nullptr, nullptr, &a) == 0) adv = static_cast<float>(a);
  }
  advances_[key] = adv;
  return adv;
}

// Uses the first face of the chain that opens, whatever face the glyphs of the line come from, so
// a line's height does not change with its text. With no face, size 20 gives 24.
float FontLibrary::LineHeight(const Font* font, int pixelSize) {
  if (font == nullptr) font = Font::Default();
  for (const FontFace& face : font->faces) {
    if (TTF_Font* f = OpenFace(face, pixelSize)) return static_cast<float>(TTF_FontLineSkip(f));
  }
  return 1.2f * static_cast<float>(pixelSize);
}

float FontLibrary::Ascent(const Font* font, int pixelSize) {
  if (font == nullptr) font = Font::Default();
  for (const FontFace& face : font->faces) {
    if (TTF_Font* f = OpenFace(face, pixelSize)) return static_cast<float>(TTF_FontAscent(f));
  }
  // Without a face, size 20 gives 18, which lies within the 24 that LineHeight returns for it.
  return 0.9f * static_cast<float>(pixelSize);
}

}  // namespace hoist::backend

FontMetrics& FontMetrics::Default() { return hoist::backend::FontLibrary::Instance(); }

void FontMetrics::Forget(const Font* font) {
  if (FontMetrics* lib = hoist::backend::FontLibrary::Existing()) lib->ForgetFont(font);
}
