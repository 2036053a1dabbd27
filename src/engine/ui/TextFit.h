#pragma once
// Keeps a label inside its rectangle, in any language. A text longer than its box is drawn smaller, one
// size at a time, down to `leastSize` (units of the text's canvas: 28 is 28 px at 1080 wide, whatever
// the text's parents are scaled to); what still does not fit is wrapped onto more lines when the box is
// tall enough for them, and otherwise cut at the end with an ellipsis ("…"). The authored size is the
// most it is ever drawn at, so a short label keeps it.
//
// It looks again after every frame in which the text, its box or its scale changed (a language switch,
// a number that grows); the content the game wrote is kept in `source`, and what is drawn may be its
// shortened form.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Canvas;
class Text;

class TextFit : public Component {
  HOIST_COMPONENT(TextFit)
public:
  float leastSize = 28;  // canvas units

  template <class V> void Reflect(V& v) { v("leastSize", leastSize); }

  // Fits the text now (LateUpdate does it when something changed).
  void Fit();
  // What the game wrote, before any shortening.
  const std::string& source() const { return source_; }

  void LateUpdate() override;

private:
  Text* text();
  // How many of the text's own units one canvas unit is drawn at, worked out again only when the text's
  // or its canvas's placement changed (Transform::placementStamp) or it moved to another canvas.
  float ScaleOnCanvas(const Text& t);
  struct {
    const Canvas* canvas = nullptr;
    uint64_t own = 0, top = 0;  // the placement stamps; 0 is never one
    float scale = 1;
  } kept_;
  // What the last look saw, so that a label whose text, box and scale cannot have changed costs a few
  // compares: the versions every input of the box, the canvas and the scale follows (components made,
  // freed, started, enabled or destroyed; anchors and sizes; parents; canvases; the screen), and the
  // placement stamps of the label and its canvas, looked at only when some scale was set.
  struct {
    bool valid = false;
    uint64_t lives = 0, runs = 0, layout = 0, parenting = 0, population = 0, scales = 0, own = 0, top = 0;
    int screenW = 0, screenH = 0;
    const Canvas* canvas = nullptr;
  } settled_;
  bool Unchanged(const Text& t) const;
  void Settle(const Text& t);
  Text* text_ = nullptr;
  int authoredSize_ = -1;
  bool authoredWrap_ = false;
  std::string source_;   // the content as written
  std::string drawn_;    // what Fit left in the text (source_ or its shortened form)
  float boxW_ = -1, boxH_ = -1, scale_ = -1;
};
