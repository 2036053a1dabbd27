/*
 * Shows a long list through a small ring of reused views. Init builds the views, sizes the content
 * and calls ToFlip, which moves the content and has Sort lay out the whole ring. From then on the
 * scroll view's notification drives FlipOver, which compares the current scroll row with
 * `selectFlip` and moves just the rows that changed. `items`, `activeIndexs`, `_itemCount` and
 * `selectFlip` are shared by these steps, so code that moves views must keep them in agreement.
 */
#include "ui/widgets/Scroll_Ctrl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/widgets/MiniDataPack.h"
#include "util/Public_Ctrl.h"

HOIST_REGISTER_COMPONENT(Scroll_Ctrl)

namespace {

// A value outside 0..3 is tolerated: such a list gets no views, a content of size 0 and scroll row
// 0.
bool KnownType(Scroll_Ctrl_Type t) {
  int v = static_cast<int>(t);
  return v >= 0 && v <= 3;
}

bool Vertical(Scroll_Ctrl_Type t) { return t == Scroll_Ctrl_Type::ScrollDown || t == Scroll_Ctrl_Type::ScrollUp; }

}  // namespace

void Scroll_Ctrl::Awake() {
  if (scrollRect) {
    // The callback checks this weak token before it touches `this`; once the component is
    // destroyed the token has expired and the call does nothing.
    std::weak_ptr<bool> alive = alive_;
    scrollListener_ = scrollRect->onValueChanged.AddListener([this, alive](Vector2 v) {
      if (alive.lock()) FlipOver(v);
    });
  }
}

// All lists share one pool class, so the instance id is what keeps their views apart.
std::string Scroll_Ctrl::PoolGroup() const { return std::to_string(gameObject()->GetInstanceID()); }

float Scroll_Ctrl::MainSize(const RectTransform* rect) const {
  if (!rect) return 0;
  Vector2 s = rect->size();
  return Vertical(type) ? s.y : s.x;
}

float Scroll_Ctrl::CrossSize(const RectTransform* rect) const {
  if (!rect) return 0;
  Vector2 s = rect->size();
  return Vertical(type) ? s.x : s.y;
}

int Scroll_Ctrl::realItemCount() const {
  if (!KnownType(type) || !_Item || !scrollRect) return 0;
  float item = MainSize(_Item);
  float view = MainSize(scrollRect->viewRect());
  const int c = ColumnCount();
  // A template of zero, negative or NaN size would give a meaningless row count, so one row of
  // views is used. Normally, a viewport of 500 with a template of 100 and 2 columns gives 2 × (5 +
  // 1) = 12.
  if (!(item > 0) || !std::isfinite(view / item)) return c;
  // Halves round to even (the rounding mode of nearbyint).
  return c * (Mathf::RoundToInt(view / item) + 1);
}

int Scroll_Ctrl::rowCount() const {
  return static_cast<int>(std::ceil(static_cast<double>(_itemCount) / static_cast<double>(ColumnCount())));
}

// ScrollRowAt and Place use the content and template without checking them, so Sort and FlipOver
// ask this first.
bool Scroll_Ctrl::Ready() const {
  return !items.empty() && scrollRect && scrollRect->IsValid() && scrollRect->content &&
         scrollRect->content->IsValid() && _Item && _Item->IsValid();
}

void Scroll_Ctrl::Init(int itemCount, int itemIndex) {
  const std::string group = PoolGroup();
  Public_Ctrl* pool = Public_Ctrl::Instance();
  if (pool) {
    Public_Ctrl::HideGroup(kPoolClass, group);
  } else {
    // Without the pool keeper the views are this list's own: the old ones go.
    if (!poolMissingLogged_) {
      Debug::LogWarning("Scroll_Ctrl: no Public_Ctrl in the scene; the list keeps its own views");
      poolMissingLogged_ = true;
    }
    for (RectTransform* view : items)
      if (view && view->IsValid()) Destroy(view->gameObject());
  }
  items.clear();
  // The marks belonged to the old views and the old item count.
  activeIndexs.clear();
  selectFlip = 0;
  if (!_Item || !_Item->IsValid()) {
    Debug::LogWarning("Scroll_Ctrl: \"" + gameObject()->name + "\" has no item template");
    return;
  }
  _Item->gameObject()->SetActive(false);

  std::weak_ptr<bool> alive = alive_;
  const int n = realItemCount();
  for (int i = 0; i < n; ++i) {
    GameObject* view = pool ? Public_Ctrl::Create(kPoolClass, group, _Item->gameObject(), transform(), Vector3(), 0)
                            : Instantiate(_Item->gameObject(), transform());
    if (!view) break;
    if (!pool) view->SetActive(true);
    RectTransform* rect = view->GetComponent<RectTransform>();
    if (!rect) continue;
    items.push_back(rect);
    if (Button* button = view->GetComponent<Button>()) {
      // A view that comes back from the pool may still carry the listener of an earlier Init; left
      // in place, it would report the same click twice.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this, alive, view]() {
        if (!alive.lock()) return;
        // The index is read at click time, because recycling changes which item a view shows. A
        // view without a MiniDataPack reports 0.
        MiniDataPack* data = view->GetComponent<MiniDataPack>();
        RecordClickEvent(data ? data->value : 0);
      });
    }
  }
  // The size has to be set before the jump: ToFlip reads the content's size, and the Sort it ends
  // with compares indices with `_itemCount`.
  initContentSize(itemCount, 0);
  ToFlip(itemIndex);
}

void Scroll_Ctrl::initContentSize(int itemCount, float differSize) {
  _itemCount = itemCount;
  RectTransform* content = scrollRect ? scrollRect->content : nullptr;
  if (!content || !content->IsValid()) return;
  if (!KnownType(type)) {
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 0);
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 0);
    return;
  }
  const float rows = std::ceil(static_cast<float>(itemCount) / static_cast<float>(ColumnCount()));
  // n rows have n - 1 gaps, hence the subtracted `specing`. Template 100, gap 10, margin 20 and 7
  // items in 3 columns make 3 rows: 110 × 3 + 40 - 10 = 360, that is 300 of views, 20 of gaps and
  // 40 of margins.
  const float main = (MainSize(_Item) + specing) * rows + 2 * initDistance - specing + differSize;
  content->SetSizeWithCurrentAnchors(Vertical(type) ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal,
                                     main);
}

void Scroll_Ctrl::ToFlip(int index) {
  RectTransform* content = scrollRect ? scrollRect->content : nullptr;
  if (!content || !content->IsValid()) return;
  const int row = index / ColumnCount();
  const float S = MainSize(_Item);
  const float v = MainSize(scrollRect->viewRect());
  const float P = MainSize(content);
  const float step = S + specing;
  // This equals row × step - v / 2, the row's offset less half a viewport. With step 110 and a
  // viewport of 500, row 10 gives 1100 - 250 = 850, and row 0 gives -250, which the clamp below
  // lifts to 0 for ScrollDown.
  const float c = step != 0 ? (static_cast<float>(row) - v / step * 0.5f) * step : 0;
  Vector2 pos;
  switch (type) {
    // std::clamp needs its lower bound not above the upper one, so the max covers content shorter
    // than the viewport.
    case Type::ScrollDown: pos = {0, std::clamp(c, 0.f, std::max(0.f, P - v)) - S / 2}; break;
    case Type::ScrollUp: pos = {0, std::clamp(-c, -P, 0.f) + S / 2}; break;
    case Type::ScrollRight: pos = {std::clamp(c, 0.f, std::max(0.f, P)) - S / 2, 0}; break;
    case Type::ScrollLeft: pos = {std::clamp(-c, -P - v, 0.f) + S / 2, 0}; break;
    default: break;
  }
  content->SetAnchoredPosition(pos);
  Sort();
}

// Gives the row at the leading edge; call it after Ready. Sorting adds the gap and so reaches a
// row slightly earlier: for ScrollDown with y = 340, margin 20, template 100 and gap 10, the plain
// result is 320 / 110, cut to 2, while the sorting one is 330 / 110 = 3. A pull of less than one
// row before the start is cut to 0.
int Scroll_Ctrl::ScrollRowAt(bool forSort) const {
  if (!KnownType(type)) return 0;
  const Vector2 p = scrollRect->content->anchoredPosition();
  const float gap = forSort ? specing : 0.f;
  float distance = 0;
  switch (type) {
    case Type::ScrollDown: distance = p.y - initDistance + gap; break;
    case Type::ScrollUp: distance = -(p.y + initDistance - gap); break;
    case Type::ScrollRight: distance = p.x - initDistance + gap; break;
    case Type::ScrollLeft: distance = -(p.x + initDistance - gap); break;
    default: break;
  }
  const float step = MainSize(_Item) + specing;
  if (!(step > 0)) return 0;
  const float rows = distance / step;
  if (!std::isfinite(rows)) return 0;
  // Cut toward zero; a content position far outside any list stays a plain int.
  return static_cast<int>(std::clamp(rows, -1e9f, 1e9f));
}

void Scroll_Ctrl::Place(RectTransform* view, int index) const {
  const int C = ColumnCount();
  const int r = index / C, j = index % C;
  const float s = MainSize(view);
  const float W = CrossSize(scrollRect->content);
  const int sigma = (isLikeSnake && r % 2 == 1) ? -1 : 1;
  // With W = 300 and C = 3 the columns sit at -100, 0 and 100; on an odd row of a snake list they
  // sit at 100, 0 and -100.
  const float cross = W / static_cast<float>(C) * static_cast<float>((j - C / 2) * sigma);
  const float along = initDistance + (s + specing) * static_cast<float>(r);
  Vector2 pos;
  switch (type) {
    case Type::ScrollDown: pos = {cross, -along}; break;
    case Type::ScrollUp: pos = {cross, along}; break;
    case Type::ScrollRight: pos = {-along, cross}; break;
    case Type::ScrollLeft: pos = {along, cross}; break;
    default: break;
  }
  view->SetAnchoredPosition(pos);
}

void Scroll_Ctrl::Mark(int index) {
  if (std::find(activeIndexs.begin(), activeIndexs.end(), index) == activeIndexs.end()) activeIndexs.push_back(index);
}

void Scroll_Ctrl::Unmark(int index) { std::erase(activeIndexs, index); }

bool Scroll_Ctrl::JudgeIndexActive(int index) const {
  return std::find(activeIndexs.begin(), activeIndexs.end(), index) != activeIndexs.end();
}

// The mark is checked first because the slot index % N exists for every index but may be showing
// another item.
RectTransform* Scroll_Ctrl::operator[](int index) const {
  if (items.empty() || index < 0 || !JudgeIndexActive(index)) return nullptr;
  return items[static_cast<size_t>(index) % items.size()];
}

// The event comes last, so the owner's handler finds the view already active and in its place.
void Scroll_Ctrl::ShowView(RectTransform* view, int flip, int index, int column) {
  view->gameObject()->SetActive(true);
  Place(view, index);
  if (scrollShowEvent) scrollShowEvent(view, flip, index, column);
}

void Scroll_Ctrl::Sort() {
  if (!Ready()) return;
  const int C = ColumnCount();
  const int N = static_cast<int>(items.size());
  const int f = std::max(0, ScrollRowAt(true));
  for (int i = 0; i < N; ++i) {
    // Computed in 64 bits because the row may be as large as 1e9 and the product with the column
    // count would overflow an int.
    const long long k64 = static_cast<long long>(i) + static_cast<long long>(f) * C;
    if (k64 > INT32_MAX) break;
    const int k = static_cast<int>(k64);
    // N consecutive indices hit each slot once. With N = 6, C = 2 and f = 4, k runs from 8 to 13
    // and uses slots 2, 3, 4, 5, 0, 1.
    RectTransform* view = items[static_cast<size_t>(k % N)];
    Mark(k);
    if (k < _itemCount) {
      ShowView(view, k / C, k, k % C);
    } else {
      Unmark(k);
      view->gameObject()->SetActive(false);
    }
  }
  // The next FlipOver measures its movement from this row.
  selectFlip = f;
}

void Scroll_Ctrl::FlipOver(Vector2) {
  if (!Ready()) return;
  const int f = ScrollRowAt(false);
  // Movement within the same row needs no work, as the views travel with the content.
  if (f == selectFlip) return;
  const int old = std::max(0, selectFlip);
  // Pulled a full row or more before the start, the list keeps its present layout.
  if (f < 0) return;
  const int C = ColumnCount();
  const int N = static_cast<int>(items.size());
  const int R = N / C;
  const long long first = static_cast<long long>(f) * C;

  // Window pass over the marked indices (every index outside the window's N is unmarked, in order),
  // then the window itself is marked.
  std::vector<int32_t> marked = activeIndexs;
  std::sort(marked.begin(), marked.end());
  for (int k : marked) {
    if (k < 0 || k >= _itemCount) continue;
    if (k < first || k >= first + N) {
      if (scrollHideEvent) scrollHideEvent(nullptr, f, k, k % C);
      Unmark(k);
    }
  }
  for (long long k = std::max(0LL, first); k < first + N && k < _itemCount; ++k) Mark(static_cast<int>(k));

  // Recycle one row at a time, so a fling over many rows shows each row it passes, in order.
  if (old != f && R > 0) {
    const bool forward = selectFlip < f;
    const int steps = std::abs(old - f);
    for (int i = 0; i < steps; ++i) {
      int h, r, viewRow;
      // The row that leaves holds the views for the row that enters. With R = 6, going from row 4
      // to 5 brings in data row 10 and reuses view row 4 % 6 = 4, which matches 10 % 6; going back
      // from 5 to 4 brings in row 4 and reuses (5 + 5) % 6 = 4.
      if (forward) {
        h = old + i + 1;
        r = h + R - 1;
        viewRow = ((selectFlip % R) + R) % R;
      } else {
        h = old - i - 1;
        r = h;
        viewRow = (((R - 1 + selectFlip) % R) + R) % R;
      }
      for (int j = 0; j < C; ++j) {
        RectTransform* view = items[static_cast<size_t>(viewRow * C + j)];
        const long long k = static_cast<long long>(r) * C + j;
        // A partly filled last row hides its spare views: 7 items in 3 columns show index 6 and
        // hide the two views after it.
        if (k >= 0 && k < _itemCount) ShowView(view, h, static_cast<int>(k), j);
        else view->gameObject()->SetActive(false);
      }
      // Must advance on every step, because the next `viewRow` is worked out from it.
      selectFlip = h;
    }
  }
  selectFlip = f;
}

// Clicks are dropped while the owner has set no `clickEvent`.
void Scroll_Ctrl::RecordClickEvent(int value) {
  if (clickEvent) clickEvent(value);
}
