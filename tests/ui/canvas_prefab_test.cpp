// The authored canvas: it loads, it holds every element the screens look up, and the screen operations
// run on it without a single "missing element" line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

namespace {

// Only the reference to the prefab and the Public_Ctrl object are written here, so the canvas
// under test is the authored file itself and edits to it are checked directly.
constexpr const char* kScene = R"({
  "format": "hoist-scene 1",
  "objects": [
    { "name": "GameManager", "components": [ { "type": "Public_Ctrl" } ] },
    { "prefab": "prefabs/canvas.json" }
  ]
})";

// GoogleTest's ASSERT macros cannot be used in a constructor, so the load result is stored in
// `loaded` and `loadError`. Each test must begin with ASSERT_TRUE(loaded), because `ui` may be
// null after a failed load.
class CanvasPrefab : public ::testing::Test {
protected:
  CanvasPrefab() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    std::string error;
    loaded = engine->scene().LoadFromText(kScene, "canvas_test.json", error);
    loadError = error;
    if (loaded) engine->RunFrames(1);
    ui = UiManager::instance;
  }
  // The static pointer would otherwise outlive the engine and be picked up by the next test's
  // constructor.
  ~CanvasPrefab() override { UiManager::instance = nullptr; }

  // Searches below one entry instead of the whole canvas, because names repeat: "Progress_Image"
  // exists in both "Public" and "Revive". Returns null when the entry is not registered.
  GameObject* Element(const char* group, const char* entry, const char* name) {
    GameObject* root = ui->sundries.objectTeam.Get(group, entry);
    return root ? Public_Ctrl::GetChild(root, name) : nullptr;
  }
  // The "missing element" lines of the log, one per line.
  std::string Missing() const {
    std::string out;
    for (const std::string& l : engine->log().lines())
      if (l.find("the canvas has no") != std::string::npos) out += l + "\n";
    // Returning the lines instead of a flag lets a failed comparison with "" print each missing
    // element.
    return out;
  }

  std::unique_ptr<Engine> engine;
  bool loaded = false;
  std::string loadError;
  UiManager* ui = nullptr;
};

TEST_F(CanvasPrefab, LoadsWithEveryContractElement) {
  ASSERT_TRUE(loaded) << loadError;
  ASSERT_NE(ui, nullptr);
  for (const char* panel : {"Menu", "Game", "Public", "Settlement", "Revive"})
    EXPECT_NE(ui->sundries.objectTeam.Get("Panel", panel), nullptr) << panel;
  for (const char* popup : {"Option", "Score", "Black_Image"})
    EXPECT_NE(ui->sundries.objectTeam.Get("Popup", popup), nullptr) << popup;

  struct Wanted {
    const char* group;
    const char* entry;
    const char* name;
  } elements[] = {
      {"Panel", "Public", "Money_Case"},       {"Panel", "Public", "Money_Text"},
      {"Panel", "Public", "Level_Text"},       {"Panel", "Public", "Exp_Progress_Case"},
      {"Panel", "Public", "Progress_Image"},   {"Panel", "Public", "ProgressVice_Image"},
      {"Panel", "Public", "ExpText_Case"},     {"Panel", "Public", "CurrentExp_Text"},
      {"Panel", "Public", "TargetExp_Text"},   {"Panel", "Public", "Stages_Case"},
      {"Panel", "Public", "StagePoint_Case"},  {"Panel", "Public", "StagePoint_Image"},
      {"Panel", "Public", "StagePoint_Particle"}, {"Panel", "Public", "ParticleEffect_Case"},
      {"Panel", "Public", "FlyParticle_Image"}, {"Panel", "Public", "Effect_Case"},
      {"Panel", "Public", "SpeedLine_Anime"},  {"Panel", "Menu", "Start_Button"},
      {"Panel", "Menu", "Option_Button"},      {"Panel", "Revive", "Revive_Button"},
      {"Panel", "Revive", "Continue_Button"},  {"Panel", "Revive", "Progress_Image"},
      {"Panel", "Revive", "Progress_Text"},    {"Popup", "Option", "Voice_Button"},
      {"Popup", "Option", "Shake_Button"},     {"Popup", "Score", "Close_Button"},
  };
  // EXPECT rather than ASSERT, so one run lists every absent element with its entry and name.
  for (const Wanted& e : elements) EXPECT_NE(Element(e.group, e.entry, e.name), nullptr) << e.entry << " → " << e.name;
  // Star names count from 0, so "Star_0" to "Star_4" are the five stars and "Star_2" is the third.
  for (int i = 0; i < 5; ++i) {
    const std::string star = "Star_" + std::to_string(i);
    EXPECT_NE(Element("Popup", "Score", star.c_str()), nullptr) << star;
  }
  for (const char* sprite : {"Voice_On", "Voice_Off", "Shake_On", "Shake_Off"})
    EXPECT_NE(ui->sundries.spriteTeam.Get("Button", sprite), nullptr) << sprite;
  EXPECT_NE(ui->sundries.spriteTeam.Get("Particle", "Coin"), nullptr);
  EXPECT_NE(ui->sundries.spriteTeam.Get("Particle", "Circle"), nullptr);
  EXPECT_NE(ui->curveGroup.Get("FastToSlow"), nullptr);
  bool yellow = false;
  for (const ColorPack& c : ui->sundries.colorGroup.colorPacks) yellow |= c.name == "Yellow";
  EXPECT_TRUE(yellow);
  EXPECT_NE(ui->sundries.voiceTeam.Get("Button", "Click"), nullptr);
  ASSERT_NE(ui->backBlack_Image, nullptr);
  ASSERT_NE(ui->frontBlack_Image, nullptr);
  EXPECT_FALSE(ui->topUis.empty());
  EXPECT_FALSE(ui->downUis.empty());
}

TEST_F(CanvasPrefab, MenuButtonsCallTheirEntryPoints) {
  ASSERT_TRUE(loaded) << loadError;
  Button* start = Element("Panel", "Menu", "Start_Button")->GetComponent<Button>();
  ASSERT_NE(start, nullptr);
  bool startsGame = false;
  // The call is compared by its text and the button is not pressed, because the GameManager object
  // in kScene carries only Public_Ctrl.
  for (const PersistentCall& c : start->onClick.persistent) startsGame |= c.call == "GameManager.StartGame";
  EXPECT_TRUE(startsGame);

  Button* option = Element("Panel", "Menu", "Option_Button")->GetComponent<Button>();
  ASSERT_NE(option, nullptr);
  // Pressing goes through the calls stored in the prefab, so this checks the authored wiring as
  // well as the popup code.
  option->Press();
  EXPECT_EQ(ui->popupNameList, std::vector<std::string>{"Option"});
  EXPECT_TRUE(ui->sundries.objectTeam.Get("Popup", "Option")->activeSelf());
  Button* close = Element("Popup", "Option", "Close_Button")->GetComponent<Button>();
  ASSERT_NE(close, nullptr);
  close->Press();
  // The list must be empty again, or the manager would still count the popup as open.
  EXPECT_TRUE(ui->popupNameList.empty());
}

TEST_F(CanvasPrefab, ScreenOperationsFindEverything) {
  ASSERT_TRUE(loaded) << loadError;
  ui->ShowPanel({"Menu"});
  ui->AppendPanel({"Public"});
  ui->ShowHideMoneyCase(true, 0);
  ui->SetMoneyCase(1250, 0);
  ui->SetLevelText(3);
  ui->SetExpProgress(0.5f, 0);
  ui->SetViceExpProgress(0.7f, 0);
  ui->SetExpText(12, 40, 0, "");
  ui->SetExpStages(3, 1);
  ui->NextExpStages();
  ui->ShowHideExpStages(true, 0);
  ui->SetOptionVoice(false);
  ui->SetOptionShake(true);
  ui->OpenPopup("Option");
  ui->ClosePopup();
  ui->SetBackBlack(0.32f, 0.64f);
  ui->SetFrontBlack(0, 0);
  // Read after SetExpProgress(0.5f, 0), since the point follows the fill: half of a centred bar
  // ends at x 540 on the canvas, which the check below expects.
  const Vector3 barEnd = ui->GetExpProgress_Progress_Pos(-1);
  ui->CommonFlyParticle(ui->sundries.spriteTeam.Get("Particle", "Coin"), Color(1, 1, 1, 1), 4,
                        Vector3(540, 960, 0), barEnd);
  // Lets the cover, the popup and the flying images play on, so lookups made during later frames
  // are covered too. 100 frames are 1.25 s at 80 frames per second.
  engine->RunFrames(100);
  // Missing reads the whole log, so lines from loading and from the first frame count as well.
  EXPECT_EQ(Missing(), "");
  EXPECT_EQ(Element("Panel", "Public", "Money_Text")->GetComponent<Text>()->text, "1250");
  // The bar sits at the top of the canvas, centred.
  EXPECT_NEAR(barEnd.x, 540, 1.0f);  // half full: the centre
  // y grows upwards here, so a large value means near the top.
  EXPECT_GT(barEnd.y, 1500);
}

}  // namespace

namespace {

TEST_F(CanvasPrefab, RatingStarsLightUpAndThePopupCloses) {
  ASSERT_TRUE(loaded) << loadError;
  ui->OpenPopup("Score");
  engine->RunFrames(1);
  Button* third = Element("Popup", "Score", "Star_2")->GetComponent<Button>();
  ASSERT_NE(third, nullptr);
  third->Press();
  Sprite* lit = Sprite::Load("sprites/ui/star_filled.svg");
  for (int i = 0; i < 5; ++i) {
    const std::string star = "Star_" + std::to_string(i);
    // Compares pointers, which relies on Sprite::Load returning the same Sprite for the same path.
    // After a press on index 2, stars 0, 1 and 2 must be lit and 3 and 4 must not.
    EXPECT_EQ(Element("Popup", "Score", star.c_str())->GetComponent<Image>()->sprite == lit, i <= 2) << star;
  }
  // Still open straight after the rating, so the player can see the lit stars.
  EXPECT_EQ(ui->popupNameList, std::vector<std::string>{"Score"});
  // 200 frames are 2.5 s, which leaves half a second beyond the delay for the popup to leave the
  // list and be switched off.
  engine->RunFrames(200);  // the popup closes itself two seconds after the rating
  EXPECT_TRUE(ui->popupNameList.empty());
  EXPECT_FALSE(ui->sundries.objectTeam.Get("Popup", "Score")->activeSelf());
}

}  // namespace
