/*
 * Feeds one height to the stage effects and the camera holder, whether it arrives as a value or as
 * a progress. Init has to run first, because it measures valueLengh and both conversions yield 0
 * without it. From then on Update and direct callers meet in SetValue, which picks the stages,
 * moves the camera and remembers the height, so that Update can skip a repeat.
 */
#include "modes/tossup/TossUpScene_Base.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/GameLinks.h"
#include "input/Camera_Ctrl.h"
#include "util/Public_Ctrl.h"

HOIST_REGISTER_COMPONENT(TossUpScene_Base)

void TossUpScene_Base::Awake() {
  // One log line per scene for missing pieces; the game still runs without them.
  if (tossUpStages.empty()) Debug::LogWarning("TossUpScene_Base: no stage effects; the sky stays still");
  if (!topPoint || !lowPoint) Debug::LogWarning("TossUpScene_Base: topPoint or lowPoint missing");
}

void TossUpScene_Base::Init(float v) {
  valueLengh = 0;
  for (TossUpStage_Base* stage : tossUpStages) {
    if (!stage) continue;
    valueLengh = std::max(valueLengh, stage->maxValue);
    stage->SetValue(v);
  }
  value = v;
  progress = GetProgressByValue(v);
  // Makes the next Update push even an unchanged value, since the loop above bypasses SetValue and
  // its isUsed bookkeeping.
  havePushed_ = false;
  game_links::Stop("MoveCamera");
  Camera* cam = Camera::main();
  if (cam && cameraCase) {
    cam->transform()->SetParent(cameraCase, false);
    cam->transform()->SetLocalPosition(Vector3(0, 0, 0));
  }
  bool shortScreen = ShortScreen();
  if (topPoint) topPoint->SetLocalPosition(Vector3(0, shortScreen ? topPointPadHeight : topPointNormalHeight, 0));
  if (lowPoint) lowPoint->SetLocalPosition(Vector3(0, shortScreen ? lowPointPadHeight : lowPointNormalHeight, 0));
  if (Camera_Ctrl::instance) Camera_Ctrl::instance->SetCameraDistancePerformance(cameraSize(), 0);
  MoveCamera(v);
}

void TossUpScene_Base::Update() {
  if (isValueOrProgress) {
    if (!havePushed_ || pushed_ != value) SetValue(value, false);
    progress = GetProgressByValue(value);
  } else {
    // Pushes every frame, without the repeat check of the value branch.
    SetProgress(progress, false);
    value = GetValueByProgress(progress);
  }
}

void TossUpScene_Base::SetValue(float v, bool isReal) {
  value = v;
  pushed_ = v;
  havePushed_ = true;
  for (TossUpStage_Base* stage : tossUpStages) {
    if (!stage) continue;
    bool inside = stage->minValue <= v && v <= stage->maxValue;
    if (isReal || inside || stage->iskeepRun) {
      stage->isUsed = true;
      stage->SetValue(v);
    } else if (stage->isUsed) {
      // With a band of 0 to 1, going from 0.9 to 1.2 delivers 1.2 once; clearing the flag then
      // keeps the stage quiet until it is re-entered.
      stage->isUsed = false;
      stage->SetValue(v);  // once more, so it settles at the edge of its band
    }
  }
  MoveCamera(v);
}

void TossUpScene_Base::SetProgress(float p, bool isReal) {
  SetValue(GetValueByProgress(p), isReal);
  // Keeps p as given, even outside 0..1, although the pushed value came from the clamped one.
  progress = p;
}

void TossUpScene_Base::MoveCamera(float v) {
  if (!cameraCase) return;
  float band = cameraPosMaxValue - cameraPosMinValue;
  // A band from 1 to 3 puts v = 2 at t = 0.5; an empty band would divide by zero, so it switches
  // ends at cameraPosMaxValue instead.
  float t = band != 0 ? Mathf::Clamp01((v - cameraPosMinValue) / band) : (v >= cameraPosMaxValue ? 1.0f : 0.0f);
  cameraCase->SetLocalPosition(Vector3::LerpUnclamped(cameraInitPos, cameraTargetPos, t));
}

float TossUpScene_Base::GetProgressByValue(float v) const { return valueLengh > 0 ? v / valueLengh : 0; }

float TossUpScene_Base::GetValueByProgress(float p) const { return valueLengh * Mathf::Clamp01(p); }

bool TossUpScene_Base::ShortScreen() { return Public_Ctrl::screenModel() == ScreenModel::Short; }
