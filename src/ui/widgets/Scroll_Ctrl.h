#pragma once
// A long list in a scroll view with only as many item views as fit on screen plus one row. The views are
// pooled copies of one template (pool class "ScrollItems", group = this object's instance id), laid out in
// rows of `columnCount`; as the content scrolls, whole rows that leave one edge are recycled to show the
// rows entering at the other. The view of data index k is items[k mod N] (N views, R = N / C rows), so
// data row r is always shown by view row r mod R: the views form a ring of rows.
//
// The owner fills a view when `scrollShowEvent` reports it now shows a data index (and usually writes
// the index into the view's MiniDataPack); a click on a view's button calls `clickEvent` with that
// MiniDataPack's value.
//
// Layout, in the list's own object (which moves with the scroll view's content; views are its children,
// positioned by anchored position). "Main" is the scrolling axis (height for ScrollDown/Up, width for
// ScrollRight/Left), "cross" the other:
//   row r of view size s:  ScrollDown  y = -(initDistance + (s + specing) r)   ScrollUp   y = +(...)
//                          ScrollRight x = -(initDistance + (s + specing) r)   ScrollLeft x = +(...)
//   column j of C, content cross size W:  W / C * ((j - C/2) * sigma), C/2 whole, sigma -1 on odd rows
//                                         when isLikeSnake (the columns run back), else 1
//   content main size = (template size + specing) * ceil(items / C) + 2 initDistance - specing + extra
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "util/Events.h"

class RectTransform;
class ScrollRect;

// ScrollDown/ScrollUp lay rows out along the vertical axis, ScrollRight/ScrollLeft along the horizontal.
enum class Scroll_Ctrl_Type : int32_t { ScrollDown = 0, ScrollUp = 1, ScrollRight = 2, ScrollLeft = 3 };
HOIST_ENUM(Scroll_Ctrl_Type, ScrollDown, ScrollUp, ScrollRight, ScrollLeft)

// (view or null, flip: a scroll row, index: the data index, indexFromRow: its column)
using ScrollEvent = std::function<void(RectTransform* view, int flip, int index, int indexFromRow)>;

class Scroll_Ctrl : public Component {
  HOIST_COMPONENT(Scroll_Ctrl)
public:
  using Type = Scroll_Ctrl_Type;
  static constexpr const char* kPoolClass = "ScrollItems";

  Type type = Type::ScrollDown;
  ScrollRect* scrollRect = nullptr;  // viewport, content and the value-changed notification
  float initDistance = 0;            // margin before the first row and after the last, canvas units
  float specing = 0;                 // gap between rows
  RectTransform* _Item = nullptr;    // the view template (kept inactive)
  int32_t columnCount = 1;           // views per row
  bool isLikeSnake = false;          // odd rows list their columns mirrored
  std::vector<RectTransform*> items;  // the pooled views, in creation order
  std::vector<int32_t> activeIndexs;  // data indices marked as shown
  int32_t _itemCount = 0;
  int32_t selectFlip = 0;            // the scroll row the views were last laid out for

  ScrollEvent scrollShowEvent;       // a view starts showing a data index
  ScrollEvent scrollHideEvent;       // a data index stops being shown (view null)
  IntEvent clickEvent;               // the data index of a clicked view

  template <class V> void Reflect(V& v) {
    v("scrollType", type);  // "type" names the component in scene files
    v("scrollRect", scrollRect);
    v("initDistance", initDistance);
    v("specing", specing);
    v("_Item", _Item);
    v("columnCount", columnCount);
    v("isLikeSnake", isLikeSnake);
  }

  void Awake() override;

  // Rebuilds the views for `itemCount` items and scrolls to the row of `itemIndex`.
  void Init(int itemCount, int itemIndex);
  // Sets the item count and sizes the content's main axis; `differSize` is added to it (the score
  // editor's key strip adds room to scroll its last key to the start).
  void initContentSize(int itemCount, float differSize);
  // Scrolls so that the row of `index` sits in the middle of the viewport, then lays the views out.
  void ToFlip(int index);
  // After the content moved: recycles the rows that left an edge (the scroll view's value-changed hook).
  void FlipOver(Vector2 ignored);
  // Lays every view out for the current content position.
  void Sort();
  void RecordClickEvent(int value);

  // The view showing data index `index`, or null when it is not marked as shown.
  RectTransform* operator[](int index) const;
  bool JudgeIndexActive(int index) const;
  int itemCount() const { return _itemCount; }
  // Views needed: C * (round-half-even(viewport main size / template main size) + 1).
  int realItemCount() const;
  // Rows of data: ceil(itemCount / C).
  int rowCount() const;

  // Main-axis size of a rectangle for this list's direction.
  float MainSize(const RectTransform* rect) const;
  float CrossSize(const RectTransform* rect) const;

private:
  bool Ready() const;
  int ColumnCount() const { return columnCount > 0 ? columnCount : 1; }
  int ScrollRowAt(bool forSort) const;
  void Place(RectTransform* view, int index) const;
  void Mark(int index);
  void Unmark(int index);
  void ShowView(RectTransform* view, int flip, int index, int column);
  std::string PoolGroup() const;

  // The views' click listeners and the scroll view's hook hold this weakly: they outlive nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int scrollListener_ = 0;
  bool poolMissingLogged_ = false;
};
