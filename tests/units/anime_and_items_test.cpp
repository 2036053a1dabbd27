// The frame-by-frame sprite player, food stages and item gravity.
#include <memory>

#include "engine/render/Sprite.h"
#include "units/Anime_Base.h"
#include "units/Figure_Ctrl_0.h"
#include "units/ItemGravity.h"
#include "units/Item_Ctrl.h"
#include "units_rig.h"

namespace {
struct Sprites {
  std::unique_ptr<Sprite> rest = Sprite::Blank(1, 1), a = Sprite::Blank(2, 2), b = Sprite::Blank(3, 3);
};
}  // namespace

class SpritePlayer : public UnitsRig {
protected:
  SpritePlayer() {
    player = Make<Anime_Base>("Player");
    renderer = player->gameObject()->AddComponent<SpriteRenderer>();
    player->initAnimeName = "Rest";
    // At 80 frames per second a speed of 40 uses half the budget per frame: two frames per picture.
    player->speed = 40;
    player->animes = {{"Rest", {s.rest.get()}, 1, false}, {"Wave", {s.a.get(), s.b.get()}, 1, false}, {"Empty", {}, 1, false}};
  }
  Sprites s;
  Anime_Base* player = nullptr;
  SpriteRenderer* renderer = nullptr;
};

TEST_F(SpritePlayer, EachPictureHoldsForItsBudgetThenTheRestingPictureReturns) {
  player->Play("Wave");
  std::vector<Sprite*> seen{renderer->sprite};
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    seen.push_back(renderer->sprite);
  }
  // Shown at the call; two frames each; the last one a period plus a frame; then the rest.
  EXPECT_EQ(seen, (std::vector<Sprite*>{s.a.get(), s.a.get(), s.b.get(), s.b.get(), s.b.get(), s.rest.get(), s.rest.get()}));
}

TEST_F(SpritePlayer, AnEmptySequenceFallsBackNextFrameAndAnUnknownOneChangesNothing) {
  renderer->sprite = s.b.get();
  player->Play("Empty");
  EXPECT_EQ(renderer->sprite, s.b.get());
  Frames(1);
  EXPECT_EQ(renderer->sprite, s.rest.get());

  player->Play("Wave");
  player->Play("Nope");  // leaves the running play alone
  Frames(2);
  EXPECT_EQ(renderer->sprite, s.b.get());
}

TEST_F(SpritePlayer, ASecondPlayInTheSameFrameReplacesTheFirst) {
  player->animes.push_back({"Solo", {s.b.get()}, 1, false});
  player->Play("Wave");
  player->Play("Solo");
  EXPECT_EQ(renderer->sprite, s.b.get());
  Frames(3);
  EXPECT_EQ(renderer->sprite, s.rest.get()) << "the first play would still show a picture of its own";
}

TEST_F(SpritePlayer, ThePlayRequestFlagStartsTheCurrentSequenceOnTheNextFrame) {
  player->currentAnimeName = "Wave";
  player->isPlay = true;
  Frames(1);
  EXPECT_FALSE(player->isPlay);
  EXPECT_EQ(renderer->sprite, s.a.get());
}

TEST_F(UnitsRig, FoodStagesShowTheirPictureOrSwitchTheirObjects) {
  Sprites s;
  auto* food = Make<Item_Ctrl>("Food");
  auto* r = food->gameObject()->AddComponent<SpriteRenderer>();
  food->foodStage_Datas.resize(2);
  food->foodStage_Datas[0].sprite = s.a.get();
  food->foodStage_Datas[1].sprite = s.b.get();
  food->Init();
  EXPECT_EQ(food->index, 0);
  EXPECT_EQ(r->sprite, s.a.get());
  food->SetStage(1);
  EXPECT_EQ(r->sprite, s.b.get());
  food->SetStage(2);  // one past the stages: only the index moves
  EXPECT_EQ(food->index, 2);
  EXPECT_EQ(r->sprite, s.b.get());

  GameObject* whole = GameObject::Create("Whole", food->transform());
  GameObject* bitten = GameObject::Create("Bitten", food->transform());
  bitten->SetActive(false);
  food->performanceType = PerformanceType::Object;
  food->foodStage_Datas[1].stages = {bitten};
  food->foodStage_Datas[1].unStages = {whole};
  food->SetStage(1);
  EXPECT_TRUE(bitten->activeSelf());
  EXPECT_FALSE(whole->activeSelf());
}

TEST_F(UnitsRig, AFallingItemLandsExactlyOnItsFloor) {
  auto* g = Make<ItemGravity>("Falling", Vector3(1, 5, 0));
  GameObject* bottom = GameObject::Create("Bottom", g->transform());
  bottom->transform()->SetLocalPosition(Vector3(0, -0.5f, 0));
  g->bottomPoint = bottom->transform();
  g->gravity = 2;
  g->limitBottomHeight = 1;
  g->DropDown();
  Frames(400);
  EXPECT_NEAR(g->bottomPos().y, 1.f, 1e-5f);
  EXPECT_FLOAT_EQ(g->transform()->position().x, 1.f);

  // Already below the floor: it lands in the first step, inside the call.
  g->transform()->SetPosition(Vector3(1, -3, 0));
  g->DropDown();
  EXPECT_NEAR(g->bottomPos().y, 1.f, 1e-5f);
}

TEST_F(UnitsRig, FigurePosesGoThroughTheAnimatorParameters) {
  auto* f = Make<Figure_Ctrl_0>("Figure");
  f->PlayAnime(2);  // no animator yet: nothing happens
  f->AnimationChangeFace("Hard");  // no handler: nothing happens
  std::string face;
  f->changeFaceEvent = StringsEvent([&](const std::string& n, const std::vector<std::string>& signs) {
    face = n;
    EXPECT_TRUE(signs.empty());
  });
  f->AnimationChangeFace("Fail");
  EXPECT_EQ(face, "Fail");
}
