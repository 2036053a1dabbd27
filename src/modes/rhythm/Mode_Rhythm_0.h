#pragma once
// The music game (mode type "Rhythm_0"). The first score of the score file plays with its music; one
// second before each beat's cell a note starts sliding along the rhythm strip of the "Game" panel toward
// the judgement point, and a tap judges the oldest live note ("Good", "Perfect" or a miss, see
// RhythmPack_0.h). A hit makes the figure dance one of its skin's `danceActionNames` (never the same one
// twice in a row when the skin has two or more) and pays experience at once: the figure's force for
// "Good", force × 1.5 rounded half to even for "Perfect". Between hits the figure sways on its own.
//
// The beat spawner runs in the fixed step and reads the music's playback position from the playing
// audio source, so notes stay on the beat when frames are slow (headless runs: the null audio device
// advances it by the frame clock). The game cannot be lost: when the score runs out (one second before
// the end of its last cell) it finishes as won, takes level-ups one at a time, then hands over to TossUp
// when the scene has it and the record allows, or shows the settlement.
//
// A score resource that is missing or unreadable, a score without cells, a cell interval of 0 or less,
// or music that cannot be found: one log line, and the game finishes as won with nothing to play.
#include <optional>
#include <string>
#include <vector>

#include "data/ValuePacks.h"
#include "engine/core/Reflect.h"
#include "modes/Mode_Base.h"
#include "modes/rhythm/MusicScoreData.h"
#include "modes/rhythm/RhythmPack_0.h"

class AudioSource;

class Mode_Rhythm_0 : public Mode_Base {
  HOIST_COMPONENT(Mode_Rhythm_0)
public:
  static constexpr float kNoteRange = 160;  // judgement scale, UI units
  static constexpr float kNoteTime = 1;     // a note's life, seconds (it is created that long before its cell)

  // ---- authored ----
  AudioSource* audioSource = nullptr;  // plays the music

  // ---- run time ----
  std::vector<RhythmPack_0> rhythmDatas;            // live notes, oldest first
  std::optional<MusicsScoreData> musicsScoreData;   // none when the score resource could not be read
  ClipScoreData clipScoreData;                      // working copy of the score being played
  bool figureFreeDance = false;
  std::optional<DoubleFloatPack> lastDoubleFloatPack;  // the dance of the previous hit

  template <class V> void Reflect(V& v) {
    Mode_Base::Reflect(v);
    v("audioSource", audioSource);
    v("figureFreeDance", figureFreeDance);
  }

  std::string modeType() const override { return "Rhythm_0"; }
  void InitGame(int level) override;
  void StartGame() override;
  void RunGame() override;
  void FixedRunGame() override;
  void Revive() override {}
  void FinishGame(bool result) override;
  void JudgeGame() override {}
  void NextRound() override {}

  void Awake() override;
  void LoadData();

  // The note of the oldest live note, or null.
  CircleRhythm_0_Ctrl* currentRhythmObject() const {
    return rhythmDatas.empty() ? nullptr : rhythmDatas.front().circleRhythm_Ctrl;
  }
  // Creates a note at the strip's entry (through the screen manager's "CreateRhythmStage" handler).
  void CreateRhythmStage(float range, float time);

  // The dances a hit may pick now: the skin's dance actions except the previous one (the skin's only one
  // again when it has just one), or (1, 0) and (1, 1) when the skin has none.
  const std::vector<DoubleFloatPack>& DanceCandidates(const std::vector<DoubleFloatPack>& skinDances);
  // Experience of a hit: `force` for Good, force × 1.5 rounded half to even for Perfect.
  static int HitExp(int force, bool perfect);

  // Tap counters of the current game (tests, the state dump).
  int goodCount = 0, perfectCount = 0, missCount = 0;

private:
  void NoteStep(RhythmPack_0& pack);
  void Hit(RhythmPack_0& pack, RhythmJudge judge);
  void Miss();
  void RemoveNote(const RhythmPack_0& pack);
  void ClearNotes();
  void StopMusic();
  // True when the score and its music can be played; otherwise one log line and false.
  bool PrepareScore();

  std::vector<DoubleFloatPack> candidates_;
  bool musicStarted_ = false;
};
