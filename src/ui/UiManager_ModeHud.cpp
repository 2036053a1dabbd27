// UiManager: what the mode instruments share on the "Game" panel (the fade of their show/hide operations,
// the pooled band copies, the typed part look-ups), and the mode effects: the speed lines, the rainbow and
// the tutorial hands. The instruments themselves: UiManager_ForceHud.cpp, UiManager_WheelHud.cpp,
// UiManager_TossUpHud.cpp, UiManager_RhythmHud.cpp.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameLinks.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

using game_links::Clock;
using game_links::ClockState;

namespace {


// Gives the mode instruments their shared helpers and runs a few simple effects. Part lookups fill
// a slot once and then reuse it, so a typical operation is a chain of lookups followed by a write.
// FadeInstrument moves alpha through a Public_Ctrl run whose step takes r as the time left, and
// can switch the root on or off at the end. PooledCopy hands out an active band for the caller to
// colour and place.
void SetAlpha(Graphic* g, float a) {
  Color c = g->color;
  c.a = a;
  g->color = c;
}

}  // namespace

// ---- shared by the instruments ----

GameObject* UiManager::EntryPart(GameObject*& slot, const char* group, const char* entry, const char* operation) {
  if (!slot) slot = GetEntry(group, entry, operation);
  return slot;
}

GameObject* UiManager::FindPart(GameObject*& slot, GameObject* root, const char* name, const char* operation) {
  // A filled slot is returned without looking at root. A failed lookup leaves the slot empty, so
  // the next call tries again.
  if (!slot && root) slot = GetElement(root, name, operation);
  return slot;
}

void UiManager::FadeInstrument(GameObject* root, bool isSwitch, float time, bool activateFirst, bool endActive,
                               bool zeroSetsAlpha, float ownPeak) {
  if (!root) return;
  if (time <= 0) {
    root->SetActive(isSwitch);
    if (zeroSetsAlpha)
      for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) SetAlpha(g, isSwitch ? 1.f : 0.f);
    return;
  }
  if (activateFirst) root->SetActive(true);
  // Collected after the root is switched on, because inactive graphics are left out; in the other
  // order a hidden root would give none.
  std::vector<Graphic*> graphics = root->GetComponentsInChildren<Graphic>(false);  // the active ones now
  Graphic* own = root->GetComponent<Graphic>();
  float from = isSwitch ? 0.f : 1.f, to = isSwitch ? 1.f : 0.f;
  auto step = [graphics, own, from, to, time, ownPeak](float r) {
    float t = 1 - r / time;
    for (Graphic* g : graphics) {
      if (!g->IsValid()) continue;
      // ownPeak replaces 1 as the full opacity of the root's own graphic: with 0.4, half way
      // through showing, it stands at 0.2 while the others are at 0.5. A negative value means no
      // special peak.
      float peak = (g == own && ownPeak >= 0) ? ownPeak : 1.f;
      SetAlpha(g, Mathf::Lerp(from * peak, to * peak, t));
    }
  };
  VoidEvent end;
  // Without endActive, a finished hide leaves the root active with the faded graphics at alpha 0.
  if (endActive) end = VoidEvent([root, isSwitch] {
      if (root->IsValid()) root->SetActive(isSwitch);
    });
  if (Public_Ctrl* pc = Public_Ctrl::Instance()) {
    pc->KeepTimeDoing(time, ClockState(Clock::Scaled), "", step, end);
  } else {
    step(0);
    end();
  }
}

Image* UiManager::PooledCopy(const char* group, Image* tmpl) {
  if (!tmpl) return nullptr;
  Transform* parent = tmpl->transform()->parent();
  GameObject* copy = Public_Ctrl::Create("Game", group, tmpl->gameObject(), parent, tmpl->transform()->position(), 0);
  if (!copy) return nullptr;
  copy->SetActive(true);
  return copy->GetComponent<Image>();
}

// ---- speed lines, rainbow ----

void UiManager::SetSpeedLine(bool isSwitch, float time) {
  const char* op = "SetSpeedLine";
  Image* img = FindPart(modeEffects_.speedLine, EntryPart(publicPanel_, "Panel", "Public", op), "SpeedLine_Anime", op);
  if (!img) return;
  // The image is switched on even for hiding, which ends at alpha 0 and leaves it active. The
  // change starts from the current colour, so a fade cut short does not jump.
  img->gameObject()->SetActive(true);
  Color c0 = img->color;
  Color target(1, 1, 1, isSwitch ? 1.f : 0.f);
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (time > 0 && pc) {
    pc->KeepTimeDoing(time, ClockState(Clock::Scaled), "SetSpeedLine",
                      [img, c0, target, time](float r) {
                        if (img->IsValid()) img->color = Color::Lerp(target, c0, r / time);
                      },
                      nullptr);
  } else {
    img->color = target;
  }
}

void UiManager::RunRainbow(float progress) {
  const char* op = "RunRainbow";
  RectTransform* rt = FindPart(modeEffects_.rainbow, EntryPart(backUi_, "SceneObject", "BackUi", op), "Rainbow_Image", op);
  if (!rt) return;
  float h = rt->size().y;
  // Progress 1 moves the image down by twice its height: with height 500, 0.5 gives -500 and 1
  // gives -1000.
  rt->SetAnchoredPosition(Vector2(0, -2 * h * Mathf::Clamp01(progress)));
}

// ---- tutorial hands ----

namespace {
void ShowHand(GameObject* hand, bool on) {
  // SetActive is skipped when the hand's own flag already matches, so repeated calls with the same
  // value change nothing.
  if (hand && hand->activeSelf() != on) hand->SetActive(on);
}
}  // namespace

void UiManager::ShowHideGameGuideHoldHand(bool isSwitch) {
  const char* op = "ShowHideGameGuideHoldHand";
  ShowHand(FindPart(modeEffects_.holdHand, GamePanel(op), "HoldHand_Case", op), isSwitch);
}

void UiManager::ShowHideGameGuideUpHand(bool isSwitch) {
  const char* op = "ShowHideGameGuideUpHand";
  ShowHand(FindPart(modeEffects_.upHand, GamePanel(op), "UpHand_Case", op), isSwitch);
}

void UiManager::ShowHideGameGuideClickHand(bool isSwitch) {
  const char* op = "ShowHideGameGuideClickHand";
  ShowHand(FindPart(modeEffects_.clickHand, GamePanel(op), "ClickHand_Case", op), isSwitch);
}
