// The shared HUD on the "Public" panel: the money box, the level line, the two-layer experience bar with
// its numbers, the experience stage points, and the images that fly to the box or the bar.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"
#include "ui/HudMath.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

namespace {

constexpr const char* kPanel = "Panel";
constexpr const char* kPublic = "Public";
// ShowHideMoneyCase also divides by this opacity to work out how far a fade has got, so it must
// stay above zero.
constexpr float kMoneyBoxAlpha = 0.4f;  // the box is black at this opacity when fully shown
constexpr float kBurstTime = 0.64f;

// The number a counter shows now. The texts only ever hold plain integers; anything else counts from 0.
int32_t ShownNumber(const Text* text) {
  // A missing text counts as 0, so a counter can start without a check at the call. Leading blanks
  // and one plus sign are stepped over here because std::from_chars accepts neither.
  if (!text) return 0;
  const std::string& s = text->text;
  size_t begin = 0;
  while (begin < s.size() && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  int32_t value = 0;
  const char* first = s.data() + begin;
  const char* last = s.data() + s.size();
  if (first < last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // No digits, or a number too large for int32_t, gives 0. What follows the digits is not checked:
  // "12a" reads as 12.
  if (ec != std::errc()) return 0;
  return value;
}

hud::Point3 P(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(hud::Point3 p) { return Vector3(p.x, p.y, p.z); }

// The list holds untyped pointers, so T must be the very type whose address was put in at place i.
// A place past the end gives null, but the handlers below dereference the result at once: the list
// handed to RunHandler must have each argument, in the order the handler reads them.
template <class T> T* Arg(const std::vector<AnyObject>& args, size_t i) {
  return i < args.size() ? static_cast<T*>(args[i]) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// money box

void UiManager::ShowHideMoneyCase(bool isSwitch, float time) {
  Image* box = GetElement<Image>(kPanel, kPublic, "Money_Case", "ShowHideMoneyCase");
  if (!box) return;
  GameObject* root = box->gameObject();
  const float a0 = box->color.a;
  // The fade starts from what is on screen, not from fully shown or hidden. The box's opacity
  // tells how far an earlier fade got: at 0.2 of 0.4 the content starts from 0.5.
  const float f = a0 / kMoneyBoxAlpha;
  const float contentTarget = isSwitch ? 1.0f : 0.0f;
  const float boxTarget = isSwitch ? kMoneyBoxAlpha : 0.0f;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (time > 0 && pc) {
    // The callback's r is read as the time left: r equal to time gives the starting values and r
    // at 0 the targets, which is why the targets stand first in the Lerp calls. The box may be
    // gone by the time a step runs, hence the check in it.
    pc->KeepTimeDoing(time, ClockState(Clock::Scaled), "", [box, root, f, a0, time, contentTarget, boxTarget](float r) {
      if (!box->IsValid()) return;
      const float s = r / time;
      SetSubtreeAlpha(root, Mathf::Lerp(contentTarget, f, s));
      // The box is set after the pass over its own subtree, so it ends with its own opacity of at
      // most 0.4 and not the content's.
      box->color = Color(0, 0, 0, Mathf::Lerp(boxTarget, a0, s));
    }, nullptr);
    return;
  }
  SetSubtreeAlpha(root, contentTarget);
  // Same order as in the timed fade: content first, then the box with its lower opacity.
  box->color = Color(0, 0, 0, boxTarget);
}

void UiManager::SetMoneyCase(int32_t money, float time) {
  auto build = [this]() -> ObjectsEvent {
    RectTransform* box = GetElement<RectTransform>(kPanel, kPublic, "Money_Case", "SetMoneyCase");
    Text* text = box ? GetElementComponent<Text>(GetElement(box->gameObject(), "Money_Text", "SetMoneyCase"),
                                                 "Money_Text", "SetMoneyCase")
                     : nullptr;
    // With either element missing, an empty event goes back to RunHandler instead of a handler
    // holding null pointers.
    if (!box || !text) return ObjectsEvent();
    return ObjectsEvent([box, text](const std::vector<AnyObject>& args) -> AnyObject {
      // The arguments are addresses of the caller's own parameters. They are copied into locals
      // here because the timed callbacks below run after those parameters are gone.
      const int32_t target = *Arg<int32_t>(args, 0);
      const float duration = *Arg<float>(args, 1);
      auto show = [box, text](int32_t value) {
        text->text = std::to_string(value);
        // The text has to be set first: the box takes its width from the preferred width of the
        // new number plus a fixed margin, so it grows and shrinks along with the count.
        box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, text->preferredWidth() + hud::kMoneyCaseMargin);
      };
      Public_Ctrl* pc = Public_Ctrl::Instance();
      if (duration <= 0 || !pc) {
        show(target);
        return nullptr;
      }
      // The count goes on from the number being shown, so a change that comes in the middle of a
      // count does not jump back to the old total.
      const int32_t start = ShownNumber(text);
      // Each step shows a value between start and target; the closing callback then writes the
      // exact target, so rounding on the way cannot leave a wrong total.
      pc->KeepTimeDoing(duration, ClockState(Clock::Scaled), "SetMoneyCase",
                        [show, target, start, duration](float r) { show(hud::MoneyCountAt(target, start, r, duration)); },
                        [show, target]() { show(target); });
      return nullptr;
    });
  };
  RunHandler("SetMoneyCase", build, {&money, &time});
}

// ---------------------------------------------------------------------------------------------------
// level

void UiManager::SetLevelText(int32_t level) {
  auto build = [this]() -> ObjectsEvent {
    Text* text = GetElement<Text>(kPanel, kPublic, "Level_Text", "SetLevelText");
    if (!text) return ObjectsEvent();
    return ObjectsEvent([text](const std::vector<AnyObject>& args) -> AnyObject {
      const std::string n = std::to_string(*Arg<int32_t>(args, 0));
      text->text = Localization_Ctrl::TextOr("level&n", n, "LEVEL " + n);
      return nullptr;
    });
  };
  RunHandler("SetLevelText", build, {&level});
}

// ---------------------------------------------------------------------------------------------------
// experience bar

namespace {

// Both layers of the bar are sized here, and only the names differ. Each layer passes its own run
// name, so the timed changes of the main and the vice layer are told apart.
void SizeBarLayer(UiManager& ui, const char* layerName, const char* runName, const char* operation, float progress,
                  float time) {
  RectTransform* barCase = ui.GetElement<RectTransform>(kPanel, kPublic, "Exp_Progress_Case", operation);
  if (!barCase) return;
  RectTransform* layer =
      ui.GetElementComponent<RectTransform>(ui.GetElement(barCase->gameObject(), layerName, operation), layerName, operation);
  if (!layer) return;
  // Progress outside 0 to 1 is cut off, so a layer is never made wider than its case or given a
  // negative width. For a case 600 wide, 0.25 gives 150 and 1.3 gives 600.
  const float p = Mathf::Clamp01(progress);
  const float w = barCase->size().x * p;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (time > 0 && pc) {
    const Vector2 start = layer->sizeDelta();
    pc->KeepTimeDoing(time, ClockState(Clock::Scaled), runName, [layer, start, w, time](float r) {
      if (!layer->IsValid()) return;
      const float s = Mathf::Clamp01(r / time);
      // s falls from 1 to 0 as the time runs out, so the width moves from start.x to w: from 300
      // to 150 it is 225 halfway. The height offset shrinks to 0 on the way, the same end state as
      // the immediate path below.
      layer->SetSizeDelta(Vector2(w + (start.x - w) * s, start.y * s));
    }, nullptr);
    return;
  }
  layer->SetSizeDelta(Vector2(w, 0));
}

// Finds the point at a given progress along the bar, for instance as a target for flying images.
// Unlike SizeBarLayer it does not clamp, so progress above 1 gives a point beyond the bar's right
// end.
Vector3 BarLayerPoint(UiManager& ui, const char* layerName, const char* operation, float progress) {
  RectTransform* barCase = ui.GetElement<RectTransform>(kPanel, kPublic, "Exp_Progress_Case", operation);
  if (!barCase) return Vector3();
  const float w = barCase->size().x;
  float x = w * progress;
  // Negative progress asks for the end of the layer as it is drawn right now, which during a timed
  // change differs from the progress last set. A missing layer counts as empty, which gives the
  // left end.
  if (progress < 0) {
    RectTransform* layer = ui.GetElementComponent<RectTransform>(ui.GetElement(barCase->gameObject(), layerName, operation),
                                                                  layerName, operation);
    x = layer ? layer->size().x : 0;
  }
  // Elements of the canvas already sit in screen pixels, so the case's world position is its screen point.
  const Vector3 s = barCase->transform()->position();
  const Vector2 rate = ui.canvasRate();
  // The case's position is taken as the bar's middle, so half the width leads back to its left end
  // and x goes right from there. With a rate of 1, a middle at 540, a width of 600 and progress
  // 0.25, the result is 540 - 300 + 150 = 390.
  return Vector3(x + s.x * rate.x - 0.5f * w, s.y * rate.y, 0);
}

}  // namespace

void UiManager::SetExpProgress(float progress, float time) {
  SizeBarLayer(*this, "Progress_Image", "SetExpProgress", "SetExpProgress", progress, time);
}

void UiManager::SetViceExpProgress(float progress, float time) {
  SizeBarLayer(*this, "ProgressVice_Image", "SetViceExpProgress", "SetViceExpProgress", progress, time);
}

// The numbers and the layers have separate durations. A negative shown leaves the numbers as they
// are and only moves the layers; with a need of 100, a shown of 130 is written as 100, while a
// need of 0 or less sets no cap.
void UiManager::PaintExpBar(ExpLayers layers, float progress, float time, int32_t shown, int32_t need,
                            float textTime) {
  // Experience past the level's need is what the level-up carries over: until then the bar reads full.
  if (shown >= 0) SetExpText(need > 0 ? std::min(shown, need) : shown, need, textTime, "");
  // Each test only rules out the opposite layer, so a value that is neither Main nor Vice paints
  // both.
  if (layers != ExpLayers::Vice) SetExpProgress(progress, time);
  if (layers != ExpLayers::Main) SetViceExpProgress(progress, time);
}

Vector3 UiManager::GetExpProgress_Progress_Pos(float progress) {
  return BarLayerPoint(*this, "Progress_Image", "GetExpProgress_Progress_Pos", progress);
}

Vector3 UiManager::GetViceExpProgress_Progress_Pos(float progress) {
  return BarLayerPoint(*this, "ProgressVice_Image", "GetViceExpProgress_Progress_Pos", progress);
}

void UiManager::SetExpText(int32_t currentValue, int32_t maxValue, float time, const std::string& content) {
  auto build = [this]() -> ObjectsEvent {
    Text* current = GetElement<Text>(kPanel, kPublic, "CurrentExp_Text", "SetExpText");
    Text* target = GetElement<Text>(kPanel, kPublic, "TargetExp_Text", "SetExpText");
    if (!current || !target) return ObjectsEvent();
    return ObjectsEvent([current, target](const std::vector<AnyObject>& args) -> AnyObject {
      const int32_t value = *Arg<int32_t>(args, 0);
      const int32_t maxValue = *Arg<int32_t>(args, 1);
      const float duration = *Arg<float>(args, 2);
      const std::string& content = *Arg<const std::string>(args, 3);
      // A given content replaces both numbers with the same words and skips the counting.
      if (!content.empty()) {
        current->text = content;
        target->text = content;
        return nullptr;
      }
      // If the text held words from an earlier call, ShownNumber gives 0 and the count starts from
      // there.
      const int32_t start = ShownNumber(current);
      // The level's need changes at once; only the current value is counted over time.
      target->text = std::to_string(maxValue);
      Public_Ctrl* pc = Public_Ctrl::Instance();
      if (duration > 0 && pc) {
        pc->KeepTimeDoing(duration, ClockState(Clock::Scaled), "SetExpText",
                          [current, start, value, duration](float r) {
                            current->text = std::to_string(hud::ExpCountAt(start, value, r, duration));
                          },
                          [current, value]() { current->text = std::to_string(value); });
      } else {
        current->text = std::to_string(value);
      }
      return nullptr;
    });
  };
  // The cast only fits the string into the list of untyped pointers; the handler reads it back as
  // const and does not change it.
  RunHandler("SetExpText", build, {&currentValue, &maxValue, &time, const_cast<std::string*>(&content)});
}

// ---------------------------------------------------------------------------------------------------
// experience stage points

void UiManager::ShowHideExpStages(bool isSwitch, float time) {
  GameObject* stages = GetElement(kPanel, kPublic, "Stages_Case", "ShowHideExpStages");
  if (!stages) return;
  auto apply = [stages](float alpha) {
    if (!stages->IsValid()) return;
    // Inactive images are included, so a point that is lit after the fade already has the right
    // alpha. Only alpha is written; the colours stay.
    for (Image* image : stages->GetComponentsInChildren<Image>(true)) image->color.a = alpha;
  };
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (time > 0 && pc) {
    // Unlike the money box, this fade starts from fully hidden or fully shown, whatever the alpha
    // is at the moment.
    const float from = isSwitch ? 0.0f : 1.0f, to = isSwitch ? 1.0f : 0.0f;
    pc->KeepTimeDoing(time, ClockState(Clock::Scaled), "ShowHideExpStages", [apply, from, to, time](float r) {
      apply(Mathf::Lerp(to, from, r / time));
    }, nullptr);
    return;
  }
  apply(isSwitch ? 1.0f : 0.0f);
}

void UiManager::SetExpStages(int count, int value) {
  // The points are built again only when their number changes; otherwise the call just relights
  // them. A copy that could not be made is left out of stagePoints, so the sizes differ and the
  // next call with the same count builds again.
  if (count != static_cast<int>(stagePoints.size())) {
    RectTransform* tmpl = GetElement<RectTransform>(kPanel, kPublic, "StagePoint_Case", "SetExpStages");
    RectTransform* barCase = GetElement<RectTransform>(kPanel, kPublic, "Exp_Progress_Case", "SetExpStages");
    if (!tmpl || !barCase) return;
    // The template serves only as the pattern for the copies and gives them their parent and
    // height; it is not shown itself.
    tmpl->gameObject()->SetActive(false);
    for (RectTransform* p : stagePoints)
      if (p && p->IsValid()) p->gameObject()->SetActive(false);
    stagePoints.clear();
    const float w = barCase->size().x;
    const float y = tmpl->anchoredPosition().y;
    Transform* parent = tmpl->transform()->parent();
    for (int j = 0; j < count; ++j) {
      GameObject* copy = Public_Ctrl::Create("Ui", "ExpStagePoint_Case", tmpl->gameObject(), parent,
                                             tmpl->transform()->position(), 0);
      RectTransform* point = copy ? copy->GetComponent<RectTransform>() : nullptr;
      if (!point) continue;
      point->SetAnchoredPosition(Vector2(hud::StagePointX(j, count, w), y));
      // A copy starts unlit; the loop at the end then lights the ones that are due.
      if (GameObject* lit = GetElement(copy, "StagePoint_Image", "SetExpStages")) lit->SetActive(false);
      stagePoints.push_back(point);
    }
  }
  // The index is the number of points lit, not the place of the last one: with a value of 2,
  // points 0 and 1 are lit. NextExpStages counts on from here.
  expStageIndex = value;
  for (size_t i = 0; i < stagePoints.size(); ++i) {
    RectTransform* p = stagePoints[i];
    if (!p || !p->IsValid()) continue;
    if (GameObject* lit = GetElement(p->gameObject(), "StagePoint_Image", "SetExpStages"))
      lit->SetActive(static_cast<int>(i) < value);
  }
}

void UiManager::NextExpStages() {
  // The count goes up before the range check, so it also rises when there is no point left to
  // light. From 2 it becomes 3, and the point at place 2 is lit.
  ++expStageIndex;
  if (static_cast<int>(stagePoints.size()) < expStageIndex || expStageIndex <= 0) return;
  RectTransform* point = stagePoints[static_cast<size_t>(expStageIndex - 1)];
  if (!point || !point->IsValid()) return;
  if (GameObject* lit = GetElement(point->gameObject(), "StagePoint_Image", "NextExpStages")) lit->SetActive(true);
  GameObject* burst = GetElement(kPanel, kPublic, "StagePoint_Particle", "NextExpStages");
  if (!burst) return;
  burst->SetActive(true);
  // The anchored position is copied as it is, so the burst lands on the point only while both are
  // anchored alike under matching parents.
  if (auto* rect = burst->GetComponent<RectTransform>()) rect->SetAnchoredPosition(point->anchoredPosition());
  if (auto* particles = burst->GetComponent<ParticleSystem>()) particles->Play();
  if (Public_Ctrl* pc = Public_Ctrl::Instance())
    pc->WaitTimeToDo(kBurstTime, ClockState(Clock::Scaled), "", [burst]() {
      if (burst->IsValid()) burst->SetActive(false);
    });
}

// ---------------------------------------------------------------------------------------------------
// flying images

void UiManager::CommonFlyParticle(Sprite* sprite, Color color, int count, Vector3 screenInitPos,
                                  Vector3 screenTargetPos, std::function<void()> firstEvent,
                                  std::function<void(int)> currentEvent) {
  if (count <= 0) return;
  Image* tmpl = GetElement<Image>(kPanel, kPublic, "FlyParticle_Image", "CommonFlyParticle");
  Public_Ctrl* pc = Public_Ctrl::Instance();
  // Without the template or the timer nothing flies and neither callback is called, so callers
  // cannot count on firstEvent to finish their own work.
  if (!tmpl || !pc) return;
  Transform* parent = tmpl->transform()->parent();
  const int screenWidth = Screen::width();
  for (int i = 0; i < count; ++i) {
    GameObject* copy = Public_Ctrl::Create("Particle", "FlyParticle_Image", tmpl->gameObject(), parent,
                                           tmpl->transform()->position(), 0);
    Image* image = copy ? copy->GetComponent<Image>() : nullptr;
    RectTransform* rect = copy ? copy->GetComponent<RectTransform>() : nullptr;
    // An image that could not be made is skipped together with its callbacks; for the first one
    // that includes firstEvent.
    if (!image || !rect) continue;
    copy->SetActive(true);
    image->sprite = sprite;
    image->color = color;
    // The start and target are used directly as anchored positions of the copy, so they must be
    // measured from the anchor of the template.
    rect->SetAnchoredPosition(Vector2(screenInitPos.x, screenInitPos.y));

    const float drawnTime = Random::Range(hud::kFirstFlyTime, hud::kLongestFlyTime);
    const float bend = Random::Range(hud::kLeastBend, hud::kMostBend);
    const int m = Random::Range(-screenWidth, screenWidth);
    // The drawn time is only a proposal: FlyPathFor is told whether this is the first image, and
    // the flight lasts the time it returns. The bend and the sideways pick m vary the curve from
    // image to image.
    const hud::FlyPath path = hud::FlyPathFor(P(screenInitPos), P(screenTargetPos), drawnTime, bend, m, i == 0);
    const hud::Point3 from = P(screenInitPos), to = P(screenTargetPos), handle = path.handle;
    const float t = path.time;
    // The closing callback holds its own copies of both events, since it runs long after this
    // method has returned.
    pc->KeepTimeDoing(t, ClockState(Clock::Scaled), "",
                      [rect, from, handle, to, t](float r) {
                        if (!rect->IsValid()) return;
                        // r is the time left, so 1 - r / t runs from 0 at the start to 1 at the
                        // target.
                        const Vector3 p = V(hud::BezierAt(from, handle, to, 1 - r / t));
                        rect->SetAnchoredPosition(Vector2(p.x, p.y));
                      },
                      [copy, i, firstEvent, currentEvent]() {
                        // The image is hidden before the callbacks run, and for the first image
                        // firstEvent comes before currentEvent(0). The callbacks are called even
                        // if the copy is no longer valid.
                        if (copy->IsValid()) copy->SetActive(false);
                        if (i == 0 && firstEvent) firstEvent();
                        if (currentEvent) currentEvent(i);
                      });
  }
}
