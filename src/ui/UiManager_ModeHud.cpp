// UiManager: the mode instruments on the "Game" panel (the vertical force bar, the half-circle gauge, the
// wheel, the rhythm case, the TossUp markers), the speed lines, the rainbow and the tutorial hands.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/arrow/StagePack.h"
#include "modes/arrow/WheelStage.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

namespace {

constexpr int kClockScaled = 0;
constexpr float kStageGrowTime = 0.32f;  // a bar band always grows over this, whatever time it is given
constexpr float kGaugeSpan = 120;        // degrees the gauge covers
constexpr float kGaugeHalfFill = 0.666f; // fill of the half-circle band image that covers the whole gauge

// Reused argument list of the handler cache, so the per-frame operations box their arguments without
// allocating. Handlers read their arguments first thing.
std::vector<AnyObject>& Args(std::initializer_list<AnyObject> values) {
  static std::vector<AnyObject> args;
  args.assign(values);
  return args;
}

template <class T> T Arg(const std::vector<AnyObject>& a, size_t i) { return *static_cast<const T*>(a[i]); }

float Eased(UiManager* ui, float fraction) {
  AnimationCurve* c = ui->curveGroup.Get("FastToSlow");
  return c ? c->Evaluate(fraction) : fraction;
}

// The graphics below `root` that are active now (itself included).
std::vector<Graphic*> ActiveGraphics(GameObject* root) { return root->GetComponentsInChildren<Graphic>(false); }

void SetAlpha(Graphic* g, float a) {
  Color c = g->color;
  c.a = a;
  g->color = c;
}

// The shared fade of the show/hide operations. `activateFirst`: activate before fading; `endActive`: set
// the active flag to isSwitch at the end of the fade; `ownPeak` (>= 0): the root's own graphic fades to
// that opacity instead of 1.
void FadeCase(GameObject* root, bool isSwitch, float time, bool activateFirst, bool endActive, bool zeroSetsAlpha,
              float ownPeak = -1) {
  if (time <= 0) {
    root->SetActive(isSwitch);
    if (zeroSetsAlpha)
      for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) SetAlpha(g, isSwitch ? 1.f : 0.f);
    return;
  }
  if (activateFirst) root->SetActive(true);
  std::vector<Graphic*> graphics = ActiveGraphics(root);
  Graphic* own = root->GetComponent<Graphic>();
  float from = isSwitch ? 0.f : 1.f, to = isSwitch ? 1.f : 0.f;
  auto step = [graphics, own, from, to, time, ownPeak](float r) {
    float t = 1 - r / time;
    for (Graphic* g : graphics) {
      if (!g->IsValid()) continue;
      float peak = (g == own && ownPeak >= 0) ? ownPeak : 1.f;
      SetAlpha(g, Mathf::Lerp(from * peak, to * peak, t));
    }
  };
  VoidEvent end;
  if (endActive) end = VoidEvent([root, isSwitch] {
      if (root->IsValid()) root->SetActive(isSwitch);
    });
  if (Public_Ctrl* pc = Public_Ctrl::Instance()) {
    pc->KeepTimeDoing(time, kClockScaled, "", step, end);
  } else {
    step(0);
    end();
  }
}

}  // namespace

// ---- show and hide ----

#define HOIST_SHOW_HIDE(Op, Entry, ActivateFirst, EndActive, ZeroSetsAlpha, OwnPeak)                         \
  void UiManager::Op(bool isSwitch, float time) {                                                          \
    static const std::string key = #Op;                                                                    \
    RunHandler(                                                                                            \
        key,                                                                                               \
        [this]() -> ObjectsEvent {                                                                         \
          GameObject* e = GetElement("Panel", "Game", Entry, #Op);                                          \
          if (!e) return {};                                                                               \
          return ObjectsEvent([e](const std::vector<AnyObject>& a) -> AnyObject {                          \
            FadeCase(e, Arg<bool>(a, 0), Arg<float>(a, 1), ActivateFirst, EndActive, ZeroSetsAlpha, OwnPeak); \
            return e;                                                                                      \
          });                                                                                              \
        },                                                                                                 \
        Args({&isSwitch, &time}));                                                                         \
  }

HOIST_SHOW_HIDE(ShowHideForceProgress_0, "Force_Progress_Strip_Case", true, true, false, -1)
HOIST_SHOW_HIDE(ShowHideForceProgress_1, "Force_Progress_HelfCircle_Case", true, true, false, -1)
HOIST_SHOW_HIDE(ShowHideTossUp_Case, "TossUp_Scale_Case", true, true, false, -1)
HOIST_SHOW_HIDE(ShowHideWheelSurfCase, "WheelSurf_Case", false, false, true, -1)
HOIST_SHOW_HIDE(ShowHideRythm_Case_0, "Rythm_Case_0", true, false, true, 0.16f)
#undef HOIST_SHOW_HIDE

// ---- the vertical force bar (family 0) ----

namespace {
struct StripParts {
  RectTransform* strip = nullptr;
  Image* progressImage = nullptr;
  RectTransform* arrow = nullptr;
  Text* forceText = nullptr;
  Text* maxForceText = nullptr;
  Image* stageTemplate = nullptr;
};
}  // namespace

void UiManager::SetForceProgress_0(float progress) {
  static const std::string key = "SetForceProgress_0";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        Image* img = GetElement<Image>("Panel", "Game", "Progress_Image", "SetForceProgress_0");
        if (!img) return {};
        return ObjectsEvent([img](const std::vector<AnyObject>& a) -> AnyObject {
          img->fillAmount = Arg<float>(a, 0);
          return img;
        });
      },
      Args({&progress}));
}

void UiManager::SetForceArrow_0(float progress) {
  static const std::string key = "SetForceArrow_0";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* strip = GetElement("Panel", "Game", "Force_Progress_Strip_Case", "SetForceArrow_0");
        RectTransform* stripRect = GetElementComponent<RectTransform>(strip, "Force_Progress_Strip_Case", "SetForceArrow_0");
        GameObject* arrowObj = strip ? GetElement(strip, "Arrow_Image", "SetForceArrow_0") : nullptr;
        RectTransform* arrow = GetElementComponent<RectTransform>(arrowObj, "Arrow_Image", "SetForceArrow_0");
        if (!stripRect || !arrow) return {};
        return ObjectsEvent([stripRect, arrow](const std::vector<AnyObject>& a) -> AnyObject {
          float h = stripRect->size().y;
          arrow->SetAnchoredPosition(Vector2(0, h * Arg<float>(a, 0)));
          return arrow;
        });
      },
      Args({&progress}));
}

Text* UiManager::SetForceText_0(const std::string& content) {
  static const std::string key = "SetForceText_0";
  return static_cast<Text*>(RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* strip = GetElement("Panel", "Game", "Force_Progress_Strip_Case", "SetForceText_0");
        GameObject* o = strip ? GetElement(strip, "Force_Text", "SetForceText_0") : nullptr;
        Text* text = GetElementComponent<Text>(o, "Force_Text", "SetForceText_0");
        if (!text) return {};
        return ObjectsEvent([text](const std::vector<AnyObject>& a) -> AnyObject {
          text->text = Arg<std::string>(a, 0);
          return text;
        });
      },
      Args({const_cast<std::string*>(&content)})));
}

void UiManager::SeMaxtForceText_0(const std::string& content) {
  static const std::string key = "SeMaxtForceText_0";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* strip = GetElement("Panel", "Game", "Force_Progress_Strip_Case", "SeMaxtForceText_0");
        GameObject* o = strip ? GetElement(strip, "MaxForce_Text", "SeMaxtForceText_0") : nullptr;
        Text* text = GetElementComponent<Text>(o, "MaxForce_Text", "SeMaxtForceText_0");
        if (!text) return {};
        return ObjectsEvent([text](const std::vector<AnyObject>& a) -> AnyObject {
          text->text = Arg<std::string>(a, 0);
          return text;
        });
      },
      Args({const_cast<std::string*>(&content)}));
}

namespace {
// A pooled copy of a band template, created beside it.
Image* PooledCopy(const char* group, Image* tmpl) {
  if (!tmpl) return nullptr;
  Transform* parent = tmpl->transform()->parent();
  GameObject* copy = Public_Ctrl::Create("Game", group, tmpl->gameObject(), parent, tmpl->transform()->position(), 0);
  if (!copy) return nullptr;
  copy->SetActive(true);
  return copy->GetComponent<Image>();
}
}  // namespace

Image* UiManager::CreateStage_0() {
  GameObject* strip = GetElement("Panel", "Game", "Force_Progress_Strip_Case", "CreateStage_0");
  GameObject* o = strip ? GetElement(strip, "Stage_Image", "CreateStage_0") : nullptr;
  return PooledCopy("Stage_0", GetElementComponent<Image>(o, "Stage_Image", "CreateStage_0"));
}

void UiManager::SetStage_0(const StagePack& stagePack, float time) {
  RectTransform* strip = GetElement<RectTransform>("Panel", "Game", "Force_Progress_Strip_Case", "SetStage_0");
  Image* band = CreateStage_0();
  if (!strip || !band) return;
  band->color = stagePack.color;
  RectTransform* rt = band->GetComponent<RectTransform>();
  if (!rt) return;
  float h = strip->size().y;
  float init = stagePack.initValue, len = stagePack.lengh();
  if (time <= 0) {
    rt->SetAnchoredPosition(Vector2(0, h * init));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h * len);
    return;
  }
  auto step = [this, rt, h, init, len](float r) {
    if (!rt->IsValid()) return;
    float s = Mathf::Clamp01(Eased(this, 1 - r / kStageGrowTime));
    rt->SetAnchoredPosition(Vector2(0, h * init * s));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h * len * s);
  };
  if (Public_Ctrl* pc = Public_Ctrl::Instance())
    pc->KeepTimeDoing(time, kClockScaled, "", step, nullptr);
  else
    step(0);
}

void UiManager::CreateStages_0(float time, const std::vector<StagePack>& stagePacks) {
  for (const auto& s : stagePacks) SetStage_0(s, time);
}

// ---- the half-circle gauge (family 1) ----

void UiManager::SetForceArrow_1(float progress) {
  static const std::string key = "SetForceArrow_1";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* gauge = GetElement("Panel", "Game", "Force_Progress_HelfCircle_Case", "SetForceArrow_1");
        GameObject* arrow = gauge ? GetElement(gauge, "Arrow_Case", "SetForceArrow_1") : nullptr;
        if (!arrow) return {};
        return ObjectsEvent([arrow](const std::vector<AnyObject>& a) -> AnyObject {
          arrow->transform()->SetEulerAngles(Vector3(0, 0, Mathf::Lerp(60, -60, Arg<float>(a, 0))));
          return arrow;
        });
      },
      Args({&progress}));
}

Text* UiManager::SetForceText_1(const std::string& content) {
  static const std::string key = "SetForceText_1";
  return static_cast<Text*>(RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* gauge = GetElement("Panel", "Game", "Force_Progress_HelfCircle_Case", "SetForceText_1");
        GameObject* score = gauge ? GetElement(gauge, "Score_Case", "SetForceText_1") : nullptr;
        GameObject* o = score ? GetElement(score, "Score_Text", "SetForceText_1") : nullptr;
        Text* text = GetElementComponent<Text>(o, "Score_Text", "SetForceText_1");
        if (!text) return {};
        return ObjectsEvent([text](const std::vector<AnyObject>& a) -> AnyObject {
          text->text = Arg<std::string>(a, 0);
          return text;
        });
      },
      Args({const_cast<std::string*>(&content)})));
}

void UiManager::SeMaxtForceText_1(const std::string& content) {
  static const std::string key = "SeMaxtForceText_1";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* gauge = GetElement("Panel", "Game", "Force_Progress_HelfCircle_Case", "SeMaxtForceText_1");
        GameObject* box = gauge ? GetElement(gauge, "MaxValue_Case", "SeMaxtForceText_1") : nullptr;
        GameObject* o = box ? GetElement(box, "Text", "SeMaxtForceText_1") : nullptr;
        Text* text = GetElementComponent<Text>(o, "Text", "SeMaxtForceText_1");
        if (!text) return {};
        return ObjectsEvent([text](const std::vector<AnyObject>& a) -> AnyObject {
          text->text = Arg<std::string>(a, 0);
          return text;
        });
      },
      Args({const_cast<std::string*>(&content)}));
}

Image* UiManager::CreateStage_1() {
  GameObject* gauge = GetElement("Panel", "Game", "Force_Progress_HelfCircle_Case", "CreateStage_1");
  GameObject* o = gauge ? GetElement(gauge, "Stage_Image", "CreateStage_1") : nullptr;
  return PooledCopy("Stage_1", GetElementComponent<Image>(o, "Stage_Image", "CreateStage_1"));
}

void UiManager::SetStage_1(const StagePack& stagePack, float time) {
  Image* band = CreateStage_1();
  if (!band) return;
  if (RectTransform* rt = band->GetComponent<RectTransform>()) rt->SetAnchoredPosition(Vector2(0, 0));
  band->color = stagePack.color;
  float init = stagePack.initValue, len = stagePack.lengh();
  Transform* t = band->transform();
  if (time <= 0) {
    t->SetLocalEulerAngles(Vector3(0, 0, Mathf::Lerp(0, -kGaugeSpan, init)));
    band->fillAmount = Mathf::Lerp(0, kGaugeHalfFill, len);
    return;
  }
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pc) {
    t->SetLocalEulerAngles(Vector3(0, 0, init * -kGaugeSpan));
    band->fillAmount = len * kGaugeHalfFill;
    return;
  }
  // Named after the band image, so a recycled image restarts its own run; a band hidden mid-growth (its
  // pool group was hidden for the next round) stops its run at the next step.
  std::string name = std::to_string(band->gameObject()->GetInstanceID()) + "runStage";
  pc->KeepTimeDoing(
      time, kClockScaled, name,
      [this, band, t, init, len, time, name](float r) {
        if (!band->IsValid() || !band->gameObject()->activeSelf()) {
          if (Public_Ctrl* p = Public_Ctrl::Instance()) p->StopIE(name);
          return;
        }
        float p = Eased(this, 1 - r / time);
        t->SetLocalEulerAngles(Vector3(0, 0, Mathf::Lerp(0, init * -kGaugeSpan, p)));
        band->fillAmount = Mathf::Lerp(0, len * kGaugeHalfFill, p);
      },
      nullptr);
}

void UiManager::CreateStages_1(float time, const std::vector<StagePack>& stagePacks) {
  for (const auto& s : stagePacks) SetStage_1(s, time);
}

// ---- the wheel ----

void UiManager::SetWheelSurfStage(float /*time*/, const std::vector<WheelStage>& wheelStageDatas) {
  static const std::string key = "SetWheelSurfStage";
  std::vector<WheelStage>& stages = const_cast<std::vector<WheelStage>&>(wheelStageDatas);
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* wheel = GetElement("Panel", "Game", "WheelSurf_Image", "SetWheelSurfStage");
        GameObject* o = wheel ? GetElement(wheel, "Stage_Image", "SetWheelSurfStage") : nullptr;
        Image* tmpl = GetElementComponent<Image>(o, "Stage_Image", "SetWheelSurfStage");
        if (!tmpl) return {};
        wheel->transform()->SetEulerAngles(Vector3(0, 0, 0));
        return ObjectsEvent([this, tmpl](const std::vector<AnyObject>& a) -> AnyObject {
          const auto& list = Arg<std::vector<WheelStage>>(a, 0);
          for (const WheelStage& s : list) {
            Image* wedge = PooledCopy("WheelStage", tmpl);
            if (!wedge) continue;
            if (RectTransform* rt = wedge->GetComponent<RectTransform>()) rt->SetAnchoredPosition(Vector2(0, 0));
            wedge->color = s.color;
            wedge->transform()->SetEulerAngles(Vector3(0, 0, -360 * s.initRate));
            float span = std::fabs(s.targetRate - s.initRate);
            wedge->fillAmount = span;
            GameObject* rewardObj = GetElement(wedge->gameObject(), "Reward_Image", "SetWheelSurfStage");
            Image* reward = GetElementComponent<Image>(rewardObj, "Reward_Image", "SetWheelSurfStage");
            if (!reward) continue;
            reward->sprite = s.sprite;
            RectTransform* wedgeRect = wedge->GetComponent<RectTransform>();
            float w = wedgeRect ? wedgeRect->size().x : 0;
            float angle = -180 * span * Mathf::Deg2Rad;  // "up" turned by this (counter-clockwise positive)
            Vector3 local(-std::sin(angle) * 0.4f * w, std::cos(angle) * 0.4f * w, 0);
            if (RectTransform* rr = reward->GetComponent<RectTransform>()) {
              // The icon's anchored position in the wedge's own frame (its anchors at the wedge's pivot).
              rr->SetAnchoredPosition(Vector2(local.x, local.y));
            } else {
              reward->transform()->SetLocalPosition(local);
            }
          }
          return nullptr;
        });
      },
      Args({&stages}));
}

void UiManager::SetWheelSurfProgress(float progress) {
  static const std::string key = "SetWheelSurfProgress";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* o = GetElement("Panel", "Game", "WheelSurf_Main_Case", "SetWheelSurfProgress");
        if (!o) return {};
        return ObjectsEvent([o](const std::vector<AnyObject>& a) -> AnyObject {
          o->transform()->SetEulerAngles(Vector3(0, 0, Arg<float>(a, 0) * 360));
          return o;
        });
      },
      Args({&progress}));
}

// ---- TossUp ----

void UiManager::ShowHideTossUpEnergy_Case(bool isSwitch) {
  if (GameObject* o = GetElement("Panel", "Game", "TossUpEnergy_Case", "ShowHideTossUpEnergy_Case"))
    o->SetActive(isSwitch);
}

void UiManager::SetTossUpEnergy_Text(const std::string& content) {
  if (Text* t = GetElement<Text>("Panel", "Game", "TossUpEnergy_Text", "SetTossUpEnergy_Text")) t->text = content;
}

namespace {
const char* const kMarkerNames[] = {"LastRecord_Image", "BestRecord_Image", "CurrentRecord_Case"};
}

#define HOIST_TOSS_MARKER(Op, Key, Index)                                                                   \
  void UiManager::Op(float PosY, const std::string& content) {                                             \
    static const std::string key = Key;                                                                    \
    float y = PosY * canvasRate().y;                                                                       \
    RunHandler(                                                                                            \
        key,                                                                                               \
        [this]() -> ObjectsEvent {                                                                         \
          GameObject* scale = GetElement("Panel", "Game", "TossUp_Scale_Case", #Op);                        \
          GameObject* m = scale ? GetElement(scale, kMarkerNames[Index], #Op) : nullptr;                    \
          RectTransform* rt = GetElementComponent<RectTransform>(m, kMarkerNames[Index], #Op);              \
          GameObject* to = m ? GetElement(m, "Text", #Op) : nullptr;                                        \
          Text* text = GetElementComponent<Text>(to, "Text", #Op);                                          \
          if (!rt || !text) return {};                                                                     \
          return ObjectsEvent([rt, text](const std::vector<AnyObject>& a) -> AnyObject {                   \
            rt->SetAnchoredPosition(Vector2(0, Arg<float>(a, 0)));                                         \
            text->text = Arg<std::string>(a, 1);                                                           \
            return rt;                                                                                     \
          });                                                                                              \
        },                                                                                                 \
        Args({&y, const_cast<std::string*>(&content)}));                                                   \
  }

HOIST_TOSS_MARKER(SetTossUpLastRecord, "SetTossUpLastRecord", 0)
HOIST_TOSS_MARKER(SetTossUpBestRecord, "SetTossUpBestRecord_Image", 1)
HOIST_TOSS_MARKER(SetTossUpCurrentRecord, "SetTossUpCurrentRecord", 2)
#undef HOIST_TOSS_MARKER

#define HOIST_TOSS_MARKER_POS(Op, Index)                                                                    \
  Vector3 UiManager::Op() {                                                                                \
    static const std::string key = #Op;                                                                    \
    void* r = RunHandler(                                                                                  \
        key,                                                                                               \
        [this]() -> ObjectsEvent {                                                                         \
          GameObject* scale = GetElement("Panel", "Game", "TossUp_Scale_Case", #Op);                        \
          GameObject* m = scale ? GetElement(scale, kMarkerNames[Index], #Op) : nullptr;                    \
          RectTransform* rt = GetElementComponent<RectTransform>(m, kMarkerNames[Index], #Op);              \
          if (!rt) return {};                                                                              \
          return ObjectsEvent([rt](const std::vector<AnyObject>&) -> AnyObject { return rt; });            \
        },                                                                                                 \
        Args({}));                                                                                         \
    if (!r) return Vector3(0, 0, 0);                                                                       \
    Vector2 p = static_cast<RectTransform*>(r)->anchoredPosition();                                        \
    return Vector3(p.x, p.y, 0);                                                                           \
  }

HOIST_TOSS_MARKER_POS(GetTossUpLastRecordPos, 0)
HOIST_TOSS_MARKER_POS(GetTossUpBestRecordPos, 1)
#undef HOIST_TOSS_MARKER_POS

// ---- speed lines, rainbow ----

void UiManager::SetSpeedLine(bool isSwitch, float time) {
  static const std::string key = "SetSpeedLine";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        Image* img = GetElement<Image>("Panel", "Public", "SpeedLine_Anime", "SetSpeedLine");
        if (!img) return {};
        return ObjectsEvent([img](const std::vector<AnyObject>& a) -> AnyObject {
          bool on = Arg<bool>(a, 0);
          float time = Arg<float>(a, 1);
          img->gameObject()->SetActive(true);
          Color c0 = img->color;
          Color target(1, 1, 1, on ? 1.f : 0.f);
          Public_Ctrl* pc = Public_Ctrl::Instance();
          if (time > 0 && pc) {
            pc->KeepTimeDoing(time, kClockScaled, "SetSpeedLine",
                              [img, c0, target, time](float r) {
                                if (img->IsValid()) img->color = Color::Lerp(target, c0, r / time);
                              },
                              nullptr);
          } else {
            img->color = target;
          }
          return img;
        });
      },
      Args({&isSwitch, &time}));
}

void UiManager::RunRainbow(float progress) {
  static const std::string key = "RunRainbow";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        RectTransform* rt = GetElement<RectTransform>("SceneObject", "BackUi", "Rainbow_Image", "RunRainbow");
        if (!rt) return {};
        return ObjectsEvent([rt](const std::vector<AnyObject>& a) -> AnyObject {
          float h = rt->size().y;
          rt->SetAnchoredPosition(Vector2(0, -2 * h * Mathf::Clamp01(Arg<float>(a, 0))));
          return rt;
        });
      },
      Args({&progress}));
}

// ---- tutorial hands ----

#define HOIST_GUIDE_HAND(Op, Entry)                                                                         \
  void UiManager::Op(bool isSwitch) {                                                                      \
    static const std::string key = #Op;                                                                    \
    RunHandler(                                                                                            \
        key,                                                                                               \
        [this]() -> ObjectsEvent {                                                                         \
          GameObject* o = GetElement("Panel", "Game", Entry, #Op);                                          \
          if (!o) return {};                                                                               \
          return ObjectsEvent([o](const std::vector<AnyObject>& a) -> AnyObject {                          \
            bool on = Arg<bool>(a, 0);                                                                     \
            if (o->activeSelf() != on) o->SetActive(on);                                                   \
            return o;                                                                                      \
          });                                                                                              \
        },                                                                                                 \
        Args({&isSwitch}));                                                                                \
  }

HOIST_GUIDE_HAND(ShowHideGameGuideHoldHand, "HoldHand_Case")
HOIST_GUIDE_HAND(ShowHideGameGuideUpHand, "UpHand_Case")
HOIST_GUIDE_HAND(ShowHideGameGuideClickHand, "ClickHand_Case")
#undef HOIST_GUIDE_HAND
