#include "modes/ModeFlow.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/GameLinks.h"
#include "game/GameManager.h"
#include "services/RatePanel.h"
#include "ui/UiManager.h"

namespace links = game_links;
using game_links::Gm;
using game_links::Ui;

namespace {
constexpr float kWinHold = 1.2f;      // seconds the win pose holds (also after each level-up show)
constexpr float kLossHold = 0.8f;     // seconds the loss pose holds
constexpr float kReviveDelay = 0.32f; // to the revive panel
constexpr float kSettleDelay = 0.64f; // from the filled settlement to its panel; also the bonus game's pause
constexpr float kHandOverFade = 0.64f;
constexpr float kReviveSeconds = 10;  // the revive countdown
constexpr float kGiveUpAfter = 3;     // its give-up button shows after this
constexpr int kCoinLimit = 30;
}  // namespace

bool ModeFlow::End(GameEnd end) {
  if (ended()) return false;
  end_ = std::move(end);
  if (GameManager* gm = Gm()) gm->FinishGame();  // the game is over: the state says so (the bot reads it)
  Pose();
  return true;
}

void ModeFlow::Reset() {
  links::Stop(kKey);
  phase_ = Phase::Playing;
}

void ModeFlow::Pose() {
  phase_ = Phase::Posing;
  GameManager* gm = Gm();
  if (!end_.bonus) links::Face(end_.won ? "Default" : "Fail");
  if (end_.won && end_.commitsExp && !end_.bonus && gm) gm->RealExpEqualViceExp();
  links::PlayAnime(end_.won ? end_.winPose : -2);
  if (!end_.won && end_.sounds && gm) gm->PlayVoice("Effect", "GameFail", 0.5f, 1, 1);
  const float hold = end_.bonus ? 0 : end_.won ? kWinHold : kLossHold;
  links::Sequence(kKey, {{hold, [this] { AfterPose(); }}});
}

void ModeFlow::AfterPose() {
  GameManager* gm = Gm();
  UiManager* ui = Ui();
  if (!gm || !ui) return;  // nothing to show a settlement on
  if (end_.won && !end_.bonus) {
    if (gm->JudgeFigureCanUpLevel()) {
      phase_ = Phase::LevelUp;
      gm->FigureShowHideItem(links::CurrentFigureIndex(), false);
      gm->figureUpLevelFinishEvent = VoidEvent([] {
        if (GameManager* g = Gm()) g->modeFlow.LevelUpDone();
      });
      gm->JudgeFigureCanUpLevelAndUpLevel();
      return;
    }
    if (gm->SwitchGameMode("TossUp", false) && links::IsTossModeBeFinish()) {
      phase_ = Phase::HandOver;
      if (end_.interstitialFirst) links::RequestInterstitial();
      ui->SetFrontBlack(0.48f, 1);
      links::Sequence(kKey, {{kHandOverFade, [] {
                                if (UiManager* u = Ui()) u->SetFrontBlack(0.32f, 0);
                                if (GameManager* g = Gm()) {
                                  g->InitGame();
                                  g->StartGame();
                                }
                              }}});
      return;
    }
    Settle(false);
    return;
  }
  if (end_.reviveAllowed && links::CanShowAds() && gm->canReviveCount > 0) {
    gm->canReviveCount -= 1;
    phase_ = Phase::Offer;
    links::Sequence(kKey, {{kReviveDelay, [this] { ShowRevive(); }}});
    return;
  }
  if (end_.bonus)
    links::Sequence(kKey, {{kSettleDelay, [this] { Settle(false); }}});
  else
    Settle(false);
}

void ModeFlow::LevelUpDone() {
  if (phase_ != Phase::LevelUp) return;  // the player left during the show
  links::Sequence(kKey, {{kWinHold, [this] { Pose(); }}});
}

void ModeFlow::ShowRevive() {
  UiManager* ui = Ui();
  if (!ui) return;
  ui->SetBackBlack(0.32f, 0.64f);
  ui->ReviveCoolDown(kReviveSeconds, kGiveUpAfter, [] {
    if (GameManager* g = Gm()) g->modeFlow.GiveUp();
  });
  ui->ShowPanel({"Revive"});
}

void ModeFlow::GiveUp() {
  if (phase_ != Phase::Offer) return;
  Settle(true);
}

bool ModeFlow::Revived() {
  if (phase_ == Phase::Settled) return false;
  links::Stop(kKey);
  phase_ = Phase::Playing;
  return true;
}

void ModeFlow::Settle(bool afterRevive) {
  GameManager* gm = Gm();
  UiManager* ui = Ui();
  if (!gm || !ui || phase_ == Phase::Settled) return;
  phase_ = Phase::Settled;
  ++settlements_;
  const bool pays = static_cast<bool>(end_.gain);
  const int gain = pays ? end_.gain() : 0;
  lastGain_ = gain;
  if (!end_.won) gm->ViceExpEqualRealExp();  // the provisional experience of a lost game is dropped
  gm->multipleMoney = pays && end_.multiplier > 0
                          ? static_cast<int>(std::ceil(static_cast<float>(gain) * end_.multiplier))
                          : 0;
  // The advert group shows only with a payout to multiply (no need to ask the advert service otherwise).
  ui->SetSettlementButtonsGroup(gm->multipleMoney > 0 && links::CanShowAds());
  if (gm->multipleMoney > 0) ui->SetMultipleMoneyCase(gm->multipleMoney);
  ui->ShowHideSettlementGainCase(pays);
  if (pays) ui->SetSettlementGainCase(gain);
  ui->SetSettlementTitle(end_.won ? links::LocalizedOr("Win", "Good Job!") : links::LocalizedOr("Fail", "Try Again!"));
  const bool won = end_.won;
  const bool sounds = end_.sounds;
  auto show = [won, sounds, pays, gain] {
    UiManager* u = Ui();
    if (!u) return;
    if (won && pays && RatePanel::CanShow()) u->OpenPopup("Score");
    u->SetBackBlack(0.32f, 0.64f);
    if (pays)
      u->ShowPanel({"Settlement", "Public"});
    else
      u->ShowPanel({"Settlement"});
    GameManager* g = Gm();
    if (!g) return;
    if (won && sounds) g->PlayVoice("Effect", "GameFinish", 0.5f, 1, 1);
    if (pays) g->AddMoney(gain, u->GetSettlementCoin_ImagePos(), kCoinLimit);
  };
  // Straight from the revive panel the settlement shows at once; the bonus game lets the ground hit settle.
  if (afterRevive && !end_.bonus)
    show();
  else
    links::Sequence(kKey, {{kSettleDelay, show}});
}
