// UiManager: creation, first frame, panels, the popup queue, the two black covers, the option switches,
// button sounds, and the shared look-up helpers every screen operation uses.
#include "ui/UiManager.h"
#include "engine/render/Sprite.h"
#include "localization/LanguageType.h"

#include <algorithm>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

// Drives the canvas's general screen operations: scaling and edge rows at creation, panels, a
// popup queue with its dimmer, two black covers, option switches and button sounds. popupNameList
// is the shared popup state: its entry 0 is the one ShowPopup displays, and opening, inserting and
// closing edit the list before calling it. Fades and the popup jump run through
// Public_Ctrl::KeepTimeDoing, and most jump straight to their end value when no Public_Ctrl
// exists. Awake publishes the static instance that the bound button calls at the end go through.
// Look-ups that fail mostly go through ReportMissing, which logs each element and operation pair
// once.
HOIST_REGISTER_COMPONENT(UiManager)

UiManager* UiManager::instance = nullptr;

namespace {

constexpr float kTallScreenShift = 80;       // canvas units the top and bottom rows move in on tall screens
// Awake divides the screen width by this, so a 540 pixel wide screen gets a scale factor of 0.5.
constexpr float kCanvasReferenceWidth = 1080;
constexpr float kDimmerAlpha = 0.64f;        // popup dimmer at full strength
constexpr float kDimmerTime = 0.32f;         // unscaled seconds of the dimmer fade
constexpr float kJumpTime = 0.16f;           // unscaled seconds of each half of the popup jump
// Scale at the top of the jump: the first half grows from 0 to this, the second shrinks from this
// to 1.
constexpr float kJumpPeak = 1.2f;

Color Black(float alpha) { return Color(0, 0, 0, alpha); }

// The timed fades pass the end colour as `a` and the start colour as `b`, because their `t` is the
// time left divided by the duration and so runs from 1 down to 0. Clamping keeps a late or early
// tick from overshooting either colour.
Color LerpColor(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// properties

float UiManager::screenRate() const {
  // Yields 0 rather than dividing by zero while the screen has no height.
  const int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 0.0f;
}

// Only a found scaler is kept; while there is none, every call searches again and may return null,
// so callers must check.
CanvasScaler* UiManager::canvasScaler() {
  if (!_canvasScaler) _canvasScaler = GetComponent<CanvasScaler>();
  return _canvasScaler;
}

// When the fallback is used, a 540 pixel wide screen at scale 0.5 gives 540 / 0.5 = 1080 canvas
// units. A missing scaler or a scale that is not positive counts as 1, which avoids dividing by
// zero.
Vector2 UiManager::canvasSize() {
  if (!canvasTransform) canvasTransform = GetComponent<RectTransform>();
  if (!canvasTransform) {
    // Without a rectangle of its own the canvas is the screen at the current scale.
    const float scale = canvasScaler() && canvasScaler()->scaleFactor > 0 ? canvasScaler()->scaleFactor : 1.0f;
    return Vector2(static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale);
  }
  return canvasTransform->size();
}

// Multiplying a pixel position by this gives canvas units: a 1080 unit canvas on a 540 pixel
// screen gives x = 2, so pixel 100 becomes 200. An axis with no pixels gives 0.
Vector2 UiManager::canvasRate() {
  const Vector2 size = canvasSize();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return Vector2(w > 0 ? size.x / w : 0.0f, h > 0 ? size.y / h : 0.0f);
}

// ---------------------------------------------------------------------------------------------------
// lifecycle

void UiManager::Awake() {
  instance = this;
  ShiftEdgeRows(Public_Ctrl::screenModel());
  if (CanvasScaler* scaler = canvasScaler())
    scaler->SetScaleFactor(static_cast<float>(Screen::width()) / kCanvasReferenceWidth);
  else
    ReportMissing("CanvasScaler", "Awake");
  if (Engine::HasCurrent()) {
    Engine* engine = Engine::Current();
    // Records the version these insets belong to, so that a later change can be told apart from
    // the one applied here.
    safeAreaVersion_ = engine->safeAreaVersion();
    SetSafeArea(static_cast<float>(engine->safeArea().x), static_cast<float>(engine->safeArea().y));
  }
}

// The shift is added to the current position, so every call with Long moves the rows again: a top
// row at y = -100 goes to -180, and a second call would take it to -260. Awake calls it once. Null
// entries in the lists are skipped.
void UiManager::ShiftEdgeRows(ScreenModel model) {
  if (model == ScreenModel::Long) {
    for (RectTransform* r : topUis) {
      if (!r) continue;
      const Vector2 p = r->anchoredPosition();
      r->SetAnchoredPosition(Vector2(p.x, p.y - kTallScreenShift));
    }
    for (RectTransform* r : downUis) {
      if (!r) continue;
      const Vector2 p = r->anchoredPosition();
      r->SetAnchoredPosition(Vector2(p.x, p.y + kTallScreenShift));
    }
  }
}

void UiManager::Start() {
  LayOutScreen();
  LayOutGuides();
  ListenDimmerTap();
  SetForceProgress_0(0);
  SetForceArrow_0(0);
  // Without a player record the two switches keep the look the canvas was authored with.
  if (PlayerStorageData_Ctrl::instance) {
    const PlayerStorageData& data = PlayerStorageData_Ctrl::instance->playerData;
    SetOptionVoice(data.haveVoice);
    SetOptionShake(data.haveShake);
  }
  LabelForceNumbers();
  // A language chosen in the settings wins over the device's.
  if (StoredLanguage() != LanguageType::Auto) ApplyLanguage(StoredLanguage());
  else RefreshLanguageOption();
}

void UiManager::OnDestroy() {
  // A newer UiManager may already have replaced the pointer in its own Awake; clearing it
  // unconditionally would cut that one off.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// panels

void UiManager::ShowPanel(const std::vector<std::string>& names) {
  Debug::Log(names.empty() ? std::string() : names.front());
  ObjectGroup* group = sundries.objectTeam.GetObjectGroup("Panel");
  if (!group) {
    ReportMissing("Panel", "ShowPanel");
    return;
  }
  for (ObjectPack& pack : group->objectPacks) {
    // A negative state takes the pack out of panel switching altogether: it is neither hidden nor
    // shown here.
    if (pack.state < 0 || !pack.gameObject || !pack.gameObject->IsValid()) continue;
    // A named panel is switched off first as well, so one that was already showing goes through
    // inactive and back to active. AppendPanel leaves out this step.
    pack.gameObject->SetActive(false);
    if (Contains(names, pack.name)) pack.gameObject->SetActive(true);
  }
}

void UiManager::AppendPanel(const std::vector<std::string>& names) {
  ObjectGroup* group = sundries.objectTeam.GetObjectGroup("Panel");
  if (!group) {
    ReportMissing("Panel", "AppendPanel");
    return;
  }
  for (ObjectPack& pack : group->objectPacks) {
    if (pack.state < 0 || !pack.gameObject || !pack.gameObject->IsValid()) continue;
    if (Contains(names, pack.name)) pack.gameObject->SetActive(true);
  }
}

// ---------------------------------------------------------------------------------------------------
// popups

void UiManager::OpenPopup(const std::string& name) {
  ObjectPack* pack = sundries.objectTeam.GetObjectPack("Popup", name);
  if (!pack || !pack->gameObject) {
    ReportMissing(name, "OpenPopup");
    return;
  }
  // Names are not checked for duplicates, so a popup opened twice is queued twice and needs two
  // closes.
  popupNameList.push_back(name);
  // Another popup is already in front with the dimmer up; this one waits until ClosePopup brings
  // it to entry 0.
  if (popupNameList.size() > 1) return;
  ShowPopup();
  DimmerIn();
}

void UiManager::InserPopup(const std::string& name) {
  ObjectPack* pack = sundries.objectTeam.GetObjectPack("Popup", name);
  if (!pack || !pack->gameObject) {
    ReportMissing(name, "InserPopup");
    return;
  }
  // The popup in front is hidden but stays in the queue. With "A" showing, inserting "B" gives B,
  // A; closing B then shows A again, with its jump.
  if (!popupNameList.empty())
    if (GameObject* front = sundries.objectTeam.Get("Popup", popupNameList.front())) front->SetActive(false);
  popupNameList.insert(popupNameList.begin(), name);
  ShowPopup();
  // With more than one entry the dimmer was already raised by an earlier popup, so fading it in
  // again would restart it from clear.
  if (popupNameList.size() == 1) DimmerIn();
}

void UiManager::ShowPopup() {
  if (popupNameList.empty()) return;
  GameObject* popup = sundries.objectTeam.Get("Popup", popupNameList.front());
  if (!popup) {
    ReportMissing(popupNameList.front(), "ShowPopup");
    return;
  }
  popup->SetActive(true);
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pc) {
    popup->transform()->SetLocalScale(Vector3(1, 1, 1));
    return;
  }
  Transform* t = popup->transform();
  // The callback's `r` is the time left, from 0.16 down to 0. At r = 0.16 the scale is 0, at 0.08
  // it is 0.6 and at 0 it reaches 1.2. The second half is started from the completion callback so
  // that the two halves run one after the other.
  pc->KeepTimeDoing(kJumpTime, ClockState(Clock::Unscaled), "JumpPopup",
                    [t](float r) {
                      const float s = kJumpPeak + (0 - kJumpPeak) * Mathf::Clamp01(r / kJumpTime);
                      t->SetLocalScale(Vector3(s, s, s));
                    },
                    [t, pc]() {
                      pc->KeepTimeDoing(kJumpTime, ClockState(Clock::Unscaled), "JumpPopup", [t](float r) {
                        // Shrinks from 1.2 to 1: with 0.08 seconds left the scale is 1.1.
                        const float s = 1 + (kJumpPeak - 1) * Mathf::Clamp01(r / kJumpTime);
                        t->SetLocalScale(Vector3(s, s, s));
                      }, nullptr);
                    });
}

void UiManager::ClosePopup() {
  if (!popupNameList.empty()) {
    if (GameObject* front = sundries.objectTeam.Get("Popup", popupNameList.front())) front->SetActive(false);
    popupNameList.erase(popupNameList.begin());
  }
  // While popups remain, the dimmer is left as it is and only the next popup jumps in; it fades
  // out only once the queue is empty.
  if (!popupNameList.empty()) {
    ShowPopup();
    return;
  }
  DimmerOut();
}

// Because the queue keeps its entries, a later ClosePopup still removes entry 0 and shows the one
// after it.
void UiManager::HideAllPopupWindows() {
  if (ObjectGroup* group = sundries.objectTeam.GetObjectGroup("Popup")) group->HideAll();
  else ReportMissing("Popup", "HideAllPopupWindows");
}

void UiManager::DimmerIn() {
  Image* dimmer = sundries.objectTeam.Get<Image>("Popup", "Black_Image");
  if (!dimmer) {
    ReportMissing("Black_Image", "OpenPopup");
    return;
  }
  dimmer->gameObject()->SetActive(true);
  // Set before the fade starts, so the dimmer catches taps from the first frame rather than once
  // it is dark.
  dimmer->raycastTarget = true;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pc) {
    dimmer->color = Black(kDimmerAlpha);
    return;
  }
  // Unscaled time lets the fade run even while the game's time scale is 0. `r` counts down, so the
  // opacity climbs from 0 to 0.64.
  pc->KeepTimeDoing(kDimmerTime, ClockState(Clock::Unscaled), "Black",
                    [dimmer](float r) { dimmer->color = LerpColor(Black(kDimmerAlpha), Black(0), r / kDimmerTime); },
                    nullptr);
}

void UiManager::DimmerOut() {
  Image* dimmer = sundries.objectTeam.Get<Image>("Popup", "Black_Image");
  if (!dimmer) {
    ReportMissing("Black_Image", "ClosePopup");
    return;
  }
  // Taps pass through as soon as the fade out begins. The object itself stays active at opacity 0,
  // and DimmerIn turns the flag on again.
  dimmer->raycastTarget = false;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pc) {
    dimmer->color = Black(0);
    return;
  }
  pc->KeepTimeDoing(kDimmerTime, ClockState(Clock::Unscaled), "Black",
                    [dimmer](float r) { dimmer->color = LerpColor(Black(0), Black(kDimmerAlpha), r / kDimmerTime); },
                    nullptr);
}

// ---------------------------------------------------------------------------------------------------
// covers

void UiManager::SetBackBlack(float time, float rate) {
  Image* cover = backBlack_Image;
  if (!cover || !cover->IsValid()) {
    ReportMissing("backBlack_Image", "SetBackBlack");
    return;
  }
  // The fade starts from whatever colour the cover has now, so a call made during another fade
  // continues from there without a jump.
  const Color c0 = cover->color;
  cover->gameObject()->SetActive(true);
  if (rate > 0) cover->raycastTarget = true;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  // Used for both the timed and the immediate path. A fully clear cover is deactivated, which also
  // stops it catching taps, so the flag set above needs no reset.
  auto finish = [cover, rate]() {
    cover->color = Black(rate);
    if (rate <= 0) cover->gameObject()->SetActive(false);
  };
  if (time > 0 && pc) {
    // Covers run on scaled time, unlike the popups, so they slow down or stand still with the
    // game. Going from opacity 0.64 to 0 over 1 second, the cover is at 0.16 when 0.25 seconds are
    // left.
    pc->KeepTimeDoing(time, ClockState(Clock::Scaled), "SetBackBlack",
                      [cover, c0, rate, time](float r) { cover->color = LerpColor(Black(rate), c0, r / time); },
                      finish);
  } else {
    finish();
  }
}

// Unlike SetBackBlack, this never changes the cover's active flag, and a timed fade switches tap
// blocking only when it ends. With a `time` of 0 only the colour changes and tap blocking stays as
// it was.
void UiManager::SetFrontBlack(float time, float rate) {
  Image* cover = frontBlack_Image;
  if (!cover || !cover->IsValid()) {
    ReportMissing("frontBlack_Image", "SetFrontBlack");
    return;
  }
  const Color c0 = cover->color;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (time > 0 && pc) {
    pc->KeepTimeDoing(time, ClockState(Clock::Scaled), "SetFrontBlack",
                      [cover, c0, rate, time](float r) { cover->color = LerpColor(Black(rate), c0, r / time); },
                      [cover, rate]() {
                        cover->color = Black(rate);
                        cover->raycastTarget = rate > 0;
                      });
  } else {
    cover->color = Black(rate);
    // Without timed actions a timed fade still lands where it would have ended.
    if (time > 0) cover->raycastTarget = rate > 0;
  }
}

// ---------------------------------------------------------------------------------------------------
// options and sounds

void UiManager::SetOptionVoice(bool isSwitch) {
  Image* image = GetElement<Image>("Popup", "Option", "Voice_Button", "SetOptionVoice");
  if (!image) return;
  image->sprite = sundries.spriteTeam.Get("Button", isSwitch ? "Voice_On" : "Voice_Off");
  ShowSwitchBack("Voice_Back", isSwitch);
}

// A switch that is off looks off: its round back goes grey (on: the colour the canvas gave it).
void UiManager::ShowSwitchBack(const char* back, bool isSwitch) {
  // Looked up without ReportMissing: a switch that has no round back simply keeps its button
  // sprite change.
  GameObject* o = sundries.objectTeam.Get("Popup", "Option");
  GameObject* b = o ? o->FindDescendant(back) : nullptr;
  Image* image = b ? b->GetComponent<Image>() : nullptr;
  if (!image) return;
  // try_emplace stores the sprite only on the first call for this back, before anything here has
  // turned it grey. Later calls find the entry and leave it, so the grey sprite never replaces the
  // remembered one.
  auto [it, fresh] = switchBackSprites_.try_emplace(back, image->sprite);
  image->sprite = isSwitch ? it->second : Sprite::Load("sprites/ui/round_button_grey.svg");
}

void UiManager::SetOptionShake(bool isSwitch) {
  Image* image = GetElement<Image>("Popup", "Option", "Shake_Button", "SetOptionShake");
  if (!image) return;
  image->sprite = sundries.spriteTeam.Get("Button", isSwitch ? "Shake_On" : "Shake_Off");
  ShowSwitchBack("Shake_Back", isSwitch);
}

void UiManager::PlayButtonVoice(const std::string& name) {
  PlayerStorageData_Ctrl* storage = PlayerStorageData_Ctrl::instance;
  // No player record counts as sound off.
  if (!storage || !storage->playerData.haveVoice) return;
  AudioClip* clip = sundries.voiceTeam.Get("Button", name);
  if (!clip) return;
  if (GameManager::instance) GameManager::instance->PlayVoice(clip, 0.16f, 1, 1);
}

// ---------------------------------------------------------------------------------------------------
// look-ups

void UiManager::ReportMissing(const std::string& element, const char* operation) {
  std::string key = element + "|" + (operation ? operation : "");
  // insert reports false for a pair already in the set, which keeps operations that run every
  // frame from flooding the log.
  if (!reportedMissing_.insert(key).second) return;
  Debug::LogWarning("UiManager." + std::string(operation ? operation : "?") + ": the canvas has no \"" + element +
                    "\"; nothing is shown");
}

GameObject* UiManager::GetEntry(const std::string& group, const std::string& entry, const char* operation) {
  GameObject* o = sundries.objectTeam.Get(group, entry);
  // An entry whose object is no longer valid is treated like one that was never there.
  if (!o || !o->IsValid()) {
    ReportMissing(group + "/" + entry, operation);
    return nullptr;
  }
  return o;
}

GameObject* UiManager::GetElement(const std::string& group, const std::string& entry, const std::string& name,
                                  const char* operation) {
  GameObject* root = GetEntry(group, entry, operation);
  // When the entry itself is missing, only "group/entry" is logged; the search for `name` is
  // skipped, so one gap does not produce two warnings.
  return root ? GetElement(root, name, operation) : nullptr;
}

GameObject* UiManager::GetElement(GameObject* root, const std::string& name, const char* operation) {
  GameObject* o = root ? root->FindDescendant(name) : nullptr;
  if (!o) ReportMissing(name, operation);
  return o;
}

AnyObject UiManager::RunHandler(const std::string& key, const std::function<ObjectsEvent()>& build,
                                const std::vector<AnyObject>& args) {
  auto it = events.find(key);
  if (it == events.end()) {
    ObjectsEvent handler = build ? build() : ObjectsEvent();
    // An empty handler is not stored, so the next call runs `build` again and can succeed once the
    // elements exist.
    if (handler.empty()) return nullptr;
    it = events.emplace(key, std::move(handler)).first;
  }
  return it->second.Invoke(args);
}

// Every graphic gets the same absolute value, not a factor: one at 0.5 and one at 1 both end at
// `alpha`, and the earlier opacities are not kept.
void UiManager::SetSubtreeAlpha(GameObject* root, float alpha) {
  if (!root) return;
  for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) {
    Color c = g->color;
    c.a = alpha;
    g->color = c;
  }
}

// ---------------------------------------------------------------------------------------------------
// scene-bound calls: the canvas's buttons reach these by name

HOIST_BINDABLE("UiManager.OpenPopup", [](const std::string& arg) {
  if (UiManager::instance) UiManager::instance->OpenPopup(arg);
});
HOIST_BINDABLE("UiManager.InserPopup", [](const std::string& arg) {
  if (UiManager::instance) UiManager::instance->InserPopup(arg);
});
HOIST_BINDABLE("UiManager.ClosePopup", [](const std::string&) {
  if (UiManager::instance) UiManager::instance->ClosePopup();
});
HOIST_BINDABLE("UiManager.HideAllPopupWindows", [](const std::string&) {
  if (UiManager::instance) UiManager::instance->HideAllPopupWindows();
});
HOIST_BINDABLE("UiManager.PlayButtonVoice", [](const std::string& arg) {
  if (UiManager::instance) UiManager::instance->PlayButtonVoice(arg);
});
