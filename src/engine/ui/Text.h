#pragma once
// A UI text: UTF-8 content laid out in the element's rectangle with a font chain (per-glyph fallback from
// Latin to Chinese to Thai faces), a size, a colour and an alignment. Rich-text tags (<b>, <i>,
// <color=...>, <size=N>) are understood: colours are drawn, and every tag is skipped when measuring.
// Measuring works without a window (the fonts are read from their files).
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

HOIST_ASSET_FIELD_KIND(Font)

HOIST_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
           LowerCenter, LowerRight)

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
HOIST_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
HOIST_ENUM(HorizontalWrapMode, Wrap, Overflow)

class Text : public Graphic {
  HOIST_COMPONENT(Text)
public:
  std::string text;                 // UTF-8; assigning a string of similar length reuses its storage
  Font* font = nullptr;             // null: the default chain
  int fontSize = 14;                // em size in canvas units
  FontStyle fontStyle = FontStyle::Normal;  // Bold picks the bold chain when the font is the default one
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  bool supportRichText = true;
  float lineSpacing = 1;

  Text() { raycastTarget = false; }

  template <class V> void Reflect(V& v) {
    Graphic::Reflect(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("fontStyle", fontStyle);
    v("alignment", alignment);
    v("horizontalOverflow", horizontalOverflow);
    v("supportRichText", supportRichText);
    v("lineSpacing", lineSpacing);
  }

  // The font chain drawn (font, or the default; the bold chain for a bold style on the default font).
  const Font* drawnFont() const;
  // Width of the content on one line in canvas units: the sum of the glyph advances, tags skipped.
  float preferredWidth() const;
  // Height of the content's lines (explicit breaks only) in canvas units.
  float preferredHeight() const;
  // The advance of one character at this text's font, size and style in canvas units; false when no face
  // of the chain could be loaded (the advance is then a placeholder box's).
  bool GetCharacterAdvance(char32_t codePoint, float& advance) const;

  // The laid-out glyphs at `pixelSize` in a box of the rectangle's size × `scale` (the renderer draws them
  // at the screen's pixel size). The last layout is kept and reused while nothing changed.
  const std::vector<LaidGlyph>& Layout(int pixelSize, float scale) const;

  // A text has no mesh of its own: the renderer draws its glyphs.
  void PopulateMesh(FillMesh& out) const override { out.Clear(); }

private:
  mutable std::vector<LaidGlyph> glyphs_;
  mutable std::string laidText_;
  mutable int laidSize_ = -1;
  mutable float laidW_ = -1, laidH_ = -1;
  mutable const Font* laidFont_ = nullptr;
  mutable int laidAlign_ = -1, laidFlags_ = -1;
  mutable float laidSpacing_ = -1;
  mutable Color laidColor_;
};

// Draws its text again behind it, offset by `effectDistance` (canvas units, y up) in `effectColor`.
class Shadow : public Component {
  HOIST_COMPONENT(Shadow)
public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  template <class V> void Reflect(V& v) {
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
  }
};

// Draws its text four more times around it (±x, ±y by `effectDistance`) in `effectColor`.
class Outline : public Component {
  HOIST_COMPONENT(Outline)
public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  template <class V> void Reflect(V& v) {
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
  }
};
