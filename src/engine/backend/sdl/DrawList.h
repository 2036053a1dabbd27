#pragma once
// A frame as the list of the draws that make it, kept from one frame to the next so that a frame can be
// drawn only where it differs from the last one: on the idle menu most of the screen stands still (only
// the figure breathes), and a software rasteriser or a phone's GPU then fills a sixth of the pixels.
//
// The scene renderer records into the list (positions in logical pixels; the list maps them onto the
// target's pixels with the output scale), compares it with the last frame remembered, then replays it:
//   - whole: every draw, in order, exactly as recorded (the same SDL calls the renderer would make);
//   - damage only: the draws are matched with the last frame's by what they draw (texture, colour, clip,
//     vertices, order). Where no draw differs, a target that holds the last frame already has the right
//     pixels. The boxes of the draws that came, went, moved or changed are the damage; each damage
//     rectangle is drawn again from the bottom (the clear or the opaque backdrop) up, clipped to it.
// The comparison also tells what each way costs in pixels, so the backend can choose: a frame where
// nothing changed need not be drawn or presented at all; a small damage is cheaper drawn into a kept
// target and copied; a moving camera changes everything and is drawn whole.
// A pixel outside the damage is covered by the same draws, in the same order, as in the last frame, so
// it already holds what this frame would give it: changes-only replay gives the same pixels as drawing
// the whole frame (a test compares the two frame by frame).
//
// A sky made of row-flat pictures cross-fading over each other (the toss game's day, dusk and night) is
// composed first into one column of rows, then spread over the target in a single unblended copy: one
// fill of the screen where there were three. Each row of the column is blended exactly as that row of
// the target would have been (the same vertices, the same blends), so the pixels are the same.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace hoist::backend {

// A box of target pixels, [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  double area() const { return empty() ? 0.0 : static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0); }
  PixelBox Intersect(const PixelBox& o) const;
  PixelBox Union(const PixelBox& o) const;  // the bounding box of both (an empty one adds nothing)
};

// What changed since the last frame remembered, and what drawing the frame costs each way.
struct FrameChange {
  bool same = false;         // the same draws in the same order: the last frame's pixels are this frame's
  double wholePixels = 0;    // pixels filled drawing the whole frame (counted again where draws overlap)
  double damagePixels = 0;   // pixels filled drawing the damage only
  double damageArea = 0;     // target pixels inside the damage
  int rectangles = 0;
};

struct ReplayResult {
  double pixels = 0;      // target pixels filled, counted again where draws overlap
  bool whole = false;     // the whole frame was drawn
  double damaged = 0;     // target pixels drawn again (all of them when whole)
};

class DrawList {
public:
  // Up to this many damage rectangles; nearer ones are merged first.
  static constexpr int kMaxRectangles = 6;
  // The width of the column a flat sky is composed into.
  static constexpr int kRowsWidth = 4;

  DrawList() = default;
  ~DrawList();
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;

  // Starts a frame on a target of `target` pixels; recorded positions are logical pixels times `scale`.
  void Begin(Vector2Int target, float scale);
  // The clip for the draws that follow, in logical pixels (null: none). An empty clip hides them.
  void SetClip(const SDL_Rect* logical);
  void Clear(SDL_Color colour);
  // A rectangle of one colour, blended.
  void Fill(const SDL_FRect& logical, SDL_Color colour);
  // A texture on a quad turned by `angle` degrees round `centre` (SDL_RenderCopyExF's arguments, logical
  // pixels); `quad` is the same quad as vertices, for its box and its pixel count. `flatRows`: every row of
  // the texture is one colour.
  void Copy(SDL_Texture* texture, SDL_Color mod, SDL_BlendMode blend, const SDL_FRect& dst, double angle,
            SDL_FPoint centre, int flip, const SDL_Vertex (&quad)[4], bool flatRows = false);
  // Triangles with texture coordinates (SDL_RenderGeometry's arguments, logical pixels).
  void Geometry(SDL_Texture* texture, SDL_Color mod, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                int indexCount);

  // Compares the recorded frame with the last one remembered (none, another target size or textures
  // destroyed since: everything is damage).
  FrameChange Compare();
  // Draws the recorded frame onto the renderer's current target: whole, or (`damageOnly`, after Compare)
  // only inside the damage, onto a target that holds the last frame remembered. May be called more than
  // once for one frame, onto several targets.
  ReplayResult Replay(SDL_Renderer* renderer, bool damageOnly);
  // The recorded frame becomes the last frame, the next one's measure.
  void Remember();
  // The render targets lost their pixels (a phone's GL context came back): the sky column is made again.
  void TargetsLost() { rowsHeld_ = false; }
  // Textures were destroyed since the last frame (a new texture may take an old one's address, with other
  // pixels): the number only grows; a change draws the next frame whole.
  void SetTextureGeneration(uint64_t generation) { generation_ = generation; }

private:
  enum class Kind : uint8_t { Clear, Fill, Copy, Geometry };
  struct Cmd {
    Kind kind;
    SDL_BlendMode blend;
    SDL_Color colour;  // the texture's colour and alpha mod, or the fill's colour
    SDL_Texture* texture;
    bool clipped;
    PixelBox clip;     // target pixels
    SDL_FRect dst;     // Fill, Copy (target pixels)
    SDL_FPoint centre;
    double angle;
    int flip;
    bool flatRows;       // Copy: every row of the texture is one colour
    int v0, vn, i0, in;  // into vertices_ / indices_ (Copy: its quad)
    PixelBox bounds;     // every pixel the draw can touch
    uint64_t hash;
  };
  bool AddCmd(Cmd& c);  // fills bounds and hash; false (and nothing added) when it can touch no pixel
  static PixelBox FillBox(const SDL_FRect& dst);  // the pixels a filled rectangle touches
  void ComputeDamage();
  void Execute(SDL_Renderer* r, const Cmd& c, const PixelBox* within, bool& clipSet, PixelBox& clipNow);
  double Pixels(const Cmd& c, const PixelBox& box) const;
  // The flat sky of this frame: the opaque row-flat backdrop and the row-flat pictures over the whole width
  // right after it, [begin, end); false when there are not two of them.
  bool FindFlatRun(size_t& begin, size_t& end) const;
  // Composes the run into the column (unless it holds this run already); false when no column can be had.
  bool ComposeRows(SDL_Renderer* r, size_t begin, size_t end, double& pixels);
  // Draws the column over the whole target (within `within` when given).
  void SpreadRows(SDL_Renderer* r, const PixelBox* within, bool& clipSet, PixelBox& clipNow);

  Vector2Int target_{0, 0};
  float scale_ = 1;
  bool clipped_ = false;
  PixelBox clip_;
  std::vector<Cmd> cmds_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  // The last changes-only frame: what each draw drew and where, in order.
  bool havePrevious_ = false;
  Vector2Int previousTarget_{0, 0};
  uint64_t generation_ = 0, previousGeneration_ = 0;
  std::vector<uint64_t> previousHash_;
  std::vector<PixelBox> previousBounds_;
  // Scratch of the matching (kept to allocate nothing on steady frames).
  struct Key {
    uint64_t hash;
    int index;
  };
  std::vector<Key> keysNow_, keysBefore_;
  std::vector<int> matchOf_;  // this frame's draw -> the last frame's, or -1
  std::vector<char> beforeMatched_;
  std::vector<PixelBox> damage_;
  // The column of the flat sky last composed, and what it was composed from.
  SDL_Texture* rows_ = nullptr;
  SDL_Renderer* rowsRenderer_ = nullptr;
  int rowsHeight_ = 0;
  uint64_t rowsKey_ = 0;
  bool rowsHeld_ = false;  // the column holds what rowsKey_ says
};

}  // namespace hoist::backend
