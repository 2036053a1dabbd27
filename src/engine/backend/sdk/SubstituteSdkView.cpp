/*
 * Builds the whole overlay once, hidden, and from then on mirrors the SDK's state by polling it.
 * LateUpdate reads the current screen, banner flag and toast text and switches the matching
 * objects on or off. Control flows back at one point, the close button, which calls PressClose;
 * the view changes no SDK state otherwise. The video and the interstitial share one cover, title
 * and countdown label.
 */
#include "engine/backend/sdk/SubstituteSdkView.h"

#include <cmath>
#include <string>

#include "engine/backend/sdk/SubstituteSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

HOIST_REGISTER_COMPONENT(SubstituteSdkView)

namespace {

// Null when no bridge is current or when it is of another type; the view then hides everything. It
// is looked up on each use, so the view never holds a pointer to an SDK that has gone.
SubstituteSdk* Sdk() { return dynamic_cast<SubstituteSdk*>(NativeBridge::Current()); }

// With `catches` false the image is no raycast target, so the decorative frame and the toast don't
// take taps.
Image* Fill(GameObject* go, Color color, bool catches = true) {
  Image* img = go->AddComponent<Image>();
  img->color = color;
  img->raycastTarget = catches;
  return img;
}

Text* Label(GameObject* go, const std::string& text, int size, Color color) {
  Text* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

}  // namespace

void SubstituteSdkView::Awake() {
  GameObject* root = CreateUiElement("SdkCanvas", transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  // Sizes below are in units of a canvas 1080 wide: a 540 pixel screen gives a factor of 0.5, and
  // the 140 unit close button comes out 70 pixels wide.
  root->AddComponent<CanvasScaler>()->SetScaleFactor(static_cast<float>(Screen::width()) / 1080.f);
  Transform* r = root->transform();

  // The advert screen: a dark cover that swallows every tap, a title, the countdown and a close button.
  screen_ = CreateUiElement("AdScreen", r, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Fill(screen_, Color(0.08f, 0.07f, 0.14f, 0.96f));
  Transform* s = screen_->transform();
  GameObject* frame = CreateUiElement("Frame", s, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {820, 520});
  Fill(frame, Color(0.22f, 0.2f, 0.36f, 1), false);
  title_ = Label(CreateUiElement("Title", s, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {900, 120}), "", 64, Color::white());
  countdown_ =
      Label(CreateUiElement("Countdown", s, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 160}), "", 120, Color(1, 0.84f, 0.3f, 1));
  Label(CreateUiElement("Note", s, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {900, 80}), "desktop stand-in for the advert SDK", 36,
        Color(0.8f, 0.8f, 0.9f, 1));
  GameObject* close = CreateUiElement("Close_Button", s, {1, 1}, {1, 1}, {-110, -110}, {140, 140});
  Fill(close, Color(0.95f, 0.3f, 0.35f, 1));
  Label(CreateUiElement("X", close->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 72, Color::white());
  // Captures nothing and finds the SDK at the moment of the click, so it still works after the
  // bridge has been replaced or cleared.
  close->AddComponent<Button>()->onClick.AddListener([] {
    if (SubstituteSdk* sdk = Sdk()) sdk->PressClose();
  });
  screen_->SetActive(false);

  // The banner strip along the bottom edge.
  banner_ = CreateUiElement("Banner", r, {0, 0}, {1, 0}, {0, 75}, {0, 150});
  Fill(banner_, Color(0.15f, 0.15f, 0.2f, 0.92f));
  Label(CreateUiElement("Text", banner_->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Banner advert (stand-in)", 40,
        Color(0.85f, 0.85f, 0.95f, 1));
  banner_->SetActive(false);

  // The toast for store links and the rating dialog.
  toast_ = CreateUiElement("Toast", r, {0.5f, 0}, {0.5f, 0}, {0, 360}, {900, 120});
  Fill(toast_, Color(0, 0, 0, 0.8f), false);
  toastText_ = Label(CreateUiElement("Text", toast_->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "", 40, Color::white());
  toast_->SetActive(false);
}

void SubstituteSdkView::LateUpdate() {
  SubstituteSdk* sdk = Sdk();
  // Without an SDK this is None, so the branches below that use `sdk` for a screen are reached
  // only with a valid pointer.
  const SubstituteSdk::Screen shown = sdk ? sdk->screen() : SubstituteSdk::Screen::None;
  if (screen_->activeSelf() != (shown != SubstituteSdk::Screen::None)) screen_->SetActive(shown != SubstituteSdk::Screen::None);
  if (shown == SubstituteSdk::Screen::RewardedVideo) {
    title_->text = "Rewarded video";
    // Rounded up so that a started second counts in full: 4.2 s left shows 5, 0.3 s shows 1, and 0
    // appears only once the time has run out.
    int seconds = static_cast<int>(std::ceil(sdk->screenRemaining()));
    if (seconds != shownSeconds_) {
      shownSeconds_ = seconds;
      countdown_->text = std::to_string(seconds);
    }
  } else if (shown == SubstituteSdk::Screen::Interstitial) {
    title_->text = "Interstitial advert";
    countdown_->text.clear();
    // The label was just emptied, so the remembered second must go too. If a video closed while
    // showing 5, the next one would otherwise match at 5 and leave the label blank until 4.
    shownSeconds_ = -1;
  }
  const bool bannerOn = sdk && sdk->bannerOn();
  if (banner_->activeSelf() != bannerOn) banner_->SetActive(bannerOn);
  // An empty text is the SDK's sign for no toast. The label keeps its old words while hidden and
  // is rewritten only when a new toast differs.
  const bool toastOn = sdk && !sdk->toastText().empty();
  if (toast_->activeSelf() != toastOn) toast_->SetActive(toastOn);
  if (toastOn && toastText_->text != sdk->toastText()) toastText_->text = sdk->toastText();
}
