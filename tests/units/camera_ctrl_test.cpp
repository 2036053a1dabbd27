// The camera's shake around its rest position and its zoom.
#include "engine/render/Camera.h"
#include "input/Camera_Ctrl.h"
#include "units_rig.h"

// Puts a camera with its controller at a rest position off the origin, so a camera that returned
// to zero instead would be noticed.
class CameraRig : public UnitsRig {
protected:
  CameraRig() {
    GameObject* g = GameObject::Create("Main Camera");
    g->transform()->SetPosition(rest);
    cam = g->AddComponent<Camera>();
    ctrl = g->AddComponent<Camera_Ctrl>();
  }
  Vector3 pos() const { return cam->transform()->position(); }
  // Initialised before the constructor body runs, so SetPosition already gets the real value.
  const Vector3 rest{2, 3, -10};
  Camera* cam = nullptr;
  Camera_Ctrl* ctrl = nullptr;
};

// At 80 frames per second the 40 checked frames cover 0.5 s, inside the 0.64 passed to Shake; the
// 20 after the loop reach 0.75 s, past its end.
TEST_F(CameraRig, AShakeJittersWithinItsRangeAndReturnsToRest) {
  ctrl->Shake(0.64f, 0.016f, 20);
  bool moved = false;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    EXPECT_LE(std::abs(pos().x - rest.x), 0.016f + 1e-5f);
    EXPECT_LE(std::abs(pos().y - rest.y), 0.016f + 1e-5f);
    EXPECT_FLOAT_EQ(pos().z, rest.z);
    moved = moved || pos() != rest;
  }
  EXPECT_TRUE(moved);
  Frames(20);
  EXPECT_EQ(pos(), rest);
  EXPECT_EQ(ctrl->initPos, Camera_Ctrl::kNoShake);
}

TEST_F(CameraRig, ASecondShakeKeepsTheFirstRestPosition) {
  ctrl->Shake(0.5f, 0.5f, 20);
  Frames(10);
  ASSERT_NE(pos(), rest);
  ctrl->Shake(0.5f, 0.5f, 20);  // the first stops where it is
  // Taking the jittered position as rest here would leave the camera displaced for good.
  EXPECT_EQ(ctrl->initPos, rest);
  Frames(60);
  EXPECT_EQ(pos(), rest);
}

TEST_F(CameraRig, AShakeWithoutRangeKeepsTheCameraStill) {
  ctrl->Shake(0.3f, 0, 20);
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_EQ(pos(), rest);
  }
}

TEST_F(CameraRig, ZoomAtOnceOrSmoothlyAndASmoothZoomOverridesAnImmediateOne) {
  cam->orthographicSize = 5;
  ctrl->SetCameraDistancePerformance(7, 0);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
  ctrl->SetCameraDistancePerformance(9, 0.32f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7) << "the first step shows the start";
  // 12 frames are 0.15 s of the 0.32 s change, so the size must lie strictly between both ends. By
  // the last check 33 frames, about 0.41 s, have passed.
  Frames(12);
  EXPECT_GT(cam->orthographicSize, 7);
  EXPECT_LT(cam->orthographicSize, 9);
  ctrl->SetCameraDistancePerformance(4, 0);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 4);
  Frames(1);
  EXPECT_GT(cam->orthographicSize, 7) << "the running change takes over again";
  Frames(20);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 9);
}
