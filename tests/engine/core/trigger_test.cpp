// 2D triggers: enter and exit in the fixed step, on both objects, for boxes and circles.
#include "CoreTestRig.h"

using coretest::TakeJournal;
using Lines = std::vector<std::string>;

namespace {

// Coin is a trigger box at the origin and Hand a circle five units away, so every test starts with
// the two apart and no pair recorded.
class Triggers : public ::testing::Test {
protected:
  void SetUp() override {
    TakeJournal();
    coin = scene.CreateObject("Coin");
    coin->AddComponent<CoreProbe>();
    coinBox = coin->AddComponent<BoxCollider2D>();
    coinBox->isTrigger = true;
    hand = scene.CreateObject("Hand");
    hand->AddComponent<CoreProbe>();
    handCircle = hand->AddComponent<CircleCollider2D>();
    hand->transform()->SetPosition({5, 0, 0});
    // The first frame gets the start-up calls over with, and the journal is emptied after it, so
    // the tests see only what they cause.
    coretest::Frame(scene);
    TakeJournal();
  }
  // Runs one fixed step without the rest of a frame and keeps only the Enter and Exit lines, in
  // the order they were sent.
  Lines Step() {
    scene.RunFixedStep();
    Lines out;
    for (auto& l : TakeJournal())
      if (l.find("Enter(") != std::string::npos || l.find("Exit(") != std::string::npos) out.push_back(l);
    return out;
  }
  Scene scene{nullptr};
  GameObject* coin = nullptr;
  GameObject* hand = nullptr;
  BoxCollider2D* coinBox = nullptr;
  CircleCollider2D* handCircle = nullptr;
};

TEST_F(Triggers, EnterOnceOnBothObjectsThenExitWhenApart) {
  EXPECT_EQ(Step(), Lines{});
  hand->transform()->SetPosition({0.9f, 0, 0});  // circle radius 0.5 reaches the box edge at 0.5
  EXPECT_EQ(Step(), (Lines{"Coin.Enter(Hand)", "Hand.Enter(Coin)"}));
  EXPECT_EQ(Step(), Lines{});  // still inside: no repeat
  // The circle now reaches back only to 0.6, which is short of the box edge at 0.5.
  hand->transform()->SetPosition({1.1f, 0, 0});
  EXPECT_EQ(Step(), (Lines{"Coin.Exit(Hand)", "Hand.Exit(Coin)"}));
}

TEST_F(Triggers, SizesOffsetsAndScaleCount) {
  // In the third case the offset moves the right edge to 1.0, and in the fourth the scale does,
  // both past the circle's reach of 0.7. For the corner at (0.5, 0.5), a hand at (0.9, 0.9) is
  // 0.57 away and misses, though the bounding boxes overlap; at (0.7, 0.7) it is 0.28 away and
  // touches.
  struct Case {
    Vector3 handPos;
    Vector2 boxSize, boxOffset;
    float coinScale;
    bool touching;
  } cases[] = {
      {{1.2f, 0, 0}, {1, 1}, {0, 0}, 1, false},
      {{1.2f, 0, 0}, {2, 1}, {0, 0}, 1, true},
      {{1.2f, 0, 0}, {1, 1}, {0.5f, 0}, 1, true},
      {{1.2f, 0, 0}, {1, 1}, {0, 0}, 2, true},
      {{0.9f, 0.9f, 0}, {1, 1}, {0, 0}, 1, false},  // beyond the corner: the circle misses
      {{0.7f, 0.7f, 0}, {1, 1}, {0, 0}, 1, true},
  };
  for (const auto& c : cases) {
    coinBox->size = c.boxSize;
    coinBox->offset = c.boxOffset;
    coin->transform()->SetLocalScale({c.coinScale, c.coinScale, 1});
    hand->transform()->SetPosition(c.handPos);
    Lines lines = Step();
    EXPECT_EQ(!lines.empty(), c.touching) << c.handPos.x << "," << c.handPos.y;
    // Parts the pair and uses up its Exit. Otherwise the next touching case would still count as
    // inside and report nothing.
    hand->transform()->SetPosition({50, 0, 0});
    Step();
  }
}

TEST_F(Triggers, TwoSolidCollidersReportNothing) {
  coinBox->isTrigger = false;
  hand->transform()->SetPosition({0, 0, 0});
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(Triggers, DisablingOrDeactivatingExitsOnTheNextFixedStep) {
  hand->transform()->SetPosition({0, 0, 0});
  // Records the pair first, since an Exit is sent only for a pair that had entered.
  Step();
  coinBox->SetEnabled(false);
  EXPECT_EQ(Step(), (Lines{"Coin.Exit(Hand)", "Hand.Exit(Coin)"}));
  coinBox->SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"Coin.Enter(Hand)", "Hand.Enter(Coin)"}));
  hand->SetActive(false);
  EXPECT_EQ(Step(), (Lines{"Coin.Exit(Hand)"}));  // an inactive object hears nothing
}

TEST_F(Triggers, ADestroyedColliderExitsFromTheSurvivorAtTheEndOfTheFrame) {
  hand->transform()->SetPosition({0, 0, 0});
  Step();
  Destroy(coin);
  // Destroy takes effect here, and so does the Exit, which is why the journal is read directly and
  // not through Step.
  scene.EndOfFrame();
  Lines lines;
  for (auto& l : TakeJournal())
    if (l.find("Exit(") != std::string::npos) lines.push_back(l);
  EXPECT_EQ(lines, (Lines{"Hand.Exit(Coin)"}));
  // The pair is already forgotten, so the next fixed step must not send the Exit again.
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(scene.colliders().size(), 1u);
}

TEST_F(Triggers, OverlapPointFollowsTheShape) {
  // The corner itself counts as inside.
  EXPECT_TRUE(coinBox->OverlapPoint({0.5f, 0.5f}));
  EXPECT_FALSE(coinBox->OverlapPoint({0.6f, 0}));
  // Measured from the centre at x = 5: (0.3, 0.3) is 0.42 away and inside the radius of 0.5, while
  // (0.4, 0.4) is 0.57 away and outside, though a box of the same width would hold it.
  EXPECT_TRUE(handCircle->OverlapPoint({5.3f, 0.3f}));
  EXPECT_FALSE(handCircle->OverlapPoint({5.4f, 0.4f}));
}

}  // namespace
