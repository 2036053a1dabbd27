// The animator: parameters, transitions on conditions (from any state or one, exit times, triggers used
// up), 1D blends, keyframed tracks on child paths, events at clip times, Play, and the controller file's
// errors. Driven through Advance with exact steps, and once through a scene file and whole frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace {

// Checks the animator by feeding it a small controller written as JSON, stepping time by exact
// amounts and comparing state names, transforms and delivered events. The fixture builds a
// three-level object tree whose names match the track paths, and an event receiver on the animated
// object writes into this shared list. The list is global because components are created by the
// engine's own calls, which give a test no place to pass one in; the fixture empties it before
// each of its tests. Two further tests need no fixture and read controller text directly, broken
// and shipped.
std::vector<std::string> gHeard;

// Hears the animation events of the animator on its object.
class EventEar : public Component, public IAnimationEventReceiver {
  HOIST_COMPONENT(EventEar)
public:
  // Appends without filtering, so a comparison with the whole list checks the order and the number
  // of deliveries as well as the names.
  void OnAnimationEvent(const std::string& name) override { gHeard.push_back(name); }
};

// The numbers are chosen so results can be worked out by hand. Walk's two clips hold one key each,
// so its position depends on Blend alone and not on time. Blink lasts 0.2 / 2 = 0.1 s. HitEnd sits
// exactly at the end of Hit, the edge case for a clip that does not loop. A "*" transition can
// leave any state, so a parameter left set goes on acting in later steps.
constexpr const char* kController = R"({"format": "hoist-animator 1",
  "parameters": [{"name": "id", "type": "int"}, {"name": "Blend", "type": "float", "default": 0.25},
                 {"name": "switch", "type": "bool"}, {"name": "use", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1, "tracks": [
        {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}],
      "events": [{"time": 0.5, "name": "Half"}]}},
    {"name": "Walk", "blend": {"parameter": "Blend", "motions": [
        {"threshold": 0, "clip": {"length": 1, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}]}]}},
        {"threshold": 1, "clip": {"length": 2, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [10, 4]}]}]}}]}},
    {"name": "Hit", "clip": {"length": 0.5, "loop": false, "tracks": [
        {"path": "Arm/Star", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.25, "value": false}]}],
      "events": [{"time": 0.5, "name": "HitEnd"}]}},
    {"name": "Blink", "speed": 2, "clip": {"length": 0.2, "loop": false, "tracks": [
        {"path": "Arm", "property": "scale", "interpolation": "step", "keys": [{"time": 0, "value": 2}]}]}}],
  "transitions": [
    {"from": "*", "to": "Walk", "conditions": [{"parameter": "id", "op": "==", "value": 1}]},
    {"from": "*", "to": "Idle", "conditions": [{"parameter": "id", "op": "==", "value": 2}]},
    {"from": "Idle", "to": "Blink", "conditions": [{"parameter": "use"}]},
    {"from": "Blink", "to": "Idle", "exitTime": 1},
    {"from": "*", "to": "Hit", "conditions": [{"parameter": "switch", "value": true}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1}]})";

// Tests on this fixture step the animator themselves through Advance; only the scene file test
// runs whole engine frames.
class AnimatorTest : public ::testing::Test {
protected:
  // The engine is made first, as the objects are created under it without being handed it. Arm and
  // Star must keep these names and this nesting, because the tracks find them as "Arm" and
  // "Arm/Star" from the animator's object.
  AnimatorTest() {
    gHeard.clear();
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    std::string error;
    controller = AnimatorController::FromText(kController, "test_controller", error);
    EXPECT_NE(controller, nullptr) << error;
    figure = GameObject::Create("Figure");
    arm = GameObject::Create("Arm", figure);
    star = GameObject::Create("Star", arm);
    // Starts inactive so that the first key of Hit, which sets it active, makes a change the tests
    // can see.
    star->SetActive(false);
    figure->AddComponent<EventEar>();
    animator = figure->AddComponent<Animator>();
    // Only a raw pointer is passed; the fixture keeps ownership, so the controller must outlive
    // every use of the animator.
    animator->SetController(controller.get());
  }
  // Returns its own string, so a name saved before Advance still holds the old state afterwards.
  std::string State() const { return animator->currentStateName(); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<AnimatorController> controller;
  GameObject* figure = nullptr;
  GameObject* arm = nullptr;
  GameObject* star = nullptr;
  Animator* animator = nullptr;
};

}  // namespace

// Lets a scene file create the component from the type name "EventEar", as the scene test below
// does.
HOIST_REGISTER_COMPONENT(EventEar)

namespace {

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndIgnoreWrongNamesAndTypes) {
  // "id" gives no default in the controller, so it starts at zero, while Blend starts at its
  // stated 0.25.
  EXPECT_EQ(animator->GetInteger("id"), 0);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.25f);
  animator->SetInteger("id", 7);
  animator->SetFloat("Blend", 0.5f);
  animator->SetBool("switch", true);
  animator->SetTrigger("use");
  EXPECT_EQ(animator->GetInteger("id"), 7);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.5f);
  EXPECT_TRUE(animator->GetBool("switch"));
  // A trigger is read with GetBool: true while it waits, false once reset or used by a transition.
  EXPECT_TRUE(animator->GetBool("use"));
  animator->ResetTrigger("use");
  EXPECT_FALSE(animator->GetBool("use"));

  animator->SetFloat("id", 3);      // an int set as a float: ignored
  animator->SetInteger("nope", 1);  // unknown: ignored
  animator->SetInteger("nope", 2);
  EXPECT_EQ(animator->GetInteger("id"), 7);
  EXPECT_FALSE(animator->HasParameter("nope"));
  // Two sets of the unknown name came before this, with different values, and must leave a single
  // warning line between them.
  int warnings = 0;
  for (const std::string& line : Debug::Tail())
    if (line.find("no parameter 'nope'") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);  // once, not every frame the game sets it
}

TEST_F(AnimatorTest, TransitionsFollowTheConditionsTriggersAreUsedUpAndExitTimesWait) {
  // The rows form one continuous run on the same animator, so state, parameters and elapsed time
  // carry over and their order matters. For example, "id" has to go back to 0 before Blink, or the
  // any-state transition on 2 would pull it straight back to Idle. Blink then gets 0.05 + 0.06 =
  // 0.11 s, past its 0.1 s, and Hit gets 0.3 + 0.3 = 0.6 s, past its 0.5 s.
  struct Step {
    const char* action;  // what the game does before the step
    float seconds;
    const char* state;   // where the animator is after it
  } steps[] = {
      {"", 0.1f, "Idle"},
      {"id=1", 0.1f, "Walk"},     // from any state
      {"", 0.1f, "Walk"},         // the condition still holds: no restart of the same state
      {"use", 0.1f, "Walk"},      // Walk has no use for the trigger: it stays set
      {"id=2", 0.01f, "Idle"},
      {"id=0", 0.01f, "Blink"},   // the waiting trigger fires from Idle
      {"", 0.05f, "Blink"},       // 0.2 s at speed 2 lasts 0.1 s
      {"", 0.06f, "Idle"},        // exit time 1 reached
      {"switch", 0.01f, "Hit"},
      {"", 0.3f, "Hit"},
      {"", 0.3f, "Idle"},         // left at its exit time...
      {"", 0.01f, "Hit"},         // ...and back, as the bool still holds
      {"noswitch", 0.6f, "Idle"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.action << " then " << s.seconds << " s");
    // Copied into a std::string so that == compares the text and not the pointers.
    std::string a = s.action;
    if (a == "id=1") animator->SetInteger("id", 1);
    if (a == "id=2") animator->SetInteger("id", 2);
    if (a == "id=0") animator->SetInteger("id", 0);
    if (a == "use") animator->SetTrigger("use");
    if (a == "switch") animator->SetBool("switch", true);
    if (a == "noswitch") animator->SetBool("switch", false);
    float before = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    std::string was = State();
    animator->Advance(s.seconds);
    EXPECT_EQ(State(), s.state);
    // True only for the third row, where Walk goes on with no action. If the condition that still
    // holds restarted the state, its time would not grow.
    if (was == s.state && a.empty() && was == "Walk") {
      EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
    }
  }
  EXPECT_FALSE(animator->GetBool("use"));  // used by the Idle → Blink transition
}

TEST_F(AnimatorTest, ClipsPoseChildrenByPathAndABlendMixesItsNeighbours) {
  // Halfway between the keys 0 and 90 gives 45 degrees.
  animator->Advance(0.5f);
  EXPECT_NEAR(arm->transform()->localEulerAngles().z, 45, 1e-3f);
  animator->Advance(0.75f);  // looping: 1.25 s is a quarter into the second play
  EXPECT_NEAR(arm->transform()->localEulerAngles().z, 22.5f, 1e-3f);
  // The normalized time keeps counting whole loops: 1.25 after one and a quarter plays, not 0.25.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-4f);

  // The move to Walk happens in the first Advance of the loop below; "id" stays 1, so Walk holds
  // through every case.
  animator->SetInteger("id", 1);
  // Position and length are mixed with the same weight. Blend 0.25 gives x = 0.25 × 10 = 2.5, y =
  // 0.25 × 4 = 1 and a length of 0.75 × 1 + 0.25 × 2 = 1.25. Blend 3 lies past the last threshold
  // and gives the same as 1.
  struct Case {
    float blend;
    Vector3 position;
    float length;
  } cases[] = {{0, {0, 0, 0}, 1}, {0.25f, {2.5f, 1, 0}, 1.25f}, {0.5f, {5, 2, 0}, 1.5f}, {1, {10, 4, 0}, 2}, {3, {10, 4, 0}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    animator->SetFloat("Blend", c.blend);
    // A very short step is enough, since the position does not change with time within either
    // clip.
    animator->Advance(0.01f);
    ASSERT_EQ(State(), "Walk");
    Vector3 p = figure->transform()->localPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-4f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().length, c.length, 1e-4f);
  }

  // Active and scale tracks; Play jumps and poses at once.
  animator->SetInteger("id", 0);  // else the transition to Walk from any state takes over again
  animator->Play("Hit");
  // Checked before any Advance: Play itself has to apply the key at time 0.
  EXPECT_TRUE(star->activeSelf());
  // 0.3 s is past the key at 0.25 that switches Star off, but short of the 0.5 s at which Hit
  // would leave for Idle.
  animator->Advance(0.3f);
  EXPECT_FALSE(star->activeSelf());
  // The second argument is a normalized start time, as the check below shows. The single value 2
  // in the scale track applies to all three axes.
  animator->Play("Blink", 0.5f);
  EXPECT_EQ(arm->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  animator->Play("Blink");  // already playing: goes on where it is
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  // An unknown state name leaves the current state playing.
  animator->Play("Missing");
  EXPECT_EQ(State(), "Blink");
}

// The animator keeps what it found between frames: that no transition can fire while the parameters and
// the state stand still, and the objects its tracks pose. Each kept thing must follow its change.
TEST_F(AnimatorTest, WhatTheAnimatorKeepsFollowsTheParametersTheTargetsAndTheClipTime) {
  struct Step {
    const char* action;
    float seconds;
    const char* state;  // after the action and the step
  } steps[] = {
      {"", 0.05f, "Idle"},
      {"", 0.05f, "Idle"},
      {"id=0", 0.05f, "Idle"},  // the same value again: nothing to fire
      {"id=0", 0.05f, "Idle"},
      {"id=1", 0.05f, "Walk"},  // a new value after quiet frames fires at once
      {"id=1", 0.05f, "Walk"},
      {"id=2", 0.05f, "Idle"},
      {"id=0", 0.05f, "Idle"},
      {"", 0.05f, "Idle"},
      {"use", 0.01f, "Blink"},  // a trigger after quiet frames
      {"", 0.03f, "Blink"},
      {"", 0.03f, "Blink"},
      {"", 0.06f, "Idle"},      // the exit time is watched while nothing is set
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    const std::string a = s.action;
    if (a == "id=0") animator->SetInteger("id", 0);
    if (a == "id=1") animator->SetInteger("id", 1);
    if (a == "id=2") animator->SetInteger("id", 2);
    if (a == "use") animator->SetTrigger("use");
    animator->Advance(s.seconds);
    EXPECT_EQ(State(), s.state);
  }

  // The posed part is freed and another of the same path takes its place: the pose goes to the new one.
  animator->speed = 0;  // whole frames below only free what was destroyed
  animator->Play("Idle", 0);
  animator->Advance(0.25f);
  EXPECT_NEAR(arm->transform()->localEulerAngles().z, 22.5f, 1e-3f);
  Destroy(arm);
  engine->Frame();
  GameObject* newArm = GameObject::Create("Arm", figure);
  animator->Advance(0.25f);
  EXPECT_NEAR(newArm->transform()->localEulerAngles().z, 45, 1e-3f);

  // Two figures on one controller at different times each get their own pose (the clip keeps its last
  // sample), and in step the same one.
  GameObject* twin = GameObject::Create("Twin");
  GameObject* twinArm = GameObject::Create("Arm", twin);
  Animator* other = twin->AddComponent<Animator>();
  other->speed = 0;
  other->SetController(controller.get());
  struct Pair {
    float mine, theirs;  // seconds each animator moves on
    float mineZ, theirsZ;
  } pairs[] = {{0.25f, 0.1f, 67.5f, 9}, {0, 0.65f, 67.5f, 67.5f}, {0.1f, 0.1f, 76.5f, 76.5f}, {0.2f, 0, 4.5f, 76.5f}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(testing::Message() << p.mine << " and " << p.theirs);
    animator->Advance(p.mine);
    other->Advance(p.theirs);
    EXPECT_NEAR(newArm->transform()->localEulerAngles().z, p.mineZ, 1e-3f);
    EXPECT_NEAR(twinArm->transform()->localEulerAngles().z, p.theirsZ, 1e-3f);
  }
}

TEST_F(AnimatorTest, EventsReachReceiversAndListenersOncePerPassOfTheirTime) {
  std::vector<std::string> listened;
  // The listener writes to a local by reference, so it must not be called after this test's list
  // is gone; it is removed below once the lists have been compared.
  int id = animator->AddEventListener([&](const std::string& name) { listened.push_back(name); });
  // The event at 0.5 is passed at 0.5 s and 1.5 s; the next would come at 2.5 s, hence two.
  for (int i = 0; i < 41; ++i) animator->Advance(0.05f);  // 2.05 s of the looping Idle
  EXPECT_EQ(gHeard, (std::vector<std::string>{"Half", "Half"}));
  EXPECT_EQ(listened, gHeard);
  animator->RemoveEventListener(id);

  // A huge step delivers a bounded number, not one per skipped loop.
  gHeard.clear();
  // A thousand loops are skipped here, so one event per loop would give about 1000 entries.
  animator->Advance(1000);
  EXPECT_GE(gHeard.size(), 1u);
  EXPECT_LE(gHeard.size(), 5u);

  // An event at the very end of a clip that does not loop comes once.
  gHeard.clear();
  // Steps of 0.25 add up to exactly 0.5 in floating point, so the second lands right on the event
  // and the end of the clip. The third shows it is not sent again, and is too short for Idle to
  // reach its own event at 0.5.
  animator->Play("Hit");
  animator->Advance(0.25f);
  animator->Advance(0.25f);
  animator->Advance(0.25f);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"HitEnd"}));
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AnAnimatorInASceneFileRunsWithTheFrames) {
  // Destroys the fixture's engine before the next one is built; a plain assignment would construct
  // the new one while the old still lived. The fixture's object pointers belong to the old engine
  // and are not used from here on.
  engine = nullptr;
  EngineConfig config;
  config.logToStderr = false;
  engine = std::make_unique<Engine>(std::move(config));
  std::string error;
  // The controller is written inline and names no default state; its only state, Spin, is the one
  // that plays.
  ASSERT_TRUE(engine->scene().LoadFromText(R"({"format": "hoist-scene 1", "objects": [
    {"name": "Dot", "components": [{"type": "EventEar"}, {"type": "Animator", "speed": 2, "controller":
      {"format": "hoist-animator 1", "states": [{"name": "Spin", "clip": {"length": 1, "tracks": [
        {"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}],
        "events": [{"time": 0.25, "name": "Quarter"}]}}]}}]}]})",
                                           "anim_scene.json", error))
      << error;
  GameObject* dot = engine->scene().Find("/Dot");
  engine->RunFrames(11);  // 11 × 12.5 ms × speed 2 = 0.275 s of the clip
  // 0.275 × 360 = 99 degrees, the value the paused check below expects again.
  EXPECT_NEAR(dot->transform()->localEulerAngles().z, 0.275f * 360, 1e-2f);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"Quarter"}));
  Time::SetTimeScale(0);
  // Without the pause these five frames would add 0.125 s of the clip, or 45 degrees.
  engine->RunFrames(5);
  EXPECT_NEAR(dot->transform()->localEulerAngles().z, 99, 1e-2f);  // paused with the game
  // The time scale is set through a static call and not on this engine, so it is put back for
  // whatever runs next.
  Time::SetTimeScale(1);
}

TEST(AnimatorControllerFile, MistakesAreReportedWithTheirPlace) {
  EngineConfig config;
  config.logToStderr = false;
  Engine engine(std::move(config));
  // Each place is a path into the JSON with indexes from 0, so "/keys/1/time" is the time of the
  // second key. The last case is cut off in the middle of the text and checks only that the
  // message starts from the file name.
  struct Case {
    const char* json;
    const char* expected;  // part of the message
  } cases[] = {
      {R"({"states": [{"name": "A", "clip": {}}]})", "c.json: /format"},
      {R"({"format": "hoist-animator 1", "states": []})", "c.json: /states: expected a list of at least one state"},
      {R"({"format": "hoist-animator 1", "states": [{"name": "A", "clip": {}}], "transitions": [{"to": "B", "exitTime": 1}]})",
       "c.json: /transitions/0/to: no state 'B'"},
      {R"({"format": "hoist-animator 1", "states": [{"name": "A", "clip": {}}], "transitions": [{"to": "A"}]})",
       "c.json: /transitions/0: a transition needs conditions or an exit time"},
      {R"({"format": "hoist-animator 1", "parameters": [{"name": "n", "type": "int"}],
          "states": [{"name": "A", "blend": {"parameter": "n", "motions": [{"threshold": 0, "clip": {}}]}}]})",
       "c.json: /states/0/blend/parameter: a blend follows a float parameter"},
      {R"({"format": "hoist-animator 1", "states": [{"name": "A", "clip": {"tracks": [
          {"property": "position", "keys": [{"time": 1, "value": [0, 0]}, {"time": 0.5, "value": [1, 1]}]}]}}]})",
       "c.json: /states/0/clip/tracks/0/keys/1/time: keys must be in time order"},
      {R"({"format": "hoist-animator 1", "states": [{"name": "A", "clip": {"tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}}]})",
       "c.json: /states/0/clip/tracks/0/property: unknown property 'colour'"},
      {R"({"format": "hoist-animator 1", "states": [{"name": "A", "clip": {}, "sped": 2}]})", "c.json: /states/0/sped: unknown key"},
      {R"({"format": "hoist-animator 1", "parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A", "clip": {}}],
          "transitions": [{"to": "A", "conditions": [{"parameter": "t", "value": 3}]}]})",
       "c.json: /transitions/0/conditions/0: a trigger's condition is only its name"},
      {R"({"format": "hoist-animator 1", "states": [{"name": "A", "clip": "anim/none.json"}]})", "missing animation clip 'anim/none.json'"},
      {R"({"format": "hoist-animator 1", "states": [{"name": "A", "clip": {"tracks": [{"property": "sprite", "keys": [{"time": 0, "value": "sprites/none.svg"}]}]}}]})",
       "c.json: /states/0/clip/tracks/0/keys/0/value: missing sprite"},
      {R"({"format": "hoist-animator 1", )", "c.json: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    // A mistake has to give both results: no controller at all, and a message containing the
    // expected part.
    EXPECT_EQ(AnimatorController::FromText(c.json, "c.json", error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(AnimatorControllerFile, EveryShippedControllerAndClipReads) {
  EngineConfig config;
  config.logToStderr = false;
  Engine engine(std::move(config));
  std::filesystem::path dir = std::filesystem::path(HOIST_ASSETS_DIR) / "anim";
  ASSERT_TRUE(std::filesystem::exists(dir)) << "no assets/anim";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    // The walk goes into subfolders too and passes over folders and files of other kinds.
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    Json j;
    std::string error;
    // Text that does not parse ends the whole test here, while a controller or clip that is
    // refused below is recorded and the walk goes on.
    ASSERT_TRUE(hoist::ParseJson(text.str(), j, error)) << error;
    // The format key decides which reader is used; a file without it, or with another value, has
    // to read as a clip.
    if (j.value("format", "") == "hoist-animator 1") {
      EXPECT_NE(AnimatorController::FromJson(j, entry.path().filename().string(), error), nullptr) << error;
    } else {
      EXPECT_NE(AnimationClip::FromJson(j, entry.path().filename().string() + ": ", error), nullptr) << error;
    }
  }
}

}  // namespace
