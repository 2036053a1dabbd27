// The paged scroll list: how many views it makes, how big its content is, where ToFlip scrolls, the
// column and snake layout, and the ring of views recycled while a fling runs in each of the four
// directions (checked after every frame against where each data index must be).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/widgets/MiniDataPack.h"
#include "ui/widgets/Scroll_Ctrl.h"

namespace {

using Type = Scroll_Ctrl_Type;

struct ListSetup {
  Type type = Type::ScrollDown;
  int columns = 1;
  bool snake = false;
  float viewportMain = 500;
  float viewportCross = 600;
  float itemMain = 100;
  float specing = 10;
  float initDistance = 20;
};

bool IsVertical(Type t) { return t == Type::ScrollDown || t == Type::ScrollUp; }

std::string Num(float v) { return std::to_string(v); }
std::string Vec(float x, float y) { return "[" + Num(x) + ", " + Num(y) + "]"; }

// A canvas with one scroll view: viewport > content (the list) > the inactive template.
std::string SceneText(const ListSetup& s) {
  const bool v = IsVertical(s.type);
  const std::string viewSize = v ? Vec(s.viewportCross, s.viewportMain) : Vec(s.viewportMain, s.viewportCross);
  // The content is pinned to the edge its rows start from, and so are the views inside it.
  const char* edge[] = {R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1])",
                        R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0])",
                        R"("anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5])",
                        R"("anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5])"};
  const char* itemEdge[] = {R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1])",
                            R"("anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0])",
                            R"("anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5])",
                            R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5])"};
  const std::string content = std::string(edge[static_cast<int>(s.type)]) + R"(, "sizeDelta": [0, 0])";
  const float crossItem = s.viewportCross / static_cast<float>(s.columns);
  const std::string item = v ? Vec(crossItem, s.itemMain) : Vec(s.itemMain, crossItem);
  const std::string types[] = {"ScrollDown", "ScrollUp", "ScrollRight", "ScrollLeft"};
  return R"({ "objects": [
    { "name": "GameManager", "components": [ { "type": "Public_Ctrl" } ] },
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" }, { "type": "CanvasScaler" } ],
      "children": [
        { "name": "List", "components": [
            { "type": "RectTransform", "sizeDelta": )" + viewSize + R"( },
            { "type": "ScrollRect", "content": {"ref": "/Canvas/List/Content"}, "horizontal": )" +
         (v ? "false" : "true") + R"(, "vertical": )" + (v ? "true" : "false") + R"(,
              "movementType": "Elastic", "inertia": true, "decelerationRate": 0.135 } ],
          "children": [
            { "name": "Content", "components": [
                { "type": "RectTransform", )" + content + R"( },
                { "type": "Scroll_Ctrl", "scrollType": ")" + types[static_cast<int>(s.type)] + R"(",
                  "scrollRect": {"ref": "/Canvas/List"}, "_Item": {"ref": "/Canvas/List/Content/Item"},
                  "initDistance": )" + Num(s.initDistance) + R"(, "specing": )" + Num(s.specing) + R"(,
                  "columnCount": )" + std::to_string(s.columns) + R"(, "isLikeSnake": )" + (s.snake ? "true" : "false") + R"( } ],
              "children": [
                { "name": "Item", "active": false, "components": [
                    { "type": "RectTransform", )" + itemEdge[static_cast<int>(s.type)] + R"(, "sizeDelta": )" + item + R"( },
                    { "type": "MiniDataPack" } ] } ] } ] } ] } ] })";
}

class ScrollList {
public:
  explicit ScrollList(const ListSetup& setup) : setup_(setup) {
    EngineConfig config;
    config.logToStderr = false;
    engine_ = std::make_unique<Engine>(std::move(config));
    std::string error;
    EXPECT_TRUE(engine_->scene().LoadFromText(SceneText(setup), "scroll list test", error)) << error;
    list_ = GameObject::Find("/Canvas/List/Content")->GetComponent<Scroll_Ctrl>();
    list_->scrollShowEvent = [this](RectTransform* view, int, int index, int) {
      view->GetComponent<MiniDataPack>()->value = index;
      shown.push_back(index);
    };
    list_->scrollHideEvent = [this](RectTransform*, int, int index, int) { hidden.push_back(index); };
    engine_->RunFrames(1);
  }

  Scroll_Ctrl& list() { return *list_; }
  ScrollRect& scroll() { return *list_->scrollRect; }
  RectTransform& content() { return *list_->scrollRect->content; }
  Engine& engine() { return *engine_; }

  // Where data index k must sit: its row along the scrolling axis, its column across it.
  Vector2 Expected(int k) const {
    const int C = setup_.columns;
    const int r = k / C, j = k % C;
    const float W = setup_.viewportCross;
    const int sigma = setup_.snake && r % 2 == 1 ? -1 : 1;
    const float cross = W / static_cast<float>(C) * static_cast<float>((j - C / 2) * sigma);
    const float along = setup_.initDistance + (setup_.itemMain + setup_.specing) * static_cast<float>(r);
    switch (setup_.type) {
      case Type::ScrollDown: return {cross, -along};
      case Type::ScrollUp: return {cross, along};
      case Type::ScrollRight: return {-along, cross};
      case Type::ScrollLeft: return {along, cross};
    }
    return {};
  }

  // Every data index of the current window is shown by its view of the ring, in its place, and
  // no view shows an index outside the list.
  void ExpectWindowLaidOut(const std::string& where) {
    const int C = setup_.columns;
    const int N = static_cast<int>(list_->items.size());
    const int f = list_->selectFlip;
    for (int k = f * C; k < f * C + N; ++k) {
      RectTransform* view = list_->items[static_cast<size_t>(k % N)];
      if (k >= list_->itemCount()) {
        EXPECT_FALSE(view->gameObject()->activeSelf()) << where << ": view of " << k << " past the end";
        continue;
      }
      ASSERT_TRUE(view->gameObject()->activeSelf()) << where << ": index " << k;
      EXPECT_EQ(view->GetComponent<MiniDataPack>()->value, k) << where;
      Vector2 p = view->anchoredPosition();
      Vector2 e = Expected(k);
      EXPECT_NEAR(p.x, e.x, 1e-3) << where << ": index " << k;
      EXPECT_NEAR(p.y, e.y, 1e-3) << where << ": index " << k;
      EXPECT_EQ((*list_)[k], view) << where;
    }
  }

  std::vector<int> shown;
  std::vector<int> hidden;

private:
  ListSetup setup_;
  std::unique_ptr<Engine> engine_;
  Scroll_Ctrl* list_ = nullptr;
};

float Main(Type t, Vector2 v) { return IsVertical(t) ? v.y : v.x; }

TEST(ScrollCtrl, ViewCountAndTheRingOfViews) {
  ScrollList s({});
  EXPECT_EQ(s.list().realItemCount(), 6);  // 500 / 100 rounded, plus one row
  s.list().Init(20, 7);
  ASSERT_EQ(s.list().items.size(), 6u);
  EXPECT_EQ(s.list()[7], s.list().items[1]);

  // Three columns: three views per row; halves round to even (450 / 100 = 4.5 -> 4).
  ListSetup cols;
  cols.columns = 3;
  cols.viewportMain = 450;
  ScrollList c(cols);
  EXPECT_EQ(c.list().realItemCount(), 15);
}

TEST(ScrollCtrl, ContentSize) {
  struct Case {
    Type type;
    int columns;
    int items;
    float expected;
  } cases[] = {
      {Type::ScrollDown, 1, 0, 2 * 20 - 10},           // no items: the margins less one gap
      {Type::ScrollDown, 3, 10, 110 * 4 + 2 * 20 - 10},  // 10 items in rows of 3: 4 rows
      {Type::ScrollLeft, 3, 10, 110 * 4 + 2 * 20 - 10},
      {Type::ScrollUp, 2, 7, 110 * 4 + 2 * 20 - 10},
      {Type::ScrollRight, 1, 5, 110 * 5 + 2 * 20 - 10},
  };
  for (const Case& c : cases) {
    ListSetup setup;
    setup.type = c.type;
    setup.columns = c.columns;
    ScrollList s(setup);
    s.list().Init(c.items, 0);
    EXPECT_FLOAT_EQ(Main(c.type, s.content().size()), c.expected) << static_cast<int>(c.type) << " " << c.items;
    if (c.items == 0) {
      for (RectTransform* view : s.list().items) EXPECT_FALSE(view->gameObject()->activeSelf());
    }
    // The editor's margin is added on top.
    s.list().initContentSize(c.items, 300);
    EXPECT_FLOAT_EQ(Main(c.type, s.content().size()), c.expected + 300);
  }
}

TEST(ScrollCtrl, ToFlipPositions) {
  // 30 items of 100 with gaps of 10 in a 500 viewport: P = 110 * 30 + 40 - 10 = 3330.
  struct Case {
    Type type;
    int index;
    Vector2 expected;
  } cases[] = {
      {Type::ScrollDown, 0, {0, -50}},                 // the first item: -S/2
      {Type::ScrollDown, 10, {0, 10 * 110 - 250 - 50}},  // row 10 centred
      {Type::ScrollDown, 29, {0, 3330 - 500 - 50}},     // clamped at the end
      {Type::ScrollUp, 0, {0, 50}},
      {Type::ScrollUp, 10, {0, -(10 * 110 - 250) + 50}},
      {Type::ScrollRight, 10, {10 * 110 - 250 - 50, 0}},
      {Type::ScrollLeft, 0, {50, 0}},
      {Type::ScrollLeft, 10, {-(10 * 110 - 250) + 50, 0}},
  };
  for (const Case& c : cases) {
    ListSetup setup;
    setup.type = c.type;
    ScrollList s(setup);
    s.list().Init(30, c.index);
    EXPECT_NEAR(s.content().anchoredPosition().x, c.expected.x, 1e-3) << static_cast<int>(c.type) << " " << c.index;
    EXPECT_NEAR(s.content().anchoredPosition().y, c.expected.y, 1e-3) << static_cast<int>(c.type) << " " << c.index;
    s.ExpectWindowLaidOut("after ToFlip");
  }
}

TEST(ScrollCtrl, ScrollingAboveTheStartChangesNothing) {
  ScrollList s({});
  s.list().Init(30, 0);
  const auto marks = s.list().activeIndexs;
  const int flip = s.list().selectFlip;
  s.shown.clear();
  s.content().SetAnchoredPosition(Vector2(0, -400));  // pulled down past the top: row -3
  s.list().FlipOver(Vector2());
  EXPECT_EQ(s.list().selectFlip, flip);
  EXPECT_EQ(s.list().activeIndexs, marks);
  EXPECT_TRUE(s.shown.empty());
  EXPECT_TRUE(s.hidden.empty());
}

TEST(ScrollCtrl, ColumnsAndSnakeOrder) {
  for (int columns : {2, 3}) {
    ListSetup setup;
    setup.columns = columns;
    setup.snake = true;
    ScrollList s(setup);
    s.list().Init(40, 0);
    const float W = setup.viewportCross;
    // Row 0 runs left to right from the centre line; row 1 runs back.
    RectTransform* a = s.list()[0];
    RectTransform* b = s.list()[1];
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->anchoredPosition().x, columns == 2 ? -W / 2 : -W / 3, 1e-3);
    EXPECT_NEAR(b->anchoredPosition().x, 0, 1e-3);
    RectTransform* rowOneFirst = s.list()[columns];
    EXPECT_NEAR(rowOneFirst->anchoredPosition().x, columns == 2 ? W / 2 : W / 3, 1e-3);
    s.ExpectWindowLaidOut("Sort");
    // Recycled rows keep the mirror: scroll forward by 7 rows, one notification at a time.
    for (int row = 1; row <= 7; ++row) {
      s.content().SetAnchoredPosition(Vector2(0, 20 + 110.f * static_cast<float>(row) + 1));
      s.list().FlipOver(Vector2());
      s.ExpectWindowLaidOut("FlipOver to row " + std::to_string(row));
    }
  }
}

TEST(ScrollCtrl, IndexerForgetsRowsScrolledOut) {
  ScrollList s({});
  s.list().Init(50, 0);
  ASSERT_NE(s.list()[0], nullptr);
  s.content().SetAnchoredPosition(Vector2(0, 20 + 110 * 10 + 1));
  s.list().FlipOver(Vector2());
  EXPECT_EQ(s.list().selectFlip, 10);
  EXPECT_EQ(s.list()[0], nullptr);
  EXPECT_FALSE(s.list().JudgeIndexActive(9));
  EXPECT_NE(s.list()[10], nullptr);
  // The rows that had been shown and left were reported once each, in order.
  EXPECT_EQ(s.hidden, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(ScrollCtrl, ClickReportsTheViewsDataIndex) {
  ScrollList s({});
  std::vector<int> clicks;
  s.list().clickEvent = IntEvent([&](int i) { clicks.push_back(i); });
  s.list().RecordClickEvent(12);
  EXPECT_EQ(clicks, (std::vector<int>{12}));
}

// A fling runs the scroll view's inertia over many rows in a few frames: every row passed is shown in
// order, and after every frame the window is laid out right; then a fling back does the same backwards.
TEST(ScrollCtrl, RecyclingDuringAFlingInEachDirection) {
  for (Type type : {Type::ScrollDown, Type::ScrollUp, Type::ScrollRight, Type::ScrollLeft}) {
    for (int columns : {1, 2}) {
      ListSetup setup;
      setup.type = type;
      setup.columns = columns;
      ScrollList s(setup);
      s.list().Init(200 * columns, 0);
      s.engine().RunFrames(40);  // the elastic edge settles
      const std::string name = std::to_string(static_cast<int>(type)) + "/" + std::to_string(columns);
      s.ExpectWindowLaidOut(name + " settled");

      // Forward: the content moves so that later rows come in (from two rows in, clear of the edge).
      const float sign = (type == Type::ScrollDown || type == Type::ScrollRight) ? 1.f : -1.f;
      const float twoRows = sign * (20 + 110 * 2 + 1);
      s.content().SetAnchoredPosition(IsVertical(type) ? Vector2(0, twoRows) : Vector2(twoRows, 0));
      s.list().FlipOver(Vector2());
      const Vector2 fling = IsVertical(type) ? Vector2(0, 30000 * sign) : Vector2(30000 * sign, 0);
      s.shown.clear();
      s.scroll().SetVelocity(fling);
      int lastFlip = s.list().selectFlip;
      for (int frame = 0; frame < 30; ++frame) {
        s.engine().Frame();
        s.ExpectWindowLaidOut(name + " forward frame " + std::to_string(frame));
        EXPECT_GE(s.list().selectFlip, lastFlip);
        lastFlip = s.list().selectFlip;
      }
      EXPECT_GT(s.list().selectFlip, 20) << name << ": the fling passed many rows";
      // The entering rows came one after another.
      for (size_t i = 1; i < s.shown.size(); ++i) {
        if (s.shown[i] < s.shown[i - 1]) {
          ADD_FAILURE() << name << ": row order broke at " << s.shown[i - 1] << " then " << s.shown[i];
          break;
        }
      }

      // And back again.
      s.shown.clear();
      s.scroll().SetVelocity(Vector2() - fling);
      for (int frame = 0; frame < 30; ++frame) {
        s.engine().Frame();
        s.ExpectWindowLaidOut(name + " backward frame " + std::to_string(frame));
        EXPECT_LE(s.list().selectFlip, lastFlip);
        lastFlip = s.list().selectFlip;
      }
      s.engine().RunFrames(60);
      EXPECT_EQ(s.list().selectFlip, 0) << name << ": back at the start";
      s.ExpectWindowLaidOut(name + " back at the start");
    }
  }
}

}  // namespace
