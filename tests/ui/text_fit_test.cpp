// Labels kept inside their boxes in every language: shrink to fit down to the least readable size, then
// wrap when the box has room for more lines, else cut with an ellipsis; a short label keeps its size.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/BareCanvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

namespace {

struct Case {
  const char* name;
  const char* text;
  float w, h;          // the label's box, canvas units
  float scale;         // the scale of the block the label is in (a card drawn smaller)
  const char* expect;  // "keeps", "shrinks", "wraps" or "cuts"
};

// A 40-unit label on `o` that may run wider than its box, with its fit.
TextFit* FittedLabel(GameObject* o, const char* text, Text*& label) {
  label = o->AddComponent<Text>();
  label->fontSize = 40;
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  label->text = text;
  return o->AddComponent<TextFit>();
}

}  // namespace

TEST(TextFit, ShrinksThenWrapsOrCutsButNeverBelowTheReadableSize) {
  BareCanvas bare;
  Engine& engine = bare.engine;
  GameObject* canvas = bare.canvas;

  const Case cases[] = {
      {"short English", "Power", 154, 100, 1, "keeps"},
      {"long Thai", "\xE0\xB9\x80\xE0\xB8\x81\xE0\xB8\xA1\xE0\xB9\x80\xE0\xB8\x9E\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\xA1"
                    "\xE0\xB9\x80\xE0\xB8\x95\xE0\xB8\xB4\xE0\xB8\xA1", 180, 44, 1, "shrinks"},
      {"long English, tall box", "Watch a video to keep going", 220, 160, 1, "wraps"},
      {"long Chinese, tall box", "\xE8\xA7\x82\xE7\x9C\x8B\xE8\xA7\x86\xE9\xA2\x91\xE7\xBB\xA7\xE7\xBB\xAD\xE6\xB8\xB8\xE6\x88\x8F"
                                 "\xE5\xB9\xB6\xE8\x8E\xB7\xE5\xBE\x97\xE5\xA5\x96\xE5\x8A\xB1", 200, 120, 1, "wraps"},
      {"long English, low box", "Watch a video to keep going", 220, 44, 1, "cuts"},
      {"card drawn at 0.75", "NEW ITEM", 380, 44, 0.75f, "keeps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetParent(canvas->transform(), false);
    block->AddComponent<RectTransform>()->SetSizeDelta(Vector2(1080, 400));
    block->transform()->SetLocalScale(Vector3(c.scale, c.scale, 1));
    GameObject* o = GameObject::Create("Label");
    o->transform()->SetParent(block->transform(), false);
    o->AddComponent<RectTransform>()->SetSizeDelta(Vector2(c.w, c.h));
    Text* t = nullptr;
    TextFit* fit = FittedLabel(o, c.text, t);
    engine.Frame();

    const float least = 28 / c.scale;
    EXPECT_GE(static_cast<float>(t->fontSize), least - 1) << "never below the readable size";
    EXPECT_EQ(fit->source(), c.text);
    const std::string expect = c.expect;
    if (expect == "keeps") {
      EXPECT_EQ(t->fontSize, 40);
      EXPECT_EQ(t->text, c.text);
    } else if (expect == "shrinks") {
      EXPECT_LT(t->fontSize, 40);
      EXPECT_EQ(t->text, c.text);
      EXPECT_LE(t->preferredWidth(), c.w);
    } else if (expect == "wraps") {
      EXPECT_EQ(t->horizontalOverflow, HorizontalWrapMode::Wrap);
      EXPECT_EQ(t->text, c.text);
    } else {
      EXPECT_NE(t->text, c.text);
      EXPECT_NE(t->text.find("\xE2\x80\xA6"), std::string::npos);
      EXPECT_LE(t->preferredWidth(), c.w);
    }

    // A new content is fitted again from the authored size; the old shortening is not kept.
    t->text = "OK";
    engine.Frame();
    EXPECT_EQ(t->fontSize, 40);
    EXPECT_EQ(t->text, "OK");
    EXPECT_EQ(t->horizontalOverflow, HorizontalWrapMode::Overflow);
    Destroy(block);
  }
}

// A label that was fitted is looked at again only when its text, its box or its scale may have changed;
// each of those changes, made after the label settled, is fitted in the next frame as a fresh fit would.
TEST(TextFit, ALabelThatSettledRefitsWhenItsTextBoxOrScaleChanges) {
  BareCanvas bare;
  Engine& engine = bare.engine;
  GameObject* canvas = bare.canvas;
  const char* kLong = "Watch a video to keep going";

  struct Case {
    const char* name;
    const char* text;                // the label's first text
    float boxW;                      // and its box's width (stretched over the block when 0)
    std::function<void(GameObject* block, GameObject* label, Text* t)> change;
    bool differs;                    // whether the fitted label looks different afterwards
  };
  const Case cases[] = {
      {"the text grows", "Power", 60, [&](GameObject*, GameObject*, Text* t) { t->text = kLong; }, true},
      {"the text shrinks", kLong, 60, [&](GameObject*, GameObject*, Text* t) { t->text = "OK"; }, true},
      {"the box narrows", kLong, 1000,
       [](GameObject*, GameObject* label, Text*) { label->GetComponent<RectTransform>()->SetSizeDelta(Vector2(60, 44)); },
       true},
      {"the block is drawn smaller", kLong, 60,
       [](GameObject* block, GameObject*, Text*) { block->transform()->SetLocalScale(Vector3(0.3f, 0.3f, 1)); }, true},
      {"the block a stretched box sits in narrows", kLong, 0,
       [](GameObject* block, GameObject*, Text*) { block->GetComponent<RectTransform>()->SetSizeDelta(Vector2(80, 400)); },
       true},
      {"the label only moves", kLong, 60,
       [](GameObject*, GameObject* label, Text*) { label->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(30, 20)); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetParent(canvas->transform(), false);
    block->AddComponent<RectTransform>()->SetSizeDelta(Vector2(1080, 400));
    GameObject* o = GameObject::Create("Label");
    o->transform()->SetParent(block->transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    if (c.boxW > 0) {
      rt->SetSizeDelta(Vector2(c.boxW, 44));
    } else {
      rt->SetAnchorMin(Vector2(0, 0.5f));
      rt->SetAnchorMax(Vector2(1, 0.5f));
      rt->SetSizeDelta(Vector2(-20, 44));
    }
    Text* t = nullptr;
    TextFit* fit = FittedLabel(o, c.text, t);
    engine.Frame();
    engine.Frame();  // settled
    struct Look {
      int size;
      std::string text;
      HorizontalWrapMode wrap;
      bool operator==(const Look&) const = default;
    };
    const Look before{t->fontSize, t->text, t->horizontalOverflow};
    c.change(block, o, t);
    engine.Frame();
    const Look after{t->fontSize, t->text, t->horizontalOverflow};
    EXPECT_EQ(after != before, c.differs);
    fit->Fit();  // a fit from scratch in the same place
    EXPECT_TRUE((Look{t->fontSize, t->text, t->horizontalOverflow} == after)) << "the frame's fit missed the change";
    Destroy(block);
    engine.Frame();
  }
}
