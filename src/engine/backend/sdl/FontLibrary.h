#pragma once
// SDL2_ttf behind the engine's font metrics: opens each face once per pixel size, picks the face of the
// chain that provides a glyph, and caches advances so measuring a steady text allocates nothing.
//
// An opened size costs about 0.2 MB (FreeType's and HarfBuzz's tables and SDL2_ttf's glyph cache), and a text
// whose scale animates (a label that pops) opens one per pixel size it passes through: a long game opened
// 40 of them. A size not used for kIdleFrames frames is closed, and so are a face's sizes not used lately
// beyond a few (kSpareSizes); a closed size is opened again (about 0.15 ms) when it is used again. Whoever keeps something per opened face (the glyph atlas) listens, so it can set it aside at the
// close and take it back at the reopen: the face's key stays the same for the library's life.
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/FontMetrics.h"

namespace hoist::backend {

// Told when an opened size of a face closes and when it opens again. `key` names the face and size for the
// library's life; the TTF_Font pointer is new at each opening.
class FaceListener {
public:
  virtual void FaceClosing(const TTF_Font* font, uint64_t key) = 0;
  virtual void FaceOpened(const TTF_Font* font, uint64_t key) = 0;

protected:
  ~FaceListener() = default;
};

class FontLibrary final : public FontMetrics {
public:
  // Frames (BeginFrame calls) a pixel size may go unused before it is closed: 5 s at 80 frames a second.
  static constexpr uint64_t kIdleFrames = 400;
  // Sizes of one face not used in the last kRecentFrames frames stay open, at most kSpareSizes of them (the
  // most recently used): a label that pops through 24 sizes in half a second holds a few, not all 24.
  static constexpr uint64_t kRecentFrames = 16;
  static constexpr int kSpareSizes = 4;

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

  // A frame starts: every 16th, sizes not used for kIdleFrames are closed, and spare sizes over kSpareSizes.
  void BeginFrame();
  int openFaces() const { return open_; }  // opened sizes of every face
  void AddListener(FaceListener* listener);
  void RemoveListener(FaceListener* listener);

  static FontLibrary& Instance();
  // The library when it has started, else null (a font that ends need not start it).
  static FontLibrary* Existing();

protected:
  void ForgetFont(const Font* font) override;

private:
  int ChooseFace(const Font* font, char32_t codePoint);
  struct Sized {
    TTF_Font* font = nullptr;  // null while closed
    uint64_t lastUsed = 0;     // tick_ when it was last asked for
    uint64_t key = 0;          // for listeners, the same across closes
  };
  struct FaceState {
    bool failed = false;
    std::unordered_map<int, Sized> sizes;  // pixel size -> its opening
  };
  void Close(Sized& s);
  void CloseSpareSizes(FaceState& state);  // over kSpareSizes
  // file -> face index -> state; looked up by the file's string_view, so a steady lookup copies no string.
  std::map<std::string, std::map<int, FaceState>, std::less<>> faces_;
  std::unordered_map<const Font*, std::unordered_map<char32_t, int>> choice_;
  std::unordered_map<uint64_t, float> advances_;
  bool ttfReady_ = false;
  uint64_t tick_ = 0;
  uint64_t nextKey_ = 1;
  int open_ = 0;
  std::vector<FaceListener*> listeners_;
};

}  // namespace hoist::backend
