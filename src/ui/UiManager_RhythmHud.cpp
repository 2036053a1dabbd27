// UiManager: the rhythm strip on the "Game" panel. "Rythm_Case_0" holds the lane graphic, the judgement
// point "Point_Image", the notes' parent "RythmStages_Case" with the note template "Stage_Image", and the
// judgement flash ("Judge_Text", "JudgeBurst_Image"), each found by name once and kept in rhythm_. Notes
// are pooled copies of the template (pool class "Game", group = the template's instance id).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/rhythm/RhythmPack_0.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

namespace {

constexpr float kFlashIn = 0.16f;    // the judgement word pops in over this
constexpr float kFlashHold = 0.48f;  // then stays this long and fades over kFlashIn
// Shorter than the word's flash, which lasts 0.16 + 0.48 + 0.16 = 0.8 in all, so the burst has
// faded out while the word still holds.
constexpr float kBurstTime = 0.32f;

// Changes the alpha alone and keeps the red, green and blue, so a fade does not disturb the
// judgement's colour set before it.
void SetAlpha(Graphic* g, float a) {
  Color c = g->color;
  c.a = a;
  g->color = c;
}

struct JudgeLook {
  const char* word;
  Color color;
};

// Miss leaves the switch for the shared return below, so a value outside the three cases also gets
// the Miss look.
JudgeLook LookOf(RhythmJudge judge) {
  switch (judge) {
    case RhythmJudge::Perfect: return {"Perfect", Color(1.0f, 0.84f, 0.25f, 1)};
    case RhythmJudge::Good: return {"Good", Color(0.45f, 0.9f, 0.4f, 1)};
    case RhythmJudge::Miss: break;
  }
  return {"Miss", Color(1.0f, 0.38f, 0.38f, 1)};
}

}  // namespace

void UiManager::ShowHideRythm_Case_0(bool isSwitch, float time) {
  const char* op = "ShowHideRythm_Case_0";
  FadeInstrument(FindPart(modeEffects_.rhythmCase, GamePanel(op), "Rythm_Case_0", op), isSwitch, time, true, false,
                 true, 0.16f);
}

// Returns null when a needed part or the pooled copy is not there. `p` is written only once the
// copy exists, so after a null it still holds what the caller had in it.
CircleRhythm_0_Ctrl* UiManager::CreateRhythmStage(float range, float time, RhythmPack_0& p) {
  const char* op = "CreateRhythmStage";
  GameObject* strip = FindPart(modeEffects_.rhythmCase, GamePanel(op), "Rythm_Case_0", op);
  RectTransform* caseRect = OwnPart(rhythm_.caseRect, strip, "Rythm_Case_0", op);
  GameObject* stages = FindPart(rhythm_.stages, strip, "RythmStages_Case", op);
  GameObject* note = FindPart(rhythm_.note, stages, "Stage_Image", op);
  RectTransform* noteRect = OwnPart(rhythm_.noteRect, note, "Stage_Image", op);
  RectTransform* point = FindPart(rhythm_.point, GamePanel(op), "Point_Image", op);
  if (!caseRect || !noteRect || !point) return nullptr;
  // Checked on the template before a copy is taken, so a template without the controller takes
  // nothing from the pool.
  if (!note->GetComponent<CircleRhythm_0_Ctrl>()) {
    ReportMissing("Stage_Image (CircleRhythm_0_Ctrl)", op);
    return nullptr;
  }
  // The entry is worked out on the first note and then kept, so later notes start from the same x
  // even if the strip is resized. A strip 900 wide with a note 100 wide gives 900 + 50 = 950.
  if (!rhythm_.entryFixed) {
    rhythm_.entry = Vector3(caseRect->size().x + 0.5f * noteRect->size().x, 0, 0);
    rhythm_.entryFixed = true;
  }
  GameObject* copy = Public_Ctrl::Create("Game", std::to_string(note->GetInstanceID()), note,
                                         note->transform()->parent(), Vector3(), 0);
  if (!copy) return nullptr;
  // Read afresh for each note: a point that has moved changes the target of new notes, while
  // earlier packs keep the one they were given.
  const Vector2 target = point->anchoredPosition();
  p.initPos = rhythm_.entry;
  p.targetPos = Vector3(target.x, target.y, 0);
  p.range = range;
  p.time = time;
  p.progress = 0;
  p.rect = copy->GetComponent<RectTransform>();
  p.image = copy->GetComponent<Image>();
  p.circleRhythm_Ctrl = copy->GetComponent<CircleRhythm_0_Ctrl>();
  // A reused copy can still carry the tint and position of its last run, so both are set again
  // before Init.
  if (p.image) p.image->color = Color(1, 1, 1, 1);
  if (p.rect) p.rect->SetAnchoredPosition(Vector2(p.initPos.x, p.initPos.y));
  if (p.circleRhythm_Ctrl) p.circleRhythm_Ctrl->Init(range);
  return p.circleRhythm_Ctrl;
}

// The word is required: without it the point's kick and the burst are skipped too.
void UiManager::ShowRythmJudge(RhythmJudge j) {
  const char* op = "ShowRythmJudge";
  Text* text = FindPart(rhythm_.judge, GamePanel(op), "Judge_Text", op);
  if (!text) return;
  Image* burst = FindPart(rhythm_.burst, GamePanel(op), "JudgeBurst_Image", op);
  RectTransform* point = FindPart(rhythm_.point, GamePanel(op), "Point_Image", op);
  const JudgeLook look = LookOf(j);
  GameObject* word = text->gameObject();
  word->SetActive(true);
  text->text = look.word;
  text->color = look.color;
  Transform* wt = word->transform();
  Public_Ctrl* pc = Public_Ctrl::Instance();
  // At r = 0.72, t is 0.08: half way through the pop, scale 1.25, opaque. At r = 0.08, t is 0.72,
  // past the hold's end at 0.64: scale 1, alpha 0.5.
  auto pop = [text, wt](float r) {
    // r counts down from kFlashIn + kFlashHold + kFlashIn: pop in, hold, fade out.
    const float total = 2 * kFlashIn + kFlashHold, t = total - r;
    float s = t < kFlashIn ? Mathf::Lerp(1.5f, 1.f, t / kFlashIn) : 1.f;
    wt->SetLocalScale(Vector3(s, s, 1));
    SetAlpha(text, t < kFlashIn + kFlashHold ? 1.f : Mathf::Clamp01(r / kFlashIn));
  };
  if (pc) {
    pc->KeepTimeDoing(2 * kFlashIn + kFlashHold, ClockState(Clock::Scaled), "RythmJudge", pop, [word] {
      if (word->IsValid()) word->SetActive(false);
    });
  } else {
    // With no timer to drive it, the word is drawn once at the end of its pop, full size and
    // opaque.
    pop(kFlashIn + kFlashHold);
  }
  if (point && pc) {
    // The point answers every judgement with a short kick.
    Transform* pt = point->transform();
    float kick = j == RhythmJudge::Miss ? 0.9f : 1.2f;
    pc->KeepTimeDoing(kFlashIn, ClockState(Clock::Scaled), "RythmPoint", [pt, kick](float r) {
      // The kick is strongest at the start and eases back to 1 as r runs down: a hit goes from 1.2
      // through 1.1 at half time, a miss from 0.9 through 0.95.
      float s = Mathf::Lerp(1.f, kick, r / kFlashIn);
      pt->SetLocalScale(Vector3(s, s, 1));
    });
  }
  if (burst && j == RhythmJudge::Perfect) {
    GameObject* b = burst->gameObject();
    b->SetActive(true);
    Transform* bt = b->transform();
    // Growth and fade share t: at r = 0.16 the burst is at scale 1.1 and half transparent.
    auto grow = [burst, bt](float r) {
      float t = 1 - r / kBurstTime;
      float s = Mathf::Lerp(0.6f, 1.6f, t);
      bt->SetLocalScale(Vector3(s, s, 1));
      SetAlpha(burst, 1 - t);
    };
    if (pc)
      pc->KeepTimeDoing(kBurstTime, ClockState(Clock::Scaled), "RythmBurst", grow, [b] {
        if (b->IsValid()) b->SetActive(false);
      });
  }
}
