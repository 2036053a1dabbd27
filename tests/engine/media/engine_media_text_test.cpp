// Text measurement from the real font files, without a window: a text's preferred width is the sum of its
// glyph advances with rich-text tags skipped, glyphs missing from the Latin face come from the Chinese and
// Thai faces, and a missing font file says which Debian package to install.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ThaiMarks.h"

namespace {

class MediaText : public ::testing::Test {
protected:
  MediaText() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Label", canvas);
    go->AddComponent<RectTransform>();
    text = go->AddComponent<Text>();
    text->fontSize = 40;
  }
  float SumOfAdvances(std::string_view s) {
    float sum = 0;
    size_t i = 0;
    while (i < s.size()) {
      float a = 0;
      EXPECT_TRUE(text->GetCharacterAdvance(NextCodePoint(s, i), a));
      sum += a;
    }
    return sum;
  }
  std::unique_ptr<Engine> engine;
  Text* text = nullptr;
};

TEST_F(MediaText, PreferredWidthIsTheSumOfTheGlyphAdvances) {
  for (const char* s : {"Level 12", "LEVEL 7", "等级 12", "ระดับ 3", "1,234,567"}) {
    SCOPED_TRACE(s);
    text->text = s;
    float w = text->preferredWidth();
    EXPECT_GT(w, 0);
    EXPECT_FLOAT_EQ(w, SumOfAdvances(s));
  }
}

TEST_F(MediaText, RichTextTagsAreSkippedWhenMeasuring) {
  text->text = "123";
  float plain = text->preferredWidth();
  for (const char* s : {"<color=#FF0000>12</color>3", "<b>1</b><i>2</i>3", "<size=60>123</size>", "<color=red>123</color>"}) {
    SCOPED_TRACE(s);
    text->text = s;
    EXPECT_FLOAT_EQ(text->preferredWidth(), plain);
  }
  text->supportRichText = false;  // then the brackets are plain characters
  text->text = "<b>123</b>";
  EXPECT_GT(text->preferredWidth(), plain);
}

TEST_F(MediaText, AdvancesComeFromTheFaceThatHasTheGlyph) {
  hoist::backend::FontLibrary::Instance();  // starts SDL2_ttf
  ASSERT_TRUE(TTF_WasInit());
  struct Case {
    char32_t cp;
    const char* file;
  } cases[] = {
      {U'A', "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {U'7', "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {U'等', "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
      {U'ร', "/usr/share/fonts/truetype/tlwg/Loma.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cp));
    TTF_Font* f = TTF_OpenFontIndex(c.file, 40, 0);
    ASSERT_NE(f, nullptr) << c.file;
    int adv = 0;
    ASSERT_EQ(TTF_GlyphMetrics32(f, c.cp, nullptr, nullptr, nullptr, nullptr, &adv), 0);
    TTF_CloseFont(f);
    float got = 0;
    EXPECT_TRUE(text->GetCharacterAdvance(c.cp, got));
    EXPECT_FLOAT_EQ(got, static_cast<float>(adv));
  }
  // Size scales the advance; a bigger size is wider.
  float small = 0, big = 0;
  text->GetCharacterAdvance(U'8', small);
  text->fontSize = 80;
  text->GetCharacterAdvance(U'8', big);
  EXPECT_NEAR(big, 2 * small, 2);
}

TEST_F(MediaText, TheBoldStyleMeasuresWithTheBoldFace) {
  text->text = "Money 1000";
  float regular = text->preferredWidth();
  text->fontStyle = FontStyle::Bold;
  EXPECT_GT(text->preferredWidth(), regular);
}

TEST_F(MediaText, AMissingFontFileNamesItsPackageAndMeasuresAPlaceholder) {
  // Static: the font library keeps per-font caches for the whole process, as it does for loaded fonts.
  static Font lost;
  lost.name = "lost";
  lost.faces = {{"/usr/share/fonts/truetype/none/Nowhere.ttf", 0, "fonts-nowhere"}};
  auto& lib = hoist::backend::FontLibrary::Instance();
  EXPECT_FALSE(lib.HasAnyFace(&lost));
  EXPECT_TRUE(engine->log().Contains("install the Debian package fonts-nowhere"));
  EXPECT_FLOAT_EQ(lib.Advance(&lost, 40, U'A'), 20);  // half an em per glyph
}

// Each opened pixel size of a face costs FreeType and HarfBuzz memory: sizes a screen draws every frame stay
// open, a face keeps at most kSpareSizes of those it has not used lately, and a size idle for kIdleFrames is
// closed. Measuring with a closed size opens it again and gives the same answer.
TEST_F(MediaText, AFaceKeepsTheSizesInUseAndOnlyAFewOthers) {
  using hoist::backend::FontLibrary;
  FontLibrary& lib = FontLibrary::Instance();
  const Font* font = Font::Default();
  auto idle = [&](uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) lib.BeginFrame();
  };
  idle(FontLibrary::kIdleFrames + 16);
  ASSERT_EQ(lib.openFaces(), 0);
  const float lineAt40 = lib.LineHeight(font, 40);
  struct Case {
    const char* what;
    int firstSize, sizes;  // pixel sizes firstSize, firstSize + 1, ...
    bool allEachFrame;     // all drawn in every frame, or one a frame (a label that pops)
    int frames;
    int openAfter;         // open sizes after the frames and 32 more that draw nothing
  } cases[] = {
      {"a steady screen: ten sizes drawn every frame", 20, 10, true, 200, FontLibrary::kSpareSizes},
      {"a label popping through 40 sizes, one a frame", 30, 40, false, 40, FontLibrary::kSpareSizes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    idle(FontLibrary::kIdleFrames + 16);
    int most = 0;
    for (int f = 0; f < c.frames; ++f) {
      lib.BeginFrame();
      for (int k = 0; k < c.sizes; ++k)
        if (c.allEachFrame || k == f % c.sizes) lib.LineHeight(font, c.firstSize + k);
      most = std::max(most, lib.openFaces());
    }
    if (c.allEachFrame) {
      EXPECT_EQ(most, c.sizes) << "nothing in use is closed";
    } else {
      EXPECT_LE(most, static_cast<int>(FontLibrary::kRecentFrames) + 1 + FontLibrary::kSpareSizes + 1);
    }
    idle(32);
    EXPECT_EQ(lib.openFaces(), c.openAfter);
    idle(FontLibrary::kIdleFrames + 16);
    EXPECT_EQ(lib.openFaces(), 0);
  }
  EXPECT_FLOAT_EQ(lib.LineHeight(font, 40), lineAt40) << "opened again, the same face";
}

TEST_F(MediaText, LayoutAlignsAndWrapsInsideTheRectangle) {
  text->GetComponent<RectTransform>()->SetSizeDelta(Vector2(400, 200));
  text->text = "88";
  text->alignment = TextAnchor::MiddleCenter;
  const auto& glyphs = text->Layout(40, 1);
  ASSERT_EQ(glyphs.size(), 2u);
  float w = text->preferredWidth();
  EXPECT_NEAR(glyphs[0].x, (400 - w) / 2, 0.01f);
  text->alignment = TextAnchor::UpperRight;
  EXPECT_NEAR(text->Layout(40, 1).back().x + w / 2, 400, 0.01f);
  text->text = "one two three four five six seven eight nine ten";
  text->alignment = TextAnchor::UpperLeft;
  const auto& wrapped = text->Layout(40, 1);
  float lastTop = wrapped.back().lineTop;
  EXPECT_GT(lastTop, 0);  // more than one line
  for (const LaidGlyph& g : wrapped) EXPECT_LE(g.x, 400);
}


// Thai marks without a shaping engine: a mark is centred over its letter, and a tone mark comes down to the
// upper vowel's place only on a letter that carries no upper vowel.
TEST(ThaiMarks, TonesComeDownOnBareLettersAndStayAboveUpperVowels) {
  constexpr int kPx = 50;
  const float drop = thai_marks::ToneDrop(kPx);
  struct Glyph {
    char32_t c;
    float x, advance, width;  // pen position, advance and ink width
    float penX, drop;         // expected placement
  };
  struct Case {
    const char* what;
    std::vector<Glyph> glyphs;
  } cases[] = {
      {"mai ek on ko kai (a bare letter)", {{0x0E01, 0, 30, 28, 0, 0}, {0x0E48, 30, 0, 10, 10, drop}}},
      {"mai ek over sara ii (an upper vowel)",
       {{0x0E17, 0, 30, 28, 0, 0}, {0x0E35, 30, 0, 20, 5, 0}, {0x0E48, 30, 0, 10, 10, 0}}},
      {"sara u below then mai tho: still a bare top", {{0x0E01, 0, 30, 28, 0, 0}, {0x0E38, 30, 0, 8, 11, 0}, {0x0E49, 30, 0, 10, 10, drop}}},
      {"the next letter starts bare again",
       {{0x0E01, 0, 30, 28, 0, 0}, {0x0E34, 30, 0, 20, 5, 0}, {0x0E02, 30, 32, 30, 30, 0}, {0x0E4A, 62, 0, 12, 40, drop}}},
      {"a mark with no letter before it stays where it is", {{0x0E48, 0, 0, 10, 0, 0}}},
      {"latin letters are untouched", {{U'A', 0, 30, 28, 0, 0}, {U'b', 30, 27, 25, 30, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    thai_marks::LinePlacer placer;
    for (const Glyph& g : c.glyphs) {
      float penX = -1, d = -1;
      placer.Place(g.c, g.x, g.advance, g.width, kPx, penX, d);
      EXPECT_FLOAT_EQ(penX, g.penX) << std::hex << static_cast<unsigned>(g.c);
      EXPECT_FLOAT_EQ(d, g.drop) << std::hex << static_cast<unsigned>(g.c);
    }
  }
}

}  // namespace
