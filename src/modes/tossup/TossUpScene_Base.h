#pragma once
// The toss game's sky: turns one number, the scene value (the height of the tossed item; 1 = 100 m),
// into everything that moves. Each frame it pushes the value to its stage effects and slides the camera
// holder between two positions over a band of heights. It also carries the tables the toss mode reads by
// height (toss times, flight curves, record markers, the peak per figure level) and the points of the
// game: the top point (parent of the item during a toss) with the ground point below it, the holder of
// the figure and the holder of the main camera.
//
// The ground point is a child of the top point, so the item (also under the top point) falls toward the
// ground point's local position.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "modes/tossup/TossUpStageData.h"
#include "modes/tossup/TossUpStage_Base.h"

class Transform;

class TossUpScene_Base : public Component {
  HOIST_COMPONENT(TossUpScene_Base)
public:
  std::vector<TossUpStage_Base*> tossUpStages;
  float valueLengh = 0;        // the largest maxValue of the stages (computed in Init)
  float reactionStage = 1;     // toss peaks below it make the figure cry "near", others "far"
  AnimationCurve itemScaleCurve;
  float itemScaleStage = 1;    // item shrink by value / itemScaleStage
  AnimationCurve itemPosCurve;
  float itemPosStage = 1;      // item rise toward the top point by value / itemPosStage
  float firstStage = 0.3f;     // peak of the first toss of a game
  std::vector<TossUpStageLevelData> tossUpStageDatas;  // one per figure level
  bool isTestRecordData = false;
  TossUpStageRecordDataGroup tossUpStageRecordDataGroup;
  TossUpStageTimeDataGroup tossUpStageTimeDataGroup;
  TossUpStageMoveCurveDataGroup tossUpStageMoveCurveDataGroup;
  Transform* topPoint = nullptr;
  float topPointNormalHeight = 0, topPointPadHeight = 0;  // local y of topPoint on ordinary / Short screens
  Transform* lowPoint = nullptr;
  float lowPointNormalHeight = 0, lowPointPadHeight = 0;  // local y of lowPoint (under topPoint)
  float topToDownStage = 0.5f;  // games whose top reaches it land at the end of a flight
  float topToLowTime = 0.64f;   // seconds: the longest drop
  AnimationCurve fallGroundCurve;
  Transform* unitCase = nullptr;    // holder of the figure during the game
  Transform* cameraCase = nullptr;  // holder of the main camera
  float normalCameraSize = 7, padCameraSize = 6;
  float cameraPosMinValue = 0, cameraPosMaxValue = 1;
  Vector3 cameraInitPos, cameraTargetPos;  // camera holder's local position at the two ends of its band
  bool isValueOrProgress = true;  // true: the value drives; false: the progress drives
  float value = 0;
  float progress = 0;

  template <class V> void Reflect(V& v) {
    v("tossUpStages", tossUpStages);
    v("reactionStage", reactionStage);
    v("itemScaleCurve", itemScaleCurve);
    v("itemScaleStage", itemScaleStage);
    v("itemPosCurve", itemPosCurve);
    v("itemPosStage", itemPosStage);
    v("firstStage", firstStage);
    v("tossUpStageDatas", tossUpStageDatas);
    v("isTestRecordData", isTestRecordData);
    v("tossUpStageRecordDataGroup", tossUpStageRecordDataGroup);
    v("tossUpStageTimeDataGroup", tossUpStageTimeDataGroup);
    v("tossUpStageMoveCurveDataGroup", tossUpStageMoveCurveDataGroup);
    v("topPoint", topPoint);
    v("topPointNormalHeight", topPointNormalHeight);
    v("topPointPadHeight", topPointPadHeight);
    v("lowPoint", lowPoint);
    v("lowPointNormalHeight", lowPointNormalHeight);
    v("lowPointPadHeight", lowPointPadHeight);
    v("topToDownStage", topToDownStage);
    v("topToLowTime", topToLowTime);
    v("fallGroundCurve", fallGroundCurve);
    v("unitCase", unitCase);
    v("cameraCase", cameraCase);
    v("normalCameraSize", normalCameraSize);
    v("padCameraSize", padCameraSize);
    v("cameraPosMinValue", cameraPosMinValue);
    v("cameraPosMaxValue", cameraPosMaxValue);
    v("cameraInitPos", cameraInitPos);
    v("cameraTargetPos", cameraTargetPos);
    v("isValueOrProgress", isValueOrProgress);
    v("value", value);
    v("progress", progress);
  }

  void Awake() override;
  // Each frame: pushes the value (or the progress) to the stages and the camera holder.
  void Update() override;

  // Sets up for a game at `value`: measures the sky, puts the main camera under the holder, and sizes
  // the camera and the two points for the screen's shape.
  void Init(float value);
  // Pushes a value to the stages and the camera holder. With isReal every stage gets it; otherwise a
  // stage gets it inside its closed band, when it keeps running, or once more right after it left.
  void SetValue(float value, bool isReal);
  void SetProgress(float progress, bool isReal);

  // value / valueLengh (unclamped; 0 for a sky of no length).
  float GetProgressByValue(float v) const;
  // 0 .. valueLengh by the clamped progress.
  float GetValueByProgress(float p) const;
  float valueGetProgress() const { return GetProgressByValue(value); }
  float progressGetValue() const { return GetValueByProgress(progress); }

  // Whether the screen counts as Short (tablet-like) for the camera size and the point heights.
  static bool ShortScreen();
  float cameraSize() const { return ShortScreen() ? padCameraSize : normalCameraSize; }

private:
  void MoveCamera(float v);
  float pushed_ = -1;  // the value last pushed (Update skips a value the mode already pushed this frame)
  bool havePushed_ = false;
};
