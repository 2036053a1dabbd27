#pragma once
// The contract of every mini-game. The game manager keeps the modes of the scene in `modePacks`, picks
// the current one by `modeType` and drives it:
//   InitGame(level)  the mode resets to its pre-game look and is inactive (every return to the menu, chained games)
//   StartGame()      after the manager set Run and roundIndex 0: show the game panels, begin play
//   RunGame()        every frame while the manager is in Run (does nothing while !isActive)
//   FixedRunGame()   every fixed step while Run (default: nothing)
//   LateRunGame()    after all frame updates while Run (default: nothing)
//   Revive()         after a rewarded advert, once the manager set Run again
//   FinishGame(won)  called by the mode itself when a game ends: its own wrap-up, then the end record handed to
//                    the game manager's modeFlow (modes/ModeFlow.h), which runs pose, revive, level-ups and
//                    the hand-over or the settlement, once
//   JudgeGame()      unused by the present modes
//   NextRound()      between rounds; invokes roundFinishEvent first when set
#include <string>

#include "engine/core/Component.h"
#include "util/Events.h"

class Mode_Base : public Component {
public:
  static Mode_Base* instance;  // declared for scene code; no mode assigns it

  bool isActive = false;    // the mode is playing; per-frame and input handling idle while false
  bool canControl = true;   // the player's input is accepted
  int gameStage = 0;        // the mode's own phase inside a game, named by the mode's enum `Stage`
  ObjectsEvent useItemEvent;
  ObjectsEvent itemsToucnEvent;
  VoidEvent roundFinishEvent;  // end-of-round action set at StartGame by modes with rounds
  VoidEvent levelFinishEvent;  // invoked first thing in FinishGame by the force-bar and rhythm modes
  FloatEvent locateValueEvent; // the force-bar modes: bar value 0..1 where the player stopped it
  float currentTime = 0;

  // A constant type string per mode class ("Arrow", "AutoArrow", "TossUp", "Rhythm_0", "WheelSurf ").
  virtual std::string modeType() const = 0;
  virtual void InitGame(int level) = 0;
  virtual void StartGame() = 0;
  virtual void RunGame() = 0;
  virtual void FixedRunGame() {}
  virtual void LateRunGame() {}
  virtual void Revive() = 0;
  virtual void FinishGame(bool result) = 0;
  virtual void JudgeGame() = 0;
  virtual void NextRound() = 0;

  // The game manager and the UI manager are in the scene. A mode checks this once where it starts
  // (InitGame, StartGame, Revive) and returns early, with an error naming it, when either is missing; the
  // code it runs from there on may use both. Timed actions, which may outlive the scene, still check.
  bool ManagersReady() const;

  // The stage by the mode's own names (an enum class over the stored int), and setting it by name.
  template <class Stage> Stage stage() const { return static_cast<Stage>(gameStage); }
  template <class Stage> void SetStage(Stage s) { gameStage = static_cast<int>(s); }

  // Derived modes call this first from their own Reflect.
  template <class V> void Reflect(V& v) {
    v("isActive", isActive);
    v("canControl", canControl);
    v("gameStage", gameStage);
  }
};
