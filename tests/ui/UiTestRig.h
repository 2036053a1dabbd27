/*
 * Builds by hand the object tree that UiManager works on, so its tests need no scene file. The
 * order matters: the engine exists before the first object, the HUD and covers before the groups
 * that point at them, and all of it before the single frame that starts the components. Tests
 * derive from the fixture, reach elements by name through Find and Get, and let animations play
 * with Run.
 */
#pragma once
// A small canvas built in code: the five panels (plus one kept out of switching), two popups and the
// popup dimmer, both covers, and the HUD elements of the "Public" panel, with the UI manager and the
// timed-action component on a fresh headless engine (80 frames per second of game time).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

// GoogleTest constructs a new fixture for each test, so panels, popups and the clock start from
// the same state every time.
class UiTestRig : public ::testing::Test {
protected:
  UiTestRig() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject::Create("GameManager")->AddComponent<Public_Ctrl>();

    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();

    GameObject* panel = Child(canvas, "Panel");
    for (const char* name : {"Menu", "Game", "Public", "Settlement", "Revive", "Banner"}) Child(panel, name);
    GameObject* popup = Child(canvas, "Popup");
    dimmer = ImageOn(Child(popup, "Black_Image"));
    dimmer->gameObject()->SetActive(false);
    dimmer->color = Color(0, 0, 0, 0);
    // A transparent image could still catch taps, so the dimmer and both covers start with
    // raycastTarget off as well as with alpha 0.
    dimmer->raycastTarget = false;
    for (const char* name : {"Option", "Score"}) Child(popup, name)->SetActive(false);
    ImageOn(Child(Find("Option"), "Voice_Button"));
    ImageOn(Child(Find("Option"), "Shake_Button"));

    backBlack = ImageOn(Child(canvas, "BackBlack_Image"));
    backBlack->gameObject()->SetActive(false);
    backBlack->color = Color(0, 0, 0, 0);
    backBlack->raycastTarget = false;
    frontBlack = ImageOn(Child(canvas, "FrontBlack_Image"));
    // Unlike the back cover, this one stays active and is hidden by its alpha alone.
    frontBlack->color = Color(0, 0, 0, 0);
    frontBlack->raycastTarget = false;

    BuildHud(Find("Public"));

    ui = canvas->AddComponent<UiManager>();
    ObjectGroup panels;
    panels.name = "Panel";
    for (const char* name : {"Menu", "Game", "Public", "Settlement", "Revive", "Banner"})
      panels.objectPacks.emplace_back(name, Find(name));
    // back() means "Banner" only because that name is last in the list above. A panel added after
    // it would be the one kept out.
    panels.objectPacks.back().state = -1;  // "Banner" stays out of panel switching
    ObjectGroup popups;
    popups.name = "Popup";
    for (const char* name : {"Option", "Score", "Black_Image"}) popups.objectPacks.emplace_back(name, Find(name));
    // The braces copy both groups, so later changes to `panels` or `popups` would not reach the
    // manager.
    ui->sundries.objectTeam.objectGroups = {panels, popups};
    ui->backBlack_Image = backBlack;
    ui->frontBlack_Image = frontBlack;
    // The manager's groups and covers have to be filled in by now, because its start runs in this
    // frame.
    engine->RunFrames(1);  // the first frame: components start, the clock begins to run
  }

  // Runs before the members are destroyed, so the static pointer is cleared while the engine still
  // exists and the next test does not find a dead manager.
  ~UiTestRig() override { UiManager::instance = nullptr; }

  // The HUD: money box, level line, experience bar with both layers and numbers, stage row, fly images.
  void BuildHud(GameObject* pub) {
    GameObject* money = Child(pub, "Money_Case");
    ImageOn(money)->color = Color(0, 0, 0, 0.4f);
    Rect(money)->SetSizeDelta(Vector2(200, 76));
    TextOn(Child(money, "Money_Text"))->text = "0";
    TextOn(Child(pub, "Level_Text"));
    GameObject* bar = Child(pub, "Exp_Progress_Case");
    Rect(bar)->SetSizeDelta(Vector2(640, 64));
    for (const char* layer : {"ProgressVice_Image", "Progress_Image"}) {
      RectTransform* r = Rect(Child(bar, layer));
      // Both x anchors are 0, so the layer's width is sizeDelta.x alone: 0 is empty and 640 fills
      // the bar. The y anchors 0 and 1 stretch it to the bar's height, and the pivot at x 0 makes
      // it grow to the right.
      r->SetAnchorMin(Vector2(0, 0));
      r->SetAnchorMax(Vector2(0, 1));
      r->SetPivot(Vector2(0, 0.5f));
      r->SetSizeDelta(Vector2(0, 0));
      ImageOn(r->gameObject());
    }
    GameObject* texts = Child(bar, "ExpText_Case");
    TextOn(Child(texts, "CurrentExp_Text"))->text = "0";
    TextOn(Child(texts, "TargetExp_Text"))->text = "0";
    GameObject* stages = Child(pub, "Stages_Case");
    Rect(stages)->SetSizeDelta(Vector2(640, 64));
    GameObject* point = Child(stages, "StagePoint_Case");
    ImageOn(point);
    Rect(point)->SetAnchoredPosition(Vector2(0, 12));
    ImageOn(Child(point, "StagePoint_Image"));
    point->SetActive(false);
    GameObject* burst = Child(stages, "StagePoint_Particle");
    burst->SetActive(false);
    GameObject* fly = Child(Child(pub, "ParticleEffect_Case"), "FlyParticle_Image");
    RectTransform* fr = Rect(fly);
    // With both anchors in the parent's lower left corner, anchoredPosition is measured from that
    // corner.
    fr->SetAnchorMin(Vector2(0, 0));
    fr->SetAnchorMax(Vector2(0, 0));
    ImageOn(fly);
    fly->SetActive(false);
  }

  static GameObject* Child(GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>();
    return o;
  }
  static RectTransform* Rect(GameObject* o) { return o->GetComponent<RectTransform>(); }
  // Adds a component on each call, so use it once per object and read the component back with Get.
  static Image* ImageOn(GameObject* o) { return o->AddComponent<Image>(); }
  static Text* TextOn(GameObject* o) { return o->AddComponent<Text>(); }
  GameObject* Find(const std::string& name) { return Public_Ctrl::GetChild(canvas, name); }
  // The name must exist under the canvas, since the result of Find is used without a null check.
  template <class T> T* Get(const std::string& name) { return Find(name)->GetComponent<T>(); }

  // Runs frames until `seconds` of game time have passed (80 frames per second).
  void Run(float seconds) { engine->RunFrames(static_cast<int>(seconds / 0.0125f + 0.5f)); }
  // Reads the object's own flag, so a child can report true while its parent is switched off.
  bool Active(const std::string& name) { return Find(name)->activeSelf(); }

  std::unique_ptr<Engine> engine;
  GameObject* canvas = nullptr;
  UiManager* ui = nullptr;
  Image* dimmer = nullptr;
  Image* backBlack = nullptr;
  Image* frontBlack = nullptr;
};
