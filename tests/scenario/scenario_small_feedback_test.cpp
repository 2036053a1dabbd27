// Small signs of what a control does, through the real game scene: the locked Train card says when the
// next video comes, a switch that is off looks off, the mode row marks the mode "Tap to Start" plays, the
// level-up show says "Level up!", the experience text never reads past the level's need, and the force
// gauge's numbers carry their captions.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenario/scenario_rig.h"
#include "ui/ModeRow_Ctrl.h"

using scenario::Game;

namespace {

bool OnMenu(Game& game) { return game.PanelUp("Menu") && game.gm()->gameState == GameState::Idle; }

std::string SpriteOf(GameObject* o) {
  Image* i = o ? o->GetComponent<Image>() : nullptr;
  return i && i->sprite ? i->sprite->name : "";
}

GameObject* ModeControl(Game& game, const char* label) {
  for (ModeButton_Ctrl* b : game.ui()->sundries.objectTeam.Get("Panel", "Menu")->GetComponentsInChildren<ModeButton_Ctrl>(true))
    if (b->labelId == label) return b->gameObject();
  return nullptr;
}

TEST(ScenarioSmallFeedback, TheLockedTrainCardSaysWhenTheNextVideoComes) {
  Game game("", 13, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.RunUntil([&] { return OnMenu(game); }, 1200));
  game.Run(5);
  // The video of this round was taken: the card is locked until the next game.
  game.gm()->beenShowAdsList.push_back("AdsAddExp");
  game.gm()->RefreshFigureUiButton(0);
  ASSERT_EQ(game.gm()->currentFigureBodyButtonState, 1);
  game.gm()->PayMoneyAddCurrentFigureExp();
  EXPECT_EQ(game.ui()->lastToast, "Next video after your next game");
}

TEST(ScenarioSmallFeedback, SwitchesThatAreOffLookOffAndTheModeRowMarksTheModeToPlay) {
  Game game("", 14, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.RunUntil([&] { return OnMenu(game); }, 1200));
  game.Run(2);
  GameObject* voiceBack = game.ui()->GetElement("Popup", "Option", "Voice_Back", "test");
  GameObject* shakeBack = game.ui()->GetElement("Popup", "Option", "Shake_Back", "test");
  const std::string voiceOn = SpriteOf(voiceBack), shakeOn = SpriteOf(shakeBack);
  game.gm()->SetVoice(false);
  game.gm()->SetShake(false);
  EXPECT_NE(SpriteOf(voiceBack).find("grey"), std::string::npos);
  EXPECT_NE(SpriteOf(shakeBack).find("grey"), std::string::npos);
  game.gm()->SetVoice(true);
  game.gm()->SetShake(true);
  EXPECT_EQ(SpriteOf(voiceBack), voiceOn);
  EXPECT_EQ(SpriteOf(shakeBack), shakeOn);

  // The menu's own mode (AutoArrow for this figure) is marked; after a switch the new one is.
  EXPECT_NE(SpriteOf(ModeControl(game, "Mode_AutoArrow")).find("green"), std::string::npos);
  EXPECT_NE(SpriteOf(ModeControl(game, "Mode_Rhythm_0")).find("blue"), std::string::npos);
  ASSERT_TRUE(game.gm()->SwitchGameMode("Rhythm_0", false));
  game.Run(1);
  EXPECT_NE(SpriteOf(ModeControl(game, "Mode_Rhythm_0")).find("green"), std::string::npos);
  EXPECT_NE(SpriteOf(ModeControl(game, "Mode_AutoArrow")).find("blue"), std::string::npos);
}

TEST(ScenarioSmallFeedback, TheLevelUpShowSaysSoAndTheBarNeverReadsPastFull) {
  Game game("", 15, scenario::RecordAfterTutorial());
  ASSERT_TRUE(game.RunUntil([&] { return OnMenu(game); }, 1200));
  game.ui()->PaintExpBar(UiManager::ExpLayers::Both, 1, 0, 62, 50, 0);
  game.Run(3);
  Text* current = game.ui()->GetElement<Text>("Panel", "Public", "CurrentExp_Text", "test");
  Text* target = game.ui()->GetElement<Text>("Panel", "Public", "TargetExp_Text", "test");
  ASSERT_TRUE(current && target);
  EXPECT_EQ(current->text, "50");
  EXPECT_EQ(target->text, "50");
  game.ui()->ShowLevelUpBanner();
  game.Run(40);
  GameObject* banner = game.ui()->transform()->Find("LevelUp_Text")->gameObject();
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(banner->GetComponent<Text>()->text, "Level Up!");
  game.Run(400);  // the show is over
  EXPECT_FALSE(banner->activeSelf());
}

TEST(ScenarioSmallFeedback, TheGaugeNumbersHaveCaptions) {
  Game game("", 16);  // a new player: the tutorial's gauge
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->gameState == GameState::Run; }, 1200));
  for (const char* box : {"Score_Case", "MaxValue_Case"}) {
    GameObject* b = game.Element("Game", box);
    ASSERT_NE(b, nullptr) << box;
    Transform* caption = b->transform()->Find("Caption_Text");
    ASSERT_NE(caption, nullptr) << box;
    EXPECT_FALSE(caption->gameObject()->GetComponent<Text>()->text.empty());
  }
}

}  // namespace
