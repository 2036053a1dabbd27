#pragma once
// The end of a game, the same for every mode: after its last tap a mode hands the flow a small record
// (GameEnd) and the flow runs everything that follows, once:
//
//   the figure's face and end pose (a win turns the provisional experience real; a loss hears "GameFail"
//   in the modes with end sounds), held 1.2 s after a win and 0.8 s after a loss;
//   a won game: each level the figure can gain is shown one at a time (the win pose again 1.2 s after each
//   show), then the hand-over to the TossUp bonus game behind a front fade when the record allows it;
//   a game the mode allows to revive, with a rewarded video ready and a revive left: after 0.32 s the revive
//   panel with its 10 s countdown; the advert goes on with the game (Revived), the give-up button or the
//   countdown's end settles it (GiveUp);
//   otherwise the settlement: the payout drawn once, the title, the gain line, the advert multiplier; the
//   panel shows 0.64 s later (at once straight after the revive panel, except in the bonus game), with the
//   coins flying to the money box when the game pays.
//
// Every wait runs under the one key kKey, so leaving the game (InitGame, back to the menu) stops what is
// left of it. A second end, a second give-up or a revive after the settlement do nothing: a game is settled
// and paid exactly once whatever the player taps.
#include <functional>

// What a mode hands the flow when its game ends.
struct GameEnd {
  bool won = false;             // title "Win" (else "Fail"); a won game may level up and hand over to TossUp
  bool bonus = false;           // the TossUp bonus game: no face, no level-ups, no hand-over, no pose to hold
  int winPose = -1;             // the figure's pose (PlayAnime) after a win; a loss always strikes -2
  bool commitsExp = true;       // a win turns the provisional experience real (false: the mode paid real at once)
  bool reviveAllowed = false;   // the mode offers a revive (adverts and a revive left are checked by the flow)
  std::function<int()> gain;    // what giving up pays: drawn once, when the game is settled; empty: no money
  float multiplier = 0;         // the settlement's advert offers ceil(gain × this); 0: none
  bool sounds = false;          // "Effect"/"GameFail" at a loss, "Effect"/"GameFinish" as a won settlement shows
  bool interstitialFirst = false;  // an interstitial is asked for before the hand-over to TossUp
};

class ModeFlow {
public:
  static constexpr const char* kKey = "ModeFlow";  // the timed-action key of every wait of the flow

  enum class Phase {
    Playing,   // the game runs; its end is awaited
    Posing,    // the end pose holds
    LevelUp,   // a level-up show runs
    HandOver,  // behind the front fade on the way to TossUp
    Offer,     // the revive panel counts down
    Settled,   // the settlement is filled (and shown, or on its way)
  };

  // The game's end: runs everything after the last tap. False (and nothing done) when this game has ended.
  bool End(GameEnd end);
  // The revive panel's give-up (its button, or its countdown's end): settles the game once.
  void GiveUp();
  // The revive advert paid: the game goes on and its next end is awaited. False when the game was settled.
  bool Revived();
  // A new game, or the player left this one: whatever is left of the last end stops.
  void Reset();

  Phase phase() const { return phase_; }
  bool ended() const { return phase_ != Phase::Playing; }
  int settlements() const { return settlements_; }  // games settled since the flow was made
  int lastGain() const { return lastGain_; }         // the money the latest settlement paid

private:
  void Pose();
  void AfterPose();
  void LevelUpDone();
  void ShowRevive();
  void Settle(bool afterRevive);

  GameEnd end_;
  Phase phase_ = Phase::Playing;
  int settlements_ = 0;
  int lastGain_ = 0;
};
