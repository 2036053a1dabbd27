// The orthographic camera: world, viewport and screen points on the 1080x1920 logical screen.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace {

class MediaCamera : public ::testing::Test {
protected:
  MediaCamera() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetPosition(Vector3(1, 2, -10));
    cam = go->AddComponent<Camera>();
    cam->orthographicSize = 5;
  }
  std::unique_ptr<Engine> engine;
  Camera* cam = nullptr;
};

void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(MediaCamera, WorldPointsLandOnTheScreenAndTheViewport) {
  // 1920 pixels show 10 world units: 192 pixels per unit; the view is 1080/192 = 5.625 units wide.
  struct Case {
    Vector3 world, screen, viewport;
  } cases[] = {
      {{1, 2, 0}, {540, 960, 10}, {0.5f, 0.5f, 10}},            // the camera's centre, 10 in front of it
      {{1, 7, 0}, {540, 1920, 10}, {0.5f, 1, 10}},              // top edge
      {{1 - 2.8125f, -3, 5}, {0, 0, 15}, {0, 0, 15}},           // bottom-left corner
      {{2, 2.5f, 0}, {732, 1056, 10}, {732.0f / 1080, 0.55f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world.x * 100 + c.world.y);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(cam->ScreenToWorldPoint(Vector3(c.screen.x, c.screen.y, c.screen.z)), Vector3(c.world.x, c.world.y, c.world.z));
    ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
  }
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6f);
  Rect view = cam->viewRect();
  EXPECT_NEAR(view.x, 1 - 2.8125f, 1e-4f);
  EXPECT_NEAR(view.height, 10, 1e-4f);
}

TEST_F(MediaCamera, ATiltedOrZoomedCameraStillMapsBackToTheSamePoint) {
  cam->transform()->SetEulerAngles(Vector3(0, 0, 90));
  // Turned a quarter to the left, the world's +x runs down the screen.
  ExpectNear(cam->WorldToScreenPoint(Vector3(2, 2, 0)), Vector3(540, 960 - 192, 10));
  cam->orthographicSize = 2.5f;
  Vector3 p(3.3f, -1.2f, 0);
  ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
}

TEST_F(MediaCamera, TheMainCameraIsTheEnabledOneWithTheLowestDepth) {
  GameObject* other = GameObject::Create("Second");
  Camera* second = other->AddComponent<Camera>();
  second->depth = -1;
  EXPECT_EQ(Camera::main(), second);
  other->SetActive(false);
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
