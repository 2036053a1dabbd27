/*
 * Plays a scored piece of music and judges taps against notes that slide along a strip. The fixed
 * step turns the music's playback position into a cell of the score and adds a note to rhythmDatas
 * when that cell holds a beat; the frame step hands a tap to the oldest note, then moves, judges
 * or expires each one. Both steps do nothing unless isActive is set, and the fixed step also waits
 * for musicStarted_, so StartGame has to prepare the score before any note appears. Hits pay
 * experience on the spot, and FinishGame passes the result to the ModeFlow.
 */
#include "modes/rhythm/Mode_Rhythm_0.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "data/FigureSkin.h"
#include "game/GameManager.h"
#include "game/GameLinks.h"
#include "modes/ModeFlow.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"

HOIST_REGISTER_COMPONENT(Mode_Rhythm_0)
HOIST_REGISTER_COMPONENT(CircleRhythm_0_Ctrl)

namespace links = game_links;
using game_links::Gm;
using game_links::Ui;

namespace {

// Together with progress 1 this makes RhythmPack_0::kEnd (1.32), so a missed note's scale reaches
// 0 just as it expires. Change the two together.
constexpr float kShrink = 0.32f;      // a passed note shrinks away over this much progress; hit/miss animations too
constexpr float kGoodPose = 0.32f;    // the dance's fast sway after a Good
constexpr float kPerfectPose = 0.64f; // ... after a Perfect

const Color kRed(1.0f, 0.33f, 0.33f, 1);
const Color kGreen(0.36f, 0.86f, 0.36f, 1);
const Color kBlue(0.31f, 0.62f, 1.0f, 1);
}  // namespace

void CircleRhythm_0_Ctrl::Init(float /*range*/) {
  transform()->SetLocalScale(Vector3(1, 1, 1));
  pressed = false;
  progress = 0;
}

// ---------------------------------------------------------------- set-up

void Mode_Rhythm_0::Awake() {
  rhythmDatas.reserve(32);
  candidates_.reserve(8);
  LoadData();
}

void Mode_Rhythm_0::LoadData() { musicsScoreData = MusicScoreFile::LoadResource(); }

// nearbyint follows the current rounding mode, by default half to even: a force of 3 gives 4.5 and
// pays 4, a force of 5 gives 7.5 and pays 8.
int Mode_Rhythm_0::HitExp(int force, bool perfect) {
  if (!perfect) return force;
  return static_cast<int>(std::nearbyint(static_cast<double>(force) * 1.5));  // halves to even
}

void Mode_Rhythm_0::InitGame(int /*level*/) {
  isActive = false;
  StopMusic();
  ClearNotes();
  if (Ui()) Ui()->AppendPanel({"Public"});
  links::PlayAnime(0);
}

// Clearing musicStarted_ matters as much as the stop: FixedRunGame would otherwise take the silent
// source for music that has run out and finish the game.
void Mode_Rhythm_0::StopMusic() {
  if (audioSource && audioSource->IsValid()) audioSource->Stop();
  musicStarted_ = false;
}

void Mode_Rhythm_0::ClearNotes() {
  rhythmDatas.clear();
  if (!Ui()) return;
  // The notes of an earlier game: back to the pool, so a new game starts with an empty strip.
  if (GameObject* game = Ui()->sundries.objectTeam.Get("Panel", "Game")) {
    if (GameObject* note = Public_Ctrl::GetChild(game, "Stage_Image", "RythmStages_Case"))
      links::HideGroup("Game", std::to_string(note->GetInstanceID()));
  }
}

// The checks run from the file down to the clip, and nothing is played until all have passed. On
// failure musicStarted_ stays false, as StartGame calls StopMusic first.
bool Mode_Rhythm_0::PrepareScore() {
  if (!musicsScoreData) {
    Debug::LogError("Mode_Rhythm_0: the score file \"" + std::string(MusicScoreFile::kResource) +
                    "\" is missing or unreadable; nothing to play");
    return false;
  }
  const ClipScoreData* first = musicsScoreData->Item(0);
  if (!first) {
    Debug::LogError("Mode_Rhythm_0: the score file holds no score; nothing to play");
    return false;
  }
  // A copy, because FixedRunGame zeroes each beat as it spawns; the loaded score stays whole for
  // the next game.
  clipScoreData = ClipScoreData(*first);
  if (clipScoreData.Count() == 0) {
    Debug::LogError("Mode_Rhythm_0: the score \"" + clipScoreData.name + "\" has no cells; nothing to play");
    return false;
  }
  // FixedRunGame divides by this interval. Written as !(x > 0) the test also rejects NaN, which x
  // <= 0 would let through.
  if (!(clipScoreData.timeInterval > 0) || !std::isfinite(clipScoreData.timeInterval)) {
    Debug::LogError("Mode_Rhythm_0: the score \"" + clipScoreData.name + "\" has a cell interval of " +
                    std::to_string(clipScoreData.timeInterval) + " s (it must be above 0); nothing to play");
    return false;
  }
  const std::string clipPath = clipScoreData.ClipResourcePath();
  AudioClip* clip = AudioClip::Load(clipPath);
  if (!clip || !audioSource) {
    Debug::LogError("Mode_Rhythm_0: " +
                    (clip ? std::string("the mode has no audio source") : "the music \"" + clipPath + "\" cannot be found") +
                    "; nothing to play");
    return false;
  }
  Debug::Log(AudioResourceName(clipScoreData.name));
  audioSource->clip = clip;
  // A looping clip would never stop and its position would jump back to 0, while FixedRunGame
  // relies on a stopped source to notice the end of the music.
  audioSource->loop = false;
  audioSource->Play();
  musicStarted_ = true;
  return true;
}

void Mode_Rhythm_0::StartGame() {
  isActive = true;
  figureFreeDance = true;
  lastDoubleFloatPack.reset();
  goodCount = perfectCount = missCount = 0;
  if (Gm()) Gm()->canReviveCount = 1;
  ClearNotes();
  if (Ui()) {
    Ui()->ShowPanel({"Game", "Public"});
    Ui()->ShowHideRythm_Case_0(true, 0.32f);
  }
  StopMusic();
  if (!PrepareScore()) FinishGame(true);  // won with nothing to play: the menu comes back as after any win
}

// ---------------------------------------------------------------- play

void Mode_Rhythm_0::FixedRunGame() {
  if (!isActive) return;
  if (!audioSource || !musicStarted_) return;
  // Music that stopped before the score ran out (a score longer than its music) ends the game too,
  // instead of starting the score over from a playback position of 0.
  if (!audioSource->isPlaying() && !audioSource->isPaused()) {
    FinishGame(true);
    return;
  }
  const int i = static_cast<int>((audioSource->time() + kNoteTime) / clipScoreData.timeInterval);
  if (i >= clipScoreData.Count()) {
    FinishGame(true);
    return;
  }
  if (clipScoreData.Item(i) == 1) {
    CreateRhythmStage(kNoteRange, kNoteTime);
    clipScoreData.SetItem(i, 0);  // each beat spawns once
  }
}

void Mode_Rhythm_0::CreateRhythmStage(float range, float time) {
  if (!Ui()) return;
  // The entry goes into the list first because the UI call receives it by reference. If no note or
  // no rect comes back, it is taken out again, so no half-built note is stepped.
  rhythmDatas.emplace_back();
  RhythmPack_0& pack = rhythmDatas.back();
  CircleRhythm_0_Ctrl* note = Ui()->CreateRhythmStage(range, time, pack);
  if (!note || !pack.rect) {
    rhythmDatas.pop_back();
    return;
  }
  pack.createTime = links::RunTime();
  note->pressed = false;
  // The pack arrives as an argument and is not captured: packs change address when the vector
  // grows or an older note is erased.
  pack.runEvent = [this](RhythmPack_0& p) { NoteStep(p); };
  note->pressEvent = [note] {
    note->pressed = true;
    note->pressEvent = nullptr;
  };
}

// The tap is handled before the notes are stepped, so it is judged in the same frame, at the
// progress the note had on the previous step. Only the oldest note can receive it.
void Mode_Rhythm_0::RunGame() {
  if (!isActive) return;
  if (Input::GetMouseButtonDown(0)) {
    CircleRhythm_0_Ctrl* current = currentRhythmObject();
    if (current && current->pressEvent) {
      // Run a copy: the event clears itself.
      auto press = std::move(current->pressEvent);
      press();
    }
  }
  if (figureFreeDance) links::SetAnimFloat("Blend", links::SinFunctionGetY(links::RunTime(), 0, 0.5f, 6, 1));
  // Runs from newest to oldest because a step may erase its own note, which shifts only the
  // entries after it. The size is tested again in case a step shrinks the list further.
  for (int i = static_cast<int>(rhythmDatas.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(rhythmDatas.size())) continue;
    RhythmPack_0& pack = rhythmDatas[static_cast<size_t>(i)];
    if (pack.runEvent) pack.runEvent(pack);
  }
}

// Moves a waiting note, or settles one that was tapped or has expired. Every path that calls
// RemoveNote returns right after it, since the erase puts another note, or none, in p's slot.
void Mode_Rhythm_0::NoteStep(RhythmPack_0& p) {
  CircleRhythm_0_Ctrl* note = p.circleRhythm_Ctrl;
  if (!note || !note->IsValid() || !p.rect) {
    RemoveNote(p);
    return;
  }
  if (!note->pressed && p.progress < RhythmPack_0::kEnd) {
    // With a time of 1 s, a note 0.5 s old has progress 0.66; it reaches the judgement point at
    // about 0.76 s and expires at 1 s.
    p.progress = RhythmPack_0::kEnd * Mathf::Clamp01((links::RunTime() - p.createTime) / p.time);
    note->progress = p.progress;
    Vector3 at = p.currentPos();
    p.rect->SetAnchoredPosition(Vector2(at.x, at.y));
    if (p.progress > 1) {
      if (p.image) p.image->color = kRed;
      // At progress 1.2 the scale is 1 - 0.2 / 0.32 = 0.375.
      float s = 1 - Mathf::Clamp01((p.progress - 1) / kShrink);
      note->transform()->SetLocalScale(Vector3(s, s, 1));
    }
    // The step that reaches the end falls through, so the miss is counted in that same frame.
    if (p.progress < RhythmPack_0::kEnd) return;
  }
  if (!note->pressed) {
    // Expired without a tap.
    note->gameObject()->SetActive(false);
    Miss();
    RemoveNote(p);
    return;
  }
  const float d = p.distance();
  // For a range of 160, a distance of 30 lies between 19.2 and 38.4 and is Perfect. A late tap at
  // progress 1.2 gives -32, still above -51.2, and is Good.
  const int state = RhythmPack_0::JudgeState(d, p.range);
  const RhythmJudge judge = RhythmPack_0::JudgeOf(state);
  Debug::Log(std::to_string(d) + "||" + std::to_string(p.range));
  if (judge == RhythmJudge::Miss) {
    // Tapped far too early.
    if (p.image) p.image->color = kRed;
    Transform* t = note->transform();
    GameObject* obj = note->gameObject();
    // The animation outlives the pack, which is erased below, so it captures the transform and the
    // object instead of p. The time passed in counts down, taking the scale from 1 to 0.
    links::Keep(
        kShrink, "",
        [t](float r) {
          float s = Mathf::Clamp01(r / kShrink);
          t->SetLocalScale(Vector3(s, s, 1));
        },
        [obj] {
          if (obj->IsValid()) obj->SetActive(false);
        });
    Miss();
    RemoveNote(p);
    return;
  }
  Hit(p, judge);
  RemoveNote(p);
}

// The result is never empty, so Hit can index it without a check. It refers to candidates_ and is
// overwritten by the next call. With dances (1, 0) and (1, 1) and (1, 0) danced last, only (1, 1)
// is left.
const std::vector<DoubleFloatPack>& Mode_Rhythm_0::DanceCandidates(const std::vector<DoubleFloatPack>& skinDances) {
  static const std::vector<DoubleFloatPack> kFallback = {{1.f, 0.f}, {1.f, 1.f}};
  const std::vector<DoubleFloatPack>& dances = skinDances.empty() ? kFallback : skinDances;
  candidates_.clear();
  for (const DoubleFloatPack& d : dances) {
    bool wasLast = lastDoubleFloatPack && lastDoubleFloatPack->value_0 == d.value_0 &&
                   lastDoubleFloatPack->value_1 == d.value_1;
    if (!wasLast) candidates_.push_back(d);
  }
  // A skin with a single dance dances it again rather than standing still.
  if (candidates_.empty()) candidates_.push_back(dances.front());
  return candidates_;
}

void Mode_Rhythm_0::Hit(RhythmPack_0& p, RhythmJudge judge) {
  const bool perfect = judge == RhythmJudge::Perfect;
  Debug::Log(perfect ? "Perfect" : "Good");
  if (perfect)
    ++perfectCount;
  else
    ++goodCount;
  // The dance.
  static const std::vector<DoubleFloatPack> kNoDances;
  FigureSkinPack* skin = Gm() ? Gm()->currentFigureSkinPack() : nullptr;
  const std::vector<DoubleFloatPack>& choice = DanceCandidates(skin ? skin->danceActionNames : kNoDances);
  const DoubleFloatPack dance = choice[static_cast<size_t>(Random::Range(0, static_cast<int>(choice.size())))];
  lastDoubleFloatPack = dance;
  links::PlayAnime(static_cast<int>(dance.value_0));
  links::SetAnimInt("list", static_cast<int>(dance.value_1));
  // RunGame's idle sway writes the same "Blend" value, so it is held off until the pose below
  // ends.
  figureFreeDance = false;
  const float pose = perfect ? kPerfectPose : kGoodPose;
  const float speed = perfect ? 24.f : 12.f;
  links::Keep(
      pose, "FigurePose",
      [pose, speed](float r) { links::SetAnimFloat("Blend", links::SinFunctionGetY(1 - r / pose, 0, 0.5f, speed, 1)); },
      [this] { figureFreeDance = true; });
  links::Face("Default");
  // The note.
  CircleRhythm_0_Ctrl* note = p.circleRhythm_Ctrl;
  if (p.image) p.image->color = perfect ? kBlue : kGreen;
  Transform* t = note->transform();
  GameObject* obj = note->gameObject();
  links::Keep(
      kShrink, "",
      [t](float r) {
        // Grows from 1 to 1.5 as the time left runs out: with 0.16 s remaining the scale is 1.25.
        float s = 1 + 0.5f * Mathf::Clamp01(1 - r / kShrink);
        t->SetLocalScale(Vector3(s, s, 1));
      },
      [obj] {
        if (obj->IsValid()) obj->SetActive(false);
      });
  if (Ui()) Ui()->ShowRythmJudge(perfect ? RhythmJudge::Perfect : RhythmJudge::Good);
  // Experience, at once.
  if (Gm()) {
    int exp = HitExp(links::CurrentFigureForce(), perfect);
    Gm()->AddExp(exp, 0.5f, Vector3(static_cast<float>(Screen::width()) * 0.5f,
                                    static_cast<float>(Screen::height()) * 0.5f, 0));
  }
}

// Shared by notes that expire and notes tapped too early. The hit pose is stopped so that it does
// not go on writing "Blend" during the miss animation.
void Mode_Rhythm_0::Miss() {
  Debug::Log("Miss");
  ++missCount;
  links::Stop("FigurePose");
  links::PlayAnime(-1);
  if (Ui()) Ui()->ShowRythmJudge(RhythmJudge::Miss);
}

// Finds the index from the address, so the argument has to be the element inside rhythmDatas and
// not a copy. Erasing keeps the rest in order, which currentRhythmObject needs to find the oldest
// note.
void Mode_Rhythm_0::RemoveNote(const RhythmPack_0& pack) {
  const RhythmPack_0* base = rhythmDatas.data();
  const ptrdiff_t i = &pack - base;
  if (i < 0 || i >= static_cast<ptrdiff_t>(rhythmDatas.size())) return;
  rhythmDatas.erase(rhythmDatas.begin() + i);
}

// ---------------------------------------------------------------- the end of a game

void Mode_Rhythm_0::FinishGame(bool result) {
  // Cleared before the flow is consulted, so both steps stop even if the game had already ended.
  // levelFinishEvent comes after that check and is not fired again by a repeated call.
  isActive = false;
  ModeFlow* flow = links::Flow();
  if (!flow || flow->ended()) return;  // a game ends once
  levelFinishEvent();
  // The hits paid real experience at once: nothing provisional to commit, no money.
  GameEnd end;
  end.won = result;
  end.commitsExp = false;
  end.reviveAllowed = true;
  flow->End(std::move(end));
}
