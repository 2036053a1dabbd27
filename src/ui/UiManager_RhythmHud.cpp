// UiManager: the rhythm strip on the "Game" panel. "Rythm_Case_0" holds the lane graphic, the judgement
// point "Point_Image", the notes' parent "RythmStages_Case" with the note template "Stage_Image", and the
// judgement flash ("Judge_Text", "JudgeBurst_Image"). Notes are pooled copies of the template (pool class
// "Game", group = the template's instance id).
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
constexpr float kBurstTime = 0.32f;

// Reused argument list of the handler cache (no allocation per call).
std::vector<AnyObject>& RhythmArgs(std::initializer_list<AnyObject> values) {
  // One vector serves every call, so the next call overwrites its values. It holds bare addresses
  // of the caller's variables, which are good only while that caller runs: a handler must copy
  // whatever its timed callbacks read later, as ShowRythmJudge does with the judgement.
  static std::vector<AnyObject> args;
  args.assign(values);
  return args;
}

// T has to be the type whose address the caller stored at index i. The order of the list given to
// RhythmArgs and the indices used in the handler must therefore change together.
template <class T> T& ArgRef(const std::vector<AnyObject>& a, size_t i) { return *static_cast<T*>(a[i]); }

// Works on a copy of the colour and writes it back whole, so red, green and blue stay as they are.
void SetAlpha(Graphic* g, float a) {
  Color c = g->color;
  c.a = a;
  g->color = c;
}

struct JudgeLook {
  const char* word;
  Color color;
};

// 2 and 1 are the two hits; 0 and every other value read as a miss.
JudgeLook LookOf(int judge) {
  switch (judge) {
    case 2: return {"Perfect", Color(1.0f, 0.84f, 0.25f, 1)};
    case 1: return {"Good", Color(0.45f, 0.9f, 0.4f, 1)};
    default: return {"Miss", Color(1.0f, 0.38f, 0.38f, 1)};
  }
}

}  // namespace

void UiManager::ShowHideRythm_Case_0(bool isSwitch, float time) {
  const char* op = "ShowHideRythm_Case_0";
  FadeInstrument(FindPart(modeEffects_.rhythmCase, GamePanel(op), "Rythm_Case_0", op), isSwitch, time, true, false,
                 true, 0.16f);
}

// Takes a note from the pool, puts it at its starting place and fills pack with its path, timing
// and components. The outer lambda finds the elements and returns an empty event if one is
// missing; the inner one does the work of a call with what was captured.
CircleRhythm_0_Ctrl* UiManager::CreateRhythmStage(float range, float time, RhythmPack_0& pack) {
  static const std::string key = "CreateRhythmStage";
  AnyObject made = RunHandler(
      key,
      [this]() -> ObjectsEvent {
        const char* op = "CreateRhythmStage";
        GameObject* caseObj = GetElement("Panel", "Game", "Rythm_Case_0", op);
        RectTransform* caseRect = GetElementComponent<RectTransform>(caseObj, "Rythm_Case_0", op);
        GameObject* stages = caseObj ? GetElement(caseObj, "RythmStages_Case", op) : nullptr;
        GameObject* note = stages ? GetElement(stages, "Stage_Image", op) : nullptr;
        RectTransform* noteRect = GetElementComponent<RectTransform>(note, "Stage_Image", op);
        RectTransform* point = GetElement<RectTransform>("Panel", "Game", "Point_Image", op);
        // The test on note stands last, so note is dereferenced only once its rect has been found.
        if (!caseRect || !noteRect || !point || !note->GetComponent<CircleRhythm_0_Ctrl>()) {
          if (note && !note->GetComponent<CircleRhythm_0_Ctrl>()) ReportMissing("Stage_Image (CircleRhythm_0_Ctrl)", op);
          return {};
        }
        // Strip width plus half a note: with a strip 800 wide and a note 120 wide, x is 860. It is
        // measured when the handler is built and captured by value, so a later change of size does
        // not reach that handler.
        const Vector3 initPos(caseRect->size().x + 0.5f * noteRect->size().x, 0, 0);
        const std::string group = std::to_string(note->GetInstanceID());
        return ObjectsEvent([note, point, initPos, group](const std::vector<AnyObject>& a) -> AnyObject {
          float r = ArgRef<float>(a, 0), t = ArgRef<float>(a, 1);
          RhythmPack_0& p = ArgRef<RhythmPack_0>(a, 2);
          GameObject* copy = Public_Ctrl::Create("Game", group, note, note->transform()->parent(), Vector3(), 0);
          // Leaves before pack is written, so without a copy pack keeps its former contents.
          if (!copy) return nullptr;
          // Read at each call, unlike initPos, so a new note aims at where the point is now.
          Vector2 target = point->anchoredPosition();
          p.initPos = initPos;
          p.targetPos = Vector3(target.x, target.y, 0);
          p.range = r;
          p.time = t;
          p.progress = 0;
          p.rect = copy->GetComponent<RectTransform>();
          p.image = copy->GetComponent<Image>();
          p.circleRhythm_Ctrl = copy->GetComponent<CircleRhythm_0_Ctrl>();
          // A pooled copy can still carry the tint and place of its last use, so both are set
          // anew.
          if (p.image) p.image->color = Color(1, 1, 1, 1);
          if (p.rect) p.rect->SetAnchoredPosition(Vector2(initPos.x, initPos.y));
          if (p.circleRhythm_Ctrl) p.circleRhythm_Ctrl->Init(r);
          return p.circleRhythm_Ctrl;
        });
      },
      RhythmArgs({&range, &time, &pack}));
  return static_cast<CircleRhythm_0_Ctrl*>(made);
}

void UiManager::ShowRythmJudge(int judge) {
  static const std::string key = "ShowRythmJudge";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        const char* op = "ShowRythmJudge";
        Text* text = GetElement<Text>("Panel", "Game", "Judge_Text", op);
        // Only the word is required. Without the burst or the point, just that effect is left out.
        if (!text) return {};
        Image* burst = GetElement<Image>("Panel", "Game", "JudgeBurst_Image", op);
        RectTransform* point = GetElement<RectTransform>("Panel", "Game", "Point_Image", op);
        return ObjectsEvent([this, text, burst, point](const std::vector<AnyObject>& a) -> AnyObject {
          const int j = ArgRef<int>(a, 0);
          const JudgeLook look = LookOf(j);
          GameObject* word = text->gameObject();
          word->SetActive(true);
          text->text = look.word;
          text->color = look.color;
          Transform* wt = word->transform();
          Public_Ctrl* pc = Public_Ctrl::Instance();
          auto pop = [text, wt](float r) {
            // r counts down from kFlashIn + kFlashHold + kFlashIn: pop in, hold, fade out.
            const float total = 2 * kFlashIn + kFlashHold, t = total - r;
            // t runs from 0 to 0.8. At 0.08 the scale is 1.25, from 0.16 to 0.64 the word rests at
            // full size and opaque, and at 0.72 the alpha is 0.08 / 0.16 = 0.5.
            float s = t < kFlashIn ? Mathf::Lerp(1.5f, 1.f, t / kFlashIn) : 1.f;
            wt->SetLocalScale(Vector3(s, s, 1));
            SetAlpha(text, t < kFlashIn + kFlashHold ? 1.f : Mathf::Clamp01(r / kFlashIn));
          };
          if (pc) {
            pc->KeepTimeDoing(2 * kFlashIn + kFlashHold, ClockState(Clock::Scaled), "RythmJudge", pop, [word] {
              if (word->IsValid()) word->SetActive(false);
            });
          } else {
            // With 0.64 left, t is 0.16, the end of the pop, so this single call leaves the word
            // at scale 1 and opaque.
            pop(kFlashIn + kFlashHold);
          }
          if (point) {
            // The point answers every judgement with a short kick.
            Transform* pt = point->transform();
            // The point jumps to this scale and eases back to 1 as r falls: a 0 makes it dip, a
            // hit makes it swell. With 1.2 it passes 1.1 at r = 0.08.
            float kick = j == 0 ? 0.9f : 1.2f;
            if (pc)
              pc->KeepTimeDoing(kFlashIn, ClockState(Clock::Scaled), "RythmPoint", [pt, kick](float r) {
                float s = Mathf::Lerp(1.f, kick, r / kFlashIn);
                pt->SetLocalScale(Vector3(s, s, 1));
              });
          }
          if (burst && j == 2) {
            GameObject* b = burst->gameObject();
            b->SetActive(true);
            Transform* bt = b->transform();
            auto grow = [burst, bt](float r) {
              // t grows from 0 to 1 while r falls. Halfway, at r = 0.16, the burst has scale 1.1
              // and alpha 0.5.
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
          return text;
        });
      },
      RhythmArgs({&judge}));
}
