// The object tree's lifecycle: creation order, Start timing, SetActive, deferred destroy, instance ids and
// the tree guard.
#include <algorithm>
#include <functional>

#include "CoreTestRig.h"

// Drives a Scene through its frame phases and checks the exact order of hook calls that CoreProbe
// components leave in a journal shared by the tests. A typical test builds objects, empties the
// journal with TakeJournal, makes one change or runs one frame, then compares the new lines with
// an expected list. Since reading the journal also empties it, each comparison covers only what
// happened after the previous read. Destroy only marks; the hooks and the freeing wait for
// EndOfFrame, so tests that look between the two call the phases by hand instead of using Frame.
HOIST_REGISTER_COMPONENT(CoreProbe)

using coretest::Frame;
using coretest::TakeJournal;
using Lines = std::vector<std::string>;

namespace {

// Keeps the lines that end in one of the given hooks, in journal order, not in the order of the
// hooks. The dot is part of the match, so asking for "Update" keeps "A.Update" but drops
// "A.LateUpdate" and "A.FixedUpdate". Naming a hook twice would copy its lines twice.
Lines Only(const Lines& lines, std::initializer_list<const char*> hooks) {
  Lines out;
  for (const auto& l : lines)
    for (const char* h : hooks)
      if (l.size() > std::string_view(h).size() && l.ends_with(std::string(".") + h)) out.push_back(l);
  return out;
}

class Lifecycle : public ::testing::Test {
protected:
  // The journal outlives the scene of a single test, so lines left by an earlier test must be
  // dropped before the first comparison.
  void SetUp() override { TakeJournal(); }
  Scene scene{nullptr};
};

TEST_F(Lifecycle, AwakeAndOnEnableRunAtCreationStartOnTheNextFrameThenUpdate) {
  GameObject* a = scene.CreateObject("A");
  a->AddComponent<CoreProbe>();
  GameObject* b = scene.CreateObject("B", a->transform());
  b->AddComponent<CoreProbe>();
  // No frame has run yet: AddComponent itself calls Awake and OnEnable when the object is active.
  EXPECT_EQ(TakeJournal(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

  Frame(scene);
  // FixedUpdate is in the filter to prove that it does not run in the first frame. Each phase
  // finishes for both objects before the next begins, so B.Start comes before A.Update.
  EXPECT_EQ(Only(TakeJournal(), {"Start", "Update", "LateUpdate", "FixedUpdate"}),
            (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
  Frame(scene);
  // From the second frame on, FixedUpdate comes ahead of Update, and Start is not sent again.
  EXPECT_EQ(Only(TakeJournal(), {"Start", "Update", "FixedUpdate"}),
            (Lines{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update"}));
}

TEST_F(Lifecycle, AComponentAddedDuringUpdateStartsNextFrameAndIsNotUpdatedBefore) {
  GameObject* a = scene.CreateObject("A");
  CoreProbe* p = a->AddComponent<CoreProbe>();
  CoreProbe* late = nullptr;
  p->onUpdate = [&](CoreProbe&) {
    // The hook runs in both frames; the check on late keeps it from creating a second object in
    // the next one.
    if (!late) {
      late = scene.CreateObject("Late")->AddComponent<CoreProbe>();
    }
  };
  Frame(scene);
  Lines first = TakeJournal();
  // Awake is not deferred: it runs inside A's Update, while Start and Update of the new component
  // wait.
  EXPECT_NE(std::find(first.begin(), first.end(), "Late.Awake"), first.end());
  EXPECT_EQ(std::find(first.begin(), first.end(), "Late.Update"), first.end());
  EXPECT_EQ(std::find(first.begin(), first.end(), "Late.Start"), first.end());
  Frame(scene);
  Lines second = Only(TakeJournal(), {"Start", "Update"});
  // Late.Start precedes even A.Update, because the Start phase completes before any Update of that
  // frame.
  EXPECT_EQ(second, (Lines{"Late.Start", "A.Update", "Late.Update"}));
}

TEST_F(Lifecycle, ADisabledComponentAwakesButStartsOnlyOnceEnabled) {
  GameObject* a = scene.CreateObject("A");
  // Deactivating before AddComponent is what holds Awake back; in the other order the probe would
  // awake at once.
  a->SetActive(false);
  CoreProbe* p = a->AddComponent<CoreProbe>();
  p->SetEnabled(false);
  EXPECT_TRUE(TakeJournal().empty());  // nothing runs on an inactive object
  a->SetActive(true);
  // Activating the object wakes even a disabled component, but OnEnable is withheld until the
  // component's own flag is set.
  EXPECT_EQ(TakeJournal(), (Lines{"A.Awake"}));
  Frame(scene);
  EXPECT_TRUE(Only(TakeJournal(), {"Start", "Update"}).empty());
  p->SetEnabled(true);
  EXPECT_EQ(TakeJournal(), (Lines{"A.OnEnable"}));
  Frame(scene);
  // The skipped frame did not use up Start: it is sent in the first frame that finds the component
  // enabled, just before its first Update.
  EXPECT_EQ(Only(TakeJournal(), {"Start", "Update"}), (Lines{"A.Start", "A.Update"}));
  EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(Lifecycle, SetActiveCascadesThroughTheSubtreeButNotIntoInactiveChildren) {
  GameObject* root = scene.CreateObject("Root");
  GameObject* kid = scene.CreateObject("Kid", root->transform());
  GameObject* off = scene.CreateObject("Off", root->transform());
  GameObject* deep = scene.CreateObject("Deep", off->transform());
  // Off is inactive by its own flag, Deep only through its parent. Doing this before the probes
  // are added means neither of them has awoken when the root is switched.
  off->SetActive(false);
  for (GameObject* g : {root, kid, off, deep}) g->AddComponent<CoreProbe>();
  TakeJournal();

  root->SetActive(false);
  // Off and Deep stay silent because they were already inactive in the hierarchy, so the change at
  // the root alters nothing for them.
  EXPECT_EQ(TakeJournal(), (Lines{"Root.OnDisable", "Kid.OnDisable"}));
  EXPECT_FALSE(kid->activeInHierarchy());
  // The cascade leaves the child's own flag alone, which is how it comes back when the root does.
  EXPECT_TRUE(kid->activeSelf());
  root->SetActive(false);  // no change, no callbacks
  EXPECT_TRUE(TakeJournal().empty());

  root->SetActive(true);
  EXPECT_EQ(TakeJournal(), (Lines{"Root.OnEnable", "Kid.OnEnable"}));
  off->SetActive(true);  // first activation: Awake then OnEnable, parents first
  EXPECT_EQ(TakeJournal(), (Lines{"Off.Awake", "Off.OnEnable", "Deep.Awake", "Deep.OnEnable"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
  GameObject* hidden = scene.CreateObject("Hidden");
  hidden->SetActive(false);
  GameObject* a = scene.CreateObject("A");
  a->AddComponent<CoreProbe>();
  TakeJournal();
  // Nobody touches A's own flag; the new parent alone decides, and the callback runs inside
  // SetParent.
  a->transform()->SetParent(hidden->transform());
  EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable"}));
  a->transform()->SetParent(nullptr);
  EXPECT_EQ(TakeJournal(), (Lines{"A.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndTheObjectReportsItselfInvalidAtOnce) {
  GameObject* a = scene.CreateObject("A");
  GameObject* child = scene.CreateObject("Child", a->transform());
  CoreProbe* pa = a->AddComponent<CoreProbe>();
  child->AddComponent<CoreProbe>();
  Frame(scene);
  TakeJournal();
  // The id is read now because the pointer must not be followed once EndOfFrame has freed the
  // object.
  int id = a->GetInstanceID();

  bool sawInvalidInUpdate = false;
  GameObject* watcher = scene.CreateObject("Watcher");
  CoreProbe* w = watcher->AddComponent<CoreProbe>();
  Frame(scene);  // the watcher starts
  // Set only after the watcher's first frame, so the destroy happens in the hand-run pass below
  // and not during set-up.
  w->onUpdate = [&](CoreProbe&) {
    Destroy(a);
    // Marking the parent makes its child and its component invalid as well, yet the memory is
    // still there, so the pointers can still be asked.
    sawInvalidInUpdate = !a->IsValid() && !child->IsValid() && !pa->IsValid();
  };
  TakeJournal();
  scene.RunStart();
  scene.RunUpdate();
  EXPECT_TRUE(sawInvalidInUpdate);
  EXPECT_EQ(scene.Find("/A"), nullptr);
  EXPECT_EQ(scene.FindByInstanceID(id), nullptr);
  EXPECT_EQ(Only(TakeJournal(), {"OnDisable", "OnDestroy"}), Lines{});  // nothing freed yet
  scene.RunLateUpdate();
  EXPECT_EQ(Only(TakeJournal(), {"LateUpdate"}), (Lines{"Watcher.LateUpdate"}));  // destroyed: no more hooks
  // Marked objects are still counted here; A and Child leave the count only when they are freed,
  // hence the difference of two.
  size_t before = scene.objectCount();
  scene.EndOfFrame();
  // OnDisable reaches the whole subtree before the first OnDestroy, so no OnDestroy runs while
  // another part of the subtree is still enabled.
  EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable", "Child.OnDisable", "A.OnDestroy", "Child.OnDestroy"}));
  EXPECT_EQ(scene.objectCount(), before - 2);
  EXPECT_EQ(scene.roots().size(), 1u);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObjectAndItsSiblings) {
  GameObject* a = scene.CreateObject("A");
  CoreProbe* first = a->AddComponent<CoreProbe>();
  CoreProbe* second = a->AddComponent<CoreProbe>();
  // The tag takes the place of the object name in the journal; without it both probes would write
  // "A." lines.
  first->tag = "first";
  second->tag = "second";
  Frame(scene);
  TakeJournal();
  Destroy(first);
  EXPECT_FALSE(first->IsValid());
  // The lookup passes over the marked component although it is still attached until the end of the
  // frame.
  EXPECT_EQ(a->GetComponent<CoreProbe>(), second);
  Frame(scene);
  Lines lines = TakeJournal();
  // The surviving sibling updates first, since the destroyed one gets its last hooks only when the
  // frame ends.
  EXPECT_EQ(Only(lines, {"OnDisable", "OnDestroy", "Update"}),
            (Lines{"second.Update", "first.OnDisable", "first.OnDestroy"}));
  EXPECT_EQ(a->components().size(), 1u);
  EXPECT_TRUE(a->IsValid());
}

TEST_F(Lifecycle, AComponentDestroyedBeforeItsObjectHearsOnDestroyOnce) {
  GameObject* a = scene.CreateObject("A");
  CoreProbe* p = a->AddComponent<CoreProbe>();
  TakeJournal();
  Destroy(p);
  Destroy(a);
  Destroy(a);  // twice is harmless
  scene.EndOfFrame();
  EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(scene.objectCount(), 0u);
  EXPECT_EQ(scene.componentCount(), 0u);
}

TEST_F(Lifecycle, DestroyFromOnDestroyIsFreedInTheSameEndOfFrame) {
  GameObject* a = scene.CreateObject("A");
  GameObject* b = scene.CreateObject("B");
  // This runs while EndOfFrame is already freeing A, so EndOfFrame must go on until nothing is
  // marked; working through a list fixed at its start would leave B behind.
  a->AddComponent<CoreProbe>()->onDestroy = [&](CoreProbe&) { Destroy(b); };
  b->AddComponent<CoreProbe>();
  TakeJournal();
  Destroy(a);
  scene.EndOfFrame();
  EXPECT_EQ(Only(TakeJournal(), {"OnDestroy"}), (Lines{"A.OnDestroy", "B.OnDestroy"}));
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(Lifecycle, InstanceIdsAreNeverReused) {
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) {
    GameObject* g = scene.CreateObject("G");
    ids.push_back(g->GetInstanceID());
    Destroy(g);
    // Freeing each object before the next is made gives an id taken from an address or a free slot
    // the chance to repeat.
    scene.EndOfFrame();
  }
  // A second scene shows that ids are distinct across scenes, not just within one.
  Scene other{nullptr};
  ids.push_back(other.CreateObject("H")->GetInstanceID());
  std::vector<int> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  // std::unique only finds neighbours that are equal, hence the sort; it returns the end when
  // there was no duplicate.
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

TEST_F(Lifecycle, ClearSendsOnDisableAndOnDestroyToEverything) {
  GameObject* a = scene.CreateObject("A");
  a->AddComponent<CoreProbe>();
  GameObject* hidden = scene.CreateObject("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<CoreProbe>();  // never awoke: no OnDestroy
  TakeJournal();
  // Clear sends the hooks and frees at once, with no EndOfFrame needed.
  scene.Clear();
  EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(scene.objectCount(), 0u);
  EXPECT_EQ(scene.componentCount(), 0u);
}

TEST_F(Lifecycle, ChangingTheTreeDuringAWalkAsserts) {
  coretest::AssertThrows asserts;
  GameObject* a = scene.CreateObject("A");
  GameObject* b = scene.CreateObject("B");
  {
    // The guard holds for this block only; the same EndOfFrame call succeeds once it has gone out
    // of scope.
    Scene::WalkGuard walking(scene);
    EXPECT_THROW(b->transform()->SetParent(a->transform()), std::logic_error);
    EXPECT_THROW(a->transform()->SetSiblingIndex(1), std::logic_error);
    Destroy(b);  // marking is fine during a walk; freeing is not
    EXPECT_THROW(scene.EndOfFrame(), std::logic_error);
  }
  // The refused call left B marked, so this one frees it and the count goes from 2 to 1.
  scene.EndOfFrame();
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(Lifecycle, FindAndComponentLookupsSkipWhatIsGone) {
  GameObject* canvas = scene.CreateObject("Canvas");
  GameObject* panel = scene.CreateObject("Panel", canvas->transform());
  GameObject* game = scene.CreateObject("Game", panel->transform());
  // Game keeps its own active flag but is now inactive through Panel, which is the case the
  // lookups below tell apart.
  panel->SetActive(false);
  // A name anywhere below, the object itself included; inactive objects unless asked for active ones only.
  EXPECT_EQ(canvas->FindDescendant("Game"), game);
  EXPECT_EQ(game->FindDescendant("Game"), game);
  EXPECT_EQ(canvas->FindDescendant("Game", true), nullptr);
  EXPECT_EQ(panel->FindDescendant("Canvas"), nullptr);  // nothing above
  CoreProbe* p = game->AddComponent<CoreProbe>();
  EXPECT_EQ(scene.Find("/Canvas/Panel/Game"), game);  // paths find inactive objects
  EXPECT_EQ(scene.Find("Canvas/Panel"), panel);
  EXPECT_EQ(scene.Find("Game"), nullptr);  // a bare name finds active objects only
  EXPECT_EQ(canvas->GetComponentInChildren<CoreProbe>(), nullptr);
  EXPECT_EQ(canvas->GetComponentInChildren<CoreProbe>(true), p);
  EXPECT_EQ(canvas->GetComponentsInChildren<CoreProbe>(true).size(), 1u);
  // The search upwards begins at the object itself.
  EXPECT_EQ(game->GetComponentInParent<CoreProbe>(), p);
  panel->SetActive(true);
  EXPECT_EQ(scene.Find("Game"), game);
  EXPECT_EQ(canvas->FindDescendant("Game", true), game);
  Destroy(game);
  // No EndOfFrame has run: being marked is enough to hide the object, even from the lookups that
  // include inactive ones.
  EXPECT_EQ(scene.Find("/Canvas/Panel/Game"), nullptr);
  EXPECT_EQ(canvas->FindDescendant("Game"), nullptr);
  EXPECT_EQ(canvas->GetComponentInChildren<CoreProbe>(true), nullptr);
}

}  // namespace

// The scene keeps which components a phase runs while no component's flags change; a change made during a
// pass still reaches the components after it in that same pass, and the next frame's pass.
TEST_F(Lifecycle, AChangeMadeDuringUpdateReachesTheComponentsAfterItInTheSamePass) {
  struct Case {
    const char* name;
    const char* before;  // done to C between the settled frames and the frame of the change: "" or "disable"
    const char* change;  // what A does to C in its Update
    Lines thisFrame, nextFrame;
  };
  // A runs before C, so C's turn is still to come when the change is made. D shows that dropping C
  // does not cut the pass short or skip its neighbour.
  const Case cases[] = {
      {"nothing", "", "", {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
      {"disable", "", "disable", {"A", "B", "D"}, {"A", "B", "D"}},
      {"destroy", "", "destroy", {"A", "B", "D"}, {"A", "B", "D"}},
      {"deactivate the object", "", "deactivate", {"A", "B", "D"}, {"A", "B", "D"}},
      {"enable again", "disable", "enable", {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A scene for each case, so a probe disabled or destroyed in one cannot affect the next.
    Scene s{nullptr};
    std::map<std::string, CoreProbe*> probe;
    for (const char* n : {"A", "B", "C", "D"}) probe[n] = s.CreateObject(n)->AddComponent<CoreProbe>();
    CoreProbe* target = probe["C"];
    // A std::string makes the comparisons below compare text; two const char pointers would
    // compare addresses.
    const std::string change = c.change;
    bool armed = false;
    probe["A"]->onUpdate = [&](CoreProbe&) {
      if (!armed) return;
      // One shot: the change happens in a single frame, and the frame after it shows whether the
      // result lasts.
      armed = false;
      if (change == "disable") target->SetEnabled(false);
      if (change == "destroy") Destroy(target);
      if (change == "deactivate") target->gameObject()->SetActive(false);
      if (change == "enable") target->SetEnabled(true);
    };
    Frame(s);
    Frame(s);  // settled: every probe started
    if (std::string(c.before) == "disable") {
      target->SetEnabled(false);
      // Lets a whole frame run without C, so that enabling it must bring it back into a pass
      // already settled without it.
      Frame(s);
    }
    TakeJournal();
    armed = true;
    Frame(s);
    Lines updated;
    // Cuts the line at the dot, so "C.Update" becomes "C".
    for (const std::string& l : Only(TakeJournal(), {"Update"})) updated.push_back(l.substr(0, l.find('.')));
    EXPECT_EQ(updated, c.thisFrame);
    Frame(s);
    updated.clear();
    for (const std::string& l : Only(TakeJournal(), {"Update"})) updated.push_back(l.substr(0, l.find('.')));
    EXPECT_EQ(updated, c.nextFrame);
  }
}

// Whether an object is in the active hierarchy is kept until an object is activated, deactivated or given a
// new parent; every such change, above the object or at it, is seen at once.
TEST_F(Lifecycle, ActiveInTheHierarchyFollowsEveryActivationAndNewParent) {
  GameObject* top = scene.CreateObject("Top");
  GameObject* middle = scene.CreateObject("Middle", top->transform());
  GameObject* leaf = scene.CreateObject("Leaf", middle->transform());
  GameObject* off = scene.CreateObject("Off");
  off->SetActive(false);
  // The steps build on one another: each starts from the tree the previous one left, so their
  // order matters.
  struct Step {
    const char* name;
    std::function<void()> change;
    bool leafActive;
  };
  // Leaf is active only if its own flag and those of its ancestors are set. When the top comes
  // back the answer is still false, because the leaf was switched off meanwhile; only the leaf's
  // own return makes it true.
  const Step steps[] = {
      {"as made", [] {}, true},
      {"the top goes off", [&] { top->SetActive(false); }, false},
      {"the leaf goes off under it", [&] { leaf->SetActive(false); }, false},
      {"the top comes back", [&] { top->SetActive(true); }, false},
      {"the leaf comes back", [&] { leaf->SetActive(true); }, true},
      {"under an inactive parent", [&] { leaf->transform()->SetParent(off->transform(), false); }, false},
      {"that parent comes on", [&] { off->SetActive(true); }, true},
      {"back under the middle, which goes off", [&] {
         leaf->transform()->SetParent(middle->transform(), false);
         middle->SetActive(false);
       }, false},
      {"an object made under the inactive middle", [&] {
         scene.CreateObject("Late", middle->transform());
         middle->SetActive(true);
       }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    (void)leaf->activeInHierarchy();  // worked out before the change
    s.change();
    // Asked twice, so that both the freshly worked out answer and the kept one are checked.
    EXPECT_EQ(leaf->activeInHierarchy(), s.leafActive);
    EXPECT_EQ(leaf->activeInHierarchy(), s.leafActive) << "asked again";
  }
  GameObject* late = middle->FindDescendant("Late");
  ASSERT_NE(late, nullptr);
  // Late was made while its parent was inactive, so an answer kept from that moment would be wrong
  // now.
  EXPECT_TRUE(late->activeInHierarchy());
  middle->SetActive(false);
  EXPECT_FALSE(late->activeInHierarchy());
}
