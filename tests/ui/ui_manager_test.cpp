// Panels, the popup queue with its dimmer, the covers and the option switches on a small canvas.
#include <gtest/gtest.h>

#include "UiTestRig.h"

using UiManagerPanels = UiTestRig;
using UiManagerPopups = UiTestRig;
using UiManagerCovers = UiTestRig;

TEST_F(UiManagerPanels, ShowPanelShowsExactlyTheNamedOnes) {
  // Panels that are not named are switched off, whatever their state was before.
  ui->ShowPanel({"Settlement"});
  EXPECT_FALSE(Active("Menu"));
  EXPECT_FALSE(Active("Game"));
  EXPECT_FALSE(Active("Public"));
  EXPECT_TRUE(Active("Settlement"));
  EXPECT_TRUE(engine->log().Contains("Settlement"));

  // AppendPanel only switches panels on, so Settlement stays beside Public.
  ui->AppendPanel({"Public"});
  EXPECT_TRUE(Active("Public"));
  EXPECT_TRUE(Active("Settlement"));

  ui->ShowPanel({"Game", "Public"});
  EXPECT_TRUE(Active("Game"));
  EXPECT_TRUE(Active("Public"));
  EXPECT_FALSE(Active("Settlement"));

  // A name that matches nothing clears the screen.
  ui->ShowPanel({""});
  for (const char* name : {"Menu", "Game", "Public", "Settlement", "Revive"}) EXPECT_FALSE(Active(name)) << name;
}

// An entry with a negative state is outside the panel switching: it is neither hidden when left
// out nor shown when named.
TEST_F(UiManagerPanels, NegativeStateEntriesAreNeverTouched) {
  ui->ShowPanel({"Menu"});
  EXPECT_TRUE(Active("Banner"));
  // Hidden by hand, so that the calls below would reveal any attempt to show it.
  Find("Banner")->SetActive(false);
  ui->ShowPanel({"Banner"});
  EXPECT_FALSE(Active("Banner"));
  ui->AppendPanel({"Banner"});
  EXPECT_FALSE(Active("Banner"));
}

TEST_F(UiManagerPanels, MissingGroupIsLoggedOnceAndChangesNothing) {
  ui->sundries.objectTeam.objectGroups.clear();
  ui->ShowPanel({"Menu"});
  ui->ShowPanel({"Menu"});
  EXPECT_TRUE(Active("Menu"));
  // Game still being active is the real proof: a working ShowPanel for Menu would have hidden it.
  EXPECT_TRUE(Active("Game"));
  EXPECT_TRUE(engine->log().Contains("ShowPanel"));
}

// The name is checked before it is queued. A queued name without a window would leave the dimmer
// up over nothing.
TEST_F(UiManagerPopups, UnknownPopupIsNotQueued) {
  ui->OpenPopup("Shop");
  EXPECT_TRUE(ui->popupNameList.empty());
  EXPECT_FALSE(dimmer->gameObject()->activeSelf());
  ui->InserPopup("Shop");
  EXPECT_TRUE(ui->popupNameList.empty());
}

TEST_F(UiManagerPopups, OpenJumpsInAndDimsOnUnscaledTime) {
  Time::SetTimeScale(0);  // a paused game still shows its popups
  ui->OpenPopup("Option");
  ASSERT_EQ(ui->popupNameList, std::vector<std::string>{"Option"});
  EXPECT_TRUE(Active("Option"));
  EXPECT_FLOAT_EQ(Find("Option")->transform()->localScale().x, 0);
  EXPECT_TRUE(dimmer->gameObject()->activeSelf());
  EXPECT_TRUE(dimmer->raycastTarget);
  EXPECT_FLOAT_EQ(dimmer->color.a, 0);

  // Grows to 1.2 in 0.16 s, then settles to 1 in another 0.16 s.
  float peak = 0;
  // 40 frames of 0.0125 s make 0.5 s, enough for both 0.16 s steps of the jump.
  for (int i = 0; i < 40; ++i) {
    engine->RunFrames(1);
    peak = std::max(peak, Find("Option")->transform()->localScale().x);
  }
  // 0.16 s is 12.8 frames, so the peak falls between two frames. The growing step must still end
  // on exactly 1.2 before the settling begins.
  EXPECT_NEAR(peak, 1.2f, 1e-4f);
  EXPECT_FLOAT_EQ(Find("Option")->transform()->localScale().x, 1);
  EXPECT_NEAR(dimmer->color.a, 0.64f, 1e-5f);
  // The time scale is global, so it has to be restored for the tests that follow.
  Time::SetTimeScale(1);
}

// The front of the queue is the popup on screen. Opening another one only adds its name at the
// back and leaves the dimmer as it is.
TEST_F(UiManagerPopups, QueuedPopupWaitsAndTheDimmerDoesNotFadeAgain) {
  ui->OpenPopup("Option");
  Run(0.5f);
  ui->OpenPopup("Score");
  EXPECT_EQ(ui->popupNameList, (std::vector<std::string>{"Option", "Score"}));
  EXPECT_FALSE(Active("Score"));
  EXPECT_NEAR(dimmer->color.a, 0.64f, 1e-5f);

  // Closing removes the front name and shows the next one, so the dimmer keeps its 0.64 while
  // anything is queued.
  ui->ClosePopup();
  EXPECT_FALSE(Active("Option"));
  EXPECT_TRUE(Active("Score"));
  EXPECT_FLOAT_EQ(Find("Score")->transform()->localScale().x, 0);  // with the jump
  EXPECT_NEAR(dimmer->color.a, 0.64f, 1e-5f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Find("Score")->transform()->localScale().x, 1);

  ui->ClosePopup();
  EXPECT_TRUE(ui->popupNameList.empty());
  // Input is released as soon as the last popup closes, while the dimmer is still fading.
  EXPECT_FALSE(dimmer->raycastTarget);  // at once
  Run(0.16f);
  EXPECT_GT(dimmer->color.a, 0.1f);
  EXPECT_LT(dimmer->color.a, 0.54f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(dimmer->color.a, 0);
  EXPECT_TRUE(dimmer->gameObject()->activeSelf());  // stays, fully transparent
}

TEST_F(UiManagerPopups, InsertedPopupPushesTheShownOneBack) {
  ui->OpenPopup("Option");
  Run(0.5f);
  // Inserting puts the name at the front. Option is hidden but stays queued, and later comes back
  // with its jump from scale 0.
  ui->InserPopup("Score");
  EXPECT_EQ(ui->popupNameList, (std::vector<std::string>{"Score", "Option"}));
  EXPECT_FALSE(Active("Option"));
  EXPECT_TRUE(Active("Score"));
  ui->ClosePopup();
  EXPECT_TRUE(Active("Option"));
  EXPECT_FLOAT_EQ(Find("Option")->transform()->localScale().x, 0);
}

// With nothing queued, inserting has to bring up the dimmer just as opening does.
TEST_F(UiManagerPopups, InsertIntoAnEmptyQueueDims) {
  ui->InserPopup("Score");
  EXPECT_TRUE(dimmer->gameObject()->activeSelf());
  EXPECT_TRUE(dimmer->raycastTarget);
  Run(0.5f);
  EXPECT_NEAR(dimmer->color.a, 0.64f, 1e-5f);
}

TEST_F(UiManagerPopups, CloseOnAnEmptyQueueStillFadesTheDimmerOut) {
  dimmer->gameObject()->SetActive(true);
  // There is no name to remove, yet the fade out still runs from the full 0.64 down to 0.
  ui->ClosePopup();
  EXPECT_NEAR(dimmer->color.a, 0.64f, 1e-5f);  // jumps to full strength first
  Run(0.4f);
  EXPECT_FLOAT_EQ(dimmer->color.a, 0);
}

TEST_F(UiManagerPopups, CloseDuringTheFadeInReplacesIt) {
  ui->OpenPopup("Option");
  // 0.1 s is still within the fade in. If that fade kept running beside the fade out, the two
  // would write the same opacity and it might not end at 0.
  Run(0.1f);
  ui->ClosePopup();
  Run(0.4f);
  EXPECT_FLOAT_EQ(dimmer->color.a, 0);
}

TEST_F(UiManagerPopups, HideAllKeepsTheQueue) {
  ui->OpenPopup("Option");
  ui->OpenPopup("Score");
  // Only the windows and the dimmer are hidden. The names stay, so the queue still counts as
  // occupied.
  ui->HideAllPopupWindows();
  EXPECT_FALSE(Active("Option"));
  EXPECT_FALSE(dimmer->gameObject()->activeSelf());
  EXPECT_EQ(ui->popupNameList.size(), 2u);
  // The same name may be queued twice. As the queue is not empty, this call shows no window
  // either.
  ui->OpenPopup("Option");
  EXPECT_EQ(ui->popupNameList.size(), 3u);
  EXPECT_FALSE(Active("Option"));  // only queued behind the others
}

TEST_F(UiManagerCovers, BackDimmer) {
  // The arguments are the time and the opacity to reach. A zero time with zero opacity switches
  // the object off at once.
  ui->SetBackBlack(0, 0);
  EXPECT_FALSE(backBlack->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(backBlack->color.a, 0);

  ui->SetBackBlack(0.32f, 0.64f);
  EXPECT_TRUE(backBlack->gameObject()->activeSelf());
  EXPECT_TRUE(backBlack->raycastTarget);  // blocks input before the fade has finished
  EXPECT_FLOAT_EQ(backBlack->color.a, 0);
  // Half way the opacity is near 0.32. The wide bounds leave room for the frame on which the fade
  // starts.
  Run(0.16f);
  EXPECT_GT(backBlack->color.a, 0.2f);
  EXPECT_LT(backBlack->color.a, 0.5f);
  Run(0.2f);
  EXPECT_FLOAT_EQ(backBlack->color.a, 0.64f);

  ui->SetBackBlack(0.32f, 0);
  // While fading out the object must stay active, or the fade would not be seen. It is switched
  // off only at the end.
  EXPECT_TRUE(backBlack->gameObject()->activeSelf());
  Run(0.4f);
  EXPECT_FALSE(backBlack->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(backBlack->color.a, 0);
}

TEST_F(UiManagerCovers, FrontFade) {
  ui->SetFrontBlack(0, 1);
  EXPECT_FLOAT_EQ(frontBlack->color.a, 1);
  EXPECT_FALSE(frontBlack->raycastTarget);  // an instant change leaves input catching alone
  EXPECT_TRUE(frontBlack->gameObject()->activeSelf());

  ui->SetFrontBlack(1.6f, 0);
  Run(0.8f);
  // 0.8 s of 1.6 s is one half. One frame changes the opacity by about 0.008, so 0.02 allows for
  // two frames.
  EXPECT_NEAR(frontBlack->color.a, 0.5f, 0.02f);
  Run(0.9f);
  EXPECT_FLOAT_EQ(frontBlack->color.a, 0);
  EXPECT_FALSE(frontBlack->raycastTarget);

  ui->SetFrontBlack(0.48f, 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(frontBlack->color.a, 1);
  EXPECT_TRUE(frontBlack->raycastTarget);  // a timed fade to black catches input at its end
  EXPECT_TRUE(frontBlack->gameObject()->activeSelf());
}

TEST_F(UiManagerCovers, OptionSwitchesShowTheirSprites) {
  Sprite* on = Sprite::Load("sprites/ui/Voice_On.svg");
  Sprite* off = Sprite::Load("sprites/ui/Voice_Off.svg");
  // Both sprites must have loaded, since two null pointers would make the comparisons below pass
  // without proving anything.
  ASSERT_TRUE(on && off);
  SpriteGroup buttons;
  buttons.Name = "Button";
  buttons.spritePacks = {{"Voice_On", on}, {"Voice_Off", off}};
  ui->sundries.spriteTeam.spriteGroups = {buttons};
  // The sprite is found by its name in the Button group: false picks Voice_Off and true picks
  // Voice_On.
  ui->SetOptionVoice(false);
  EXPECT_EQ(Get<Image>("Voice_Button")->sprite, off);
  ui->SetOptionVoice(true);
  EXPECT_EQ(Get<Image>("Voice_Button")->sprite, on);
  // No "Shake_On" in the team: the image is cleared.
  Get<Image>("Shake_Button")->sprite = on;
  ui->SetOptionShake(true);
  EXPECT_EQ(Get<Image>("Shake_Button")->sprite, nullptr);
}

TEST_F(UiManagerCovers, CanvasScaleFollowsTheScreenWidth) {
  // The canvas is laid out for a width of 1080, so the scale depends on the screen width alone.
  EXPECT_FLOAT_EQ(canvas->GetComponent<CanvasScaler>()->scaleFactor, Screen::width() / 1080.0f);
  // The rate is canvas units per screen pixel, one for each axis, so multiplying by the screen
  // size gives the canvas size.
  const Vector2 rate = ui->canvasRate();
  EXPECT_NEAR(rate.x * Screen::width(), ui->canvasSize().x, 1e-3f);
  EXPECT_NEAR(rate.y * Screen::height(), ui->canvasSize().y, 1e-3f);
}

TEST_F(UiManagerCovers, OnlyTallScreensMoveTheEdgeRows) {
  RectTransform* top = Get<RectTransform>("Level_Text");
  RectTransform* bottom = Get<RectTransform>("Money_Case");
  top->SetAnchoredPosition(Vector2(5, -100));
  bottom->SetAnchoredPosition(Vector2(7, 200));
  ui->topUis = {top};
  ui->downUis = {bottom, nullptr};  // an empty slot in the scene's list is skipped
  ui->ShiftEdgeRows(ScreenModel::Normal);
  ui->ShiftEdgeRows(ScreenModel::Short);
  EXPECT_EQ(top->anchoredPosition(), Vector2(5, -100));
  // A tall screen moves both rows 80 units inward: the top one down from -100 to -180, the bottom
  // one up from 200 to 280. Their x stays as it was.
  ui->ShiftEdgeRows(ScreenModel::Long);
  EXPECT_EQ(top->anchoredPosition(), Vector2(5, -180));
  EXPECT_EQ(bottom->anchoredPosition(), Vector2(7, 280));
  // The screen of the desktop (1080 x 1920, 0.5625) is not a tall one.
  EXPECT_EQ(Public_Ctrl::screenModel(), ScreenModel::Normal);
}
