// Picking with the short ray, the drop button, the release window and the
// drop targets, on a tiny scene: a ray origin pointing down with its hold
// point, one carryable object under it, the drop-target, highlight, arrow and
// panel lists of the mission.
#include <cmath>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace {

// The heights in the scene are worked out from this one. A held box, for example, has its bottom
// at 1 - 0.45 - 0.3 = 0.25.
constexpr float kOriginY = 1.f;
constexpr float kHalfHeight = 0.3f;  // of the carried box
constexpr float kHold = 0.45f;       // hold point below the ray origin

struct PickScene {
  std::string name = "Glass";
  std::string tag = "ThisObj";
  // The ray reaches 0.03 but not 0.05. Tests that want the touch to come later use 0.5 and lower
  // the origin by 0.47, which leaves 0.03.
  float gap = 0.03f;                // from the ray origin down to the object's top
  bool gravity = false;
  // The real kitchen target of slot 1: its top's height below the held object's bottom.
  float targetDrop = -1;            // < 0: far off to the side
  float groundDrop = -1;            // a plain floor under the object, < 0: none
  int level = 1;
};

// Writes a YAML list of root paths numbered from `from`: List("F", 6, 3) gives "[/F6, /F7, /F8]",
// and n = 0 gives "[]".
std::string List(const std::string& prefix, int from, int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? ", /" : "/") + prefix + std::to_string(from + i);
  return s + "]";
}

// Lays the scene out as YAML text. With the defaults the box's centre is at 1 - 0.03 - 0.3 = 0.67.
// Drops are measured from where the box's bottom is once held, not from where it starts.
std::string Build(const PickScene& p) {
  const float objectY = kOriginY - p.gap - kHalfHeight;
  const float heldBottom = kOriginY - kHold - kHalfHeight;
  std::string y = "objects:\n";
  // Turned by -90 degrees about x, the origin's local z axis points up, so a child at local z =
  // -0.45 hangs 0.45 below it.
  y += "  - name: RayCasting Object\n    position: [0, " + std::to_string(kOriginY) +
       ", 0]\n    rotation: [-90, 0, 0]\n    children:\n      - name: raycat\n        position: [0, 0, " +
       std::to_string(-kHold) + "]\n";
  y += "  - name: " + p.name + "\n    tag: " + p.tag + "\n    position: [0, " + std::to_string(objectY) +
       ", 0]\n    scale: [0.4, 0.6, 0.4]\n    components:\n      - type: BoxCollider\n      - type: Rigidbody\n"
       "        useGravity: " + (p.gravity ? "true" : "false") +
       "\n      - type: GetPositionSameAsMegnet\n        raycat: /RayCasting Object/raycat\n";
  // Six targets fill the list, but just T1 gets a collider and the scoring script, since it is the
  // target that "Glass" lights.
  for (int i = 0; i < 6; ++i) {
    y += "  - name: T" + std::to_string(i) + "\n";
    if (i == 1) {
      // A thick solid pad: a fast fall cannot pass through it in one step.
      const float top = p.targetDrop < 0 ? -500.f : heldBottom - p.targetDrop;
      // Without a drop the pad is put 50 units aside and far down, where a falling object does not
      // meet it.
      const float x = p.targetDrop < 0 ? 50.f : 0.f;
      y += "    tag: Rects\n    position: [" + std::to_string(x) + ", " + std::to_string(top - 1.f) +
           ", 0]\n    scale: [3, 2, 3]\n    components:\n      - type: BoxCollider\n      - type: _RectScript\n";
    }
  }
  // The floor is 1 thick, so its centre lies half a unit under the wanted top. A drop of 0 still
  // makes a floor, right at the held box's bottom.
  if (p.groundDrop >= 0)
    y += "  - name: Ground\n    position: [0, " + std::to_string(heldBottom - p.groundDrop - 0.5f) +
         ", 0]\n    scale: [20, 1, 20]\n    components:\n      - type: BoxCollider\n";
  for (int i = 0; i < 6; ++i) y += "  - name: L" + std::to_string(i) + "\n  - name: C" + std::to_string(i) + "\n";
  // The highlights start hidden, so finding all 18 lit after the first frame shows that the
  // mission start lit them.
  for (int i = 0; i < 18; ++i) y += "  - name: F" + std::to_string(i) + "\n    active: false\n";
  // P0 starts hidden and P1 and P2 visible, which lets the panel tests tell what the start changes
  // from what it leaves alone.
  y += "  - name: A0\n  - name: A1\n  - name: P0\n    active: false\n  - name: P1\n  - name: P2\n";
  // The 18 highlights are shared out by room: F0 to F5, F6 to F11 and F12 to F17.
  y += "  - name: Manager\n    components:\n      - type: RayCastingForDetect\n"
       "        raycastObject: /RayCasting Object\n"
       "        ChangeFXKitchen: " + List("F", 0, 6) + "\n        ChangeFXLivingRoom: " + List("F", 6, 6) +
       "\n        ChangeFXComputerTable: " + List("F", 12, 6) + "\n        _RectsForPicking: " + List("T", 0, 6) +
       "\n        _RectsForPickingLivingRoom: " + List("L", 0, 6) +
       "\n        _RectsForPickingComputerTable: " + List("C", 0, 6) +
       "\n        FollowArrowTwo: [/A0, /A1]\n        Insctruction: [/P0, /P1, /P2]\n";
  return y;
}

class PickDrop : public MissionFixture {
 protected:
  // The level is stored before the scene is loaded, so that the mission's components find it when
  // they start.
  void Start(const PickScene& p) {
    eng::Settings::SetInt("LevelSelection", p.level);
    Load(Build(p));
    manager = Obj("/Manager")->GetComponent<RayCastingForDetect>();
  }
  eng::GameObject* Object() { return world().FindIncludingInactive("Glass"); }
  eng::Transform& Origin() { return Obj("/RayCasting Object")->transform(); }
  // Picks the object in the first frame and returns once it hangs from the hold point.
  void StartHolding(PickScene p) {
    Start(p);
    engine->Frame(kDt);
    ASSERT_EQ(RayCastingForDetect::ObjectPicked, "Glass");
    engine->Frame(kDt);
  }
  void Drop() {
    manager->DropButton();
  }
  // activeSelf() counts as 0 or 1, so the sum is the number of lit highlights, 0 to 18.
  int HighlightsShown() {
    int n = 0;
    for (int i = 0; i < 18; ++i) n += Obj("/F" + std::to_string(i))->activeSelf();
    return n;
  }
  // Points into the loaded scene. Each Start sets it anew, so it must not be used between
  // UnloadScene and the next Start.
  RayCastingForDetect* manager = nullptr;
};

TEST_F(PickDrop, TheRayReachesFourHundredthsBelowTheOrigin) {
  struct Case { float gap; bool picked; };
  for (Case c : {Case{0.03f, true}, Case{0.05f, false}}) {
    SCOPED_TRACE(c.gap);
    // The cases share one engine, so the previous scene is unloaded and a frame is run before the
    // same names are loaded again.
    world().UnloadScene();
    engine->Frame(kDt);
    // A static outlives its scene. Left uncleared, the first case's "Glass" would still be there
    // when the second case expects no pick.
    RayCastingForDetect::ObjectPicked.clear();
    PickScene p;
    p.gap = c.gap;
    Start(p);
    engine->Frame(kDt);
    EXPECT_EQ(RayCastingForDetect::ObjectPicked, c.picked ? "Glass" : "");
    EXPECT_EQ(Object()->transform().parent() != nullptr, c.picked);
    EXPECT_EQ(manager->FX, c.picked) << "a miss lights nothing";
    // The scene file has T1 visible, so finding it hidden after a miss shows that the mission
    // start hides it.
    EXPECT_EQ(Obj("/T1")->activeSelf(), c.picked);
  }
}

TEST_F(PickDrop, TheTouchedNameLightsItsTarget) {
  struct Case {
    const char* name;
    const char* shown;                 // nullptr: none
    std::vector<std::string> hidden;   // the other targets the row hides
  };
  const std::vector<std::string> kitchen{"/T0", "/T2", "/T3", "/T4", "/T5"};
  // One name from each room and one that no room knows. A row's hidden list is what gets checked,
  // not always the full set: C4 and C5 are left out for "MountainDew".
  const Case cases[] = {
      {"Glass", "/T1", kitchen},
      {"ParentMug", "/L2", {"/L0", "/L1", "/L3", "/L4", "/L5", "/T0", "/T1", "/T2", "/T3", "/T4", "/T5"}},
      {"MountainDew", "/C2", {"/C0", "/C1", "/C3", "/L0", "/L5", "/T0", "/T1", "/T5"}},
      {"Teapot", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world().UnloadScene();
    engine->Frame(kDt);
    eng::Log::ClearCapture();
    PickScene p;
    p.name = c.name;
    p.tag = "Untagged";  // touched, but not carryable
    p.gap = 0.5f;        // out of reach until lowered
    Start(p);
    engine->Frame(kDt);
    EXPECT_EQ(HighlightsShown(), 18) << "every highlight is lit when the mission starts";
    // Targets another component showed: the row must hide them.
    for (const auto& h : c.hidden) Obj(h)->SetActive(true);
    // The gap shrinks from 0.5 to 0.03, so this frame is the first in which the ray touches the
    // object.
    Origin().SetPosition({0, kOriginY - 0.47f, 0});
    engine->Frame(kDt);
    EXPECT_TRUE(RayCastingForDetect::ObjectPicked.empty());
    EXPECT_TRUE(Logged("This Object Having Tag: Untagged"));
    EXPECT_TRUE(Logged(std::string("This Object Having Name: ") + c.name));
    if (c.shown) { EXPECT_TRUE(Obj(c.shown)->activeSelf()); }
    for (const auto& h : c.hidden) EXPECT_FALSE(Obj(h)->activeSelf()) << h;
    EXPECT_EQ(manager->FX, c.shown != nullptr);
    // A known name switches all highlights off, while an unknown one leaves the 18 from the start
    // lit.
    EXPECT_EQ(HighlightsShown(), c.shown ? 0 : 18);
    // The two FX lines are expected together for "ParentMug" and not as a pair for the other
    // names.
    EXPECT_EQ(Logged("Working:: Before FX: True") && Logged("Working:: After FX: True"),
              std::string(c.name) == "ParentMug");
  }
}

TEST_F(PickDrop, APickedObjectHangsFromTheHoldPoint) {
  StartHolding({});
  EXPECT_TRUE(Logged("Player's Grand parent: RayCasting Object"));
  eng::Transform& held = Object()->transform();
  ASSERT_EQ(held.parent(), &Origin());
  // Local values are in the origin's turned axes, so the hold distance shows up in z, while x and
  // y stay near zero.
  const eng::Vector3 local = held.localPosition();
  EXPECT_NEAR(local.z, -kHold, 1e-4f);
  EXPECT_NEAR(std::fabs(local.x) + std::fabs(local.y), 0.f, 1e-4f);

  // The origin jumps in one go. The object must follow to y = 2 - 0.45 = 1.55 within a few frames.
  Origin().SetPosition({3, 2, -1});
  Run(0.1f);
  const eng::Vector3 p = held.position();
  EXPECT_NEAR(p.x, 3.f, 1e-3f);
  EXPECT_NEAR(p.y, 2.f - kHold, 1e-3f);
  EXPECT_NEAR(p.z, -1.f, 1e-3f);

  // Let go, it no longer follows.
  Drop();
  engine->Frame(kDt);
  EXPECT_EQ(held.parent(), nullptr);
  // The scene file has gravity off, so it is the drop that turned it on.
  EXPECT_TRUE(Object()->GetComponent<eng::Rigidbody>()->useGravity);
  Origin().SetPosition({-3, 2, 0});
  Run(0.1f);
  // The origin is now at x = -3. An object still being pinned would be there too, instead of near
  // x = 3 where it was let go.
  EXPECT_GT(held.position().x, 2.f);
}

TEST_F(PickDrop, OnlyTheRayOriginPinsItsChild) {
  struct Case { const char* parent; bool pinned; };
  for (Case c : {Case{"RayCasting Object", true}, Case{"Shelf", false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.parent ? c.parent : "no parent");
    world().UnloadScene();
    engine->Frame(kDt);
    PickScene p;
    p.gap = 0.5f;
    Start(p);
    // This makes a second object that merely shares the ray origin's name, so the first case shows
    // that the parent's name is enough for pinning.
    eng::GameObject* parent = c.parent ? world().CreateObject(c.parent) : nullptr;
    if (parent) parent->transform().SetPosition({5, 0, 0});
    eng::Transform& object = Object()->transform();
    object.SetParent(parent ? &parent->transform() : nullptr, true);
    // Read after the change of parent, so both positions compared below are in the same parent's
    // space. Gravity is off, so nothing else moves the object.
    const eng::Vector3 before = object.localPosition();
    Run(0.1f);
    if (c.pinned) EXPECT_NEAR(object.localPosition().z, -kHold, 1e-4f);
    else EXPECT_NEAR(glm::length(object.localPosition() - before), 0.f, 1e-4f);
  }
}

// Level 0 shows arrow 0 until the pick and arrow 1 after it. Level 3 shows neither, though the
// scene file has both visible.
TEST_F(PickDrop, TheTutorialLevelsArrowsFollowThePick) {
  struct Case { int level; bool arrow0AtStart, arrow1AfterPick; };
  for (Case c : {Case{0, true, true}, Case{3, false, false}}) {
    SCOPED_TRACE(c.level);
    world().UnloadScene();
    engine->Frame(kDt);
    RayCastingForDetect::ObjectPicked.clear();
    PickScene p;
    p.level = c.level;
    p.gap = 0.5f;  // out of reach until lowered
    Start(p);
    engine->Frame(kDt);
    EXPECT_EQ(Obj("/A0")->activeSelf(), c.arrow0AtStart);
    EXPECT_FALSE(Obj("/A1")->activeSelf());
    Origin().SetPosition({0, kOriginY - 0.47f, 0});
    engine->Frame(kDt);
    ASSERT_EQ(RayCastingForDetect::ObjectPicked, "Glass");
    EXPECT_FALSE(Obj("/A0")->activeSelf());
    EXPECT_EQ(Obj("/A1")->activeSelf(), c.arrow1AfterPick);
  }
}

TEST_F(PickDrop, InstructionPanelsRunInThreePhases) {
  PickScene p;
  p.gap = 0.5f;
  Start(p);
  engine->Frame(kDt);
  // Joins the numbers of the visible panels, so "012" means all three and "2" just the last.
  auto panels = [&] {
    return std::string(Obj("/P0")->activeSelf() ? "0" : "") + (Obj("/P1")->activeSelf() ? "1" : "") +
           (Obj("/P2")->activeSelf() ? "2" : "");
  };
  EXPECT_EQ(panels(), "012") << "only panel 0 is shown by the start; the others keep the scene's state";
  Run(5.3f);
  EXPECT_EQ(panels(), "012");
  // The checks at about 5.3 and 5.5 seconds enclose the moment when panel 1 is left alone.
  Run(0.2f);
  EXPECT_EQ(panels(), "1");
  Origin().SetPosition({0, kOriginY - 0.47f, 0});
  engine->Frame(kDt);
  ASSERT_EQ(RayCastingForDetect::ObjectPicked, "Glass");
  Run(1.9f);
  EXPECT_EQ(panels(), "1");
  // Counted from the pick, not from the start: the change to panel 2 falls between 1.9 and 2.1
  // seconds after it.
  Run(0.2f);
  EXPECT_EQ(panels(), "2");
}

TEST_F(PickDrop, AnEarlyPickIsOvertakenByTheSecondPanel) {
  StartHolding({});
  Run(2.1f);
  EXPECT_TRUE(Obj("/P2")->activeSelf());
  EXPECT_FALSE(Obj("/P0")->activeSelf());
  // About 5.5 seconds after the start. The pick did not cancel the start's own timer, which now
  // puts panel 1 in place of panel 2.
  Run(3.4f);
  EXPECT_TRUE(Obj("/P1")->activeSelf());
  EXPECT_FALSE(Obj("/P2")->activeSelf());
}

TEST_F(PickDrop, ALandingCountsOnlyInsideTheReleaseWindow) {
  struct Case { float seconds; bool counted; };
  // The two fall times lie on either side of the 4 second window.
  for (Case c : {Case{3.f, true}, Case{4.5f, false}}) {
    SCOPED_TRACE(c.seconds);
    world().UnloadScene();
    engine->Frame(kDt);
    _RectScript::score = 0;
    RayCastingForDetect::ObjectPicked.clear();
    eng::Log::ClearCapture();
    PickScene p;
    // Free fall from rest: d = g t^2 / 2.
    p.targetDrop = 0.5f * 9.81f * c.seconds * c.seconds;
    // The drop is 44.1 units for 3 seconds and 99.3 for 4.5 seconds.
    StartHolding(p);
    Drop();
    EXPECT_TRUE(RayCastingForDetect::Flage);
    Run(c.seconds - 0.1f);
    EXPECT_EQ(_RectScript::score, 0) << "still falling";
    EXPECT_NE(world().Find("Glass"), nullptr);
    // The two runs cover 0.1 seconds before the computed landing and 0.2 after it, which leaves
    // room for stepping error.
    Run(0.3f);
    EXPECT_EQ(_RectScript::score, c.counted ? 1 : 0);
    EXPECT_EQ(world().Find("Glass") == nullptr, c.counted);
    EXPECT_EQ(Logged("Other Game Object Tag: ThisObjYour Mission Is Complete"), c.counted);
    EXPECT_EQ(Logged("RayCastingForDetect.Flage: True"), c.counted);
    if (c.counted) {
      EXPECT_TRUE(RayCastingForDetect::Flage) << "a delivery leaves the window running";
      EXPECT_EQ(RayCastingForDetect::ObjectPicked, "Glass");
      Run(0.8f);  // 4 s after the drop
      EXPECT_FALSE(RayCastingForDetect::Flage);
      EXPECT_TRUE(RayCastingForDetect::ObjectPicked.empty());
      EXPECT_TRUE(Logged("After 4 sec your flage is: False"));
    }
  }
}

TEST_F(PickDrop, AMissedLandingEndsTheWindowAndTheObjectCanBePickedAgain) {
  PickScene p;
  p.groundDrop = 1.f;
  StartHolding(p);
  Drop();
  // Falling 1 unit takes about 0.45 seconds, so the box has landed when its height is read.
  Run(1.f);
  EXPECT_EQ(_RectScript::score, 0);
  const float top = Object()->transform().position().y + kHalfHeight;

  // Inside the window the ray refuses it.
  Origin().SetPosition({0, top + 0.02f, 0});
  // The origin is 0.02 above the box, well within reach, so it is the open window that prevents
  // the pick.
  engine->Frame(kDt);
  EXPECT_EQ(Object()->transform().parent(), nullptr);
  EXPECT_TRUE(Logged("Dont Do Any tHING becasue of your flage is :True"));

  // Lifted out of reach, or the ray would pick the box as soon as the window closes during this
  // run.
  Origin().SetPosition({0, top + 2.f, 0});
  Run(3.f);
  EXPECT_FALSE(RayCastingForDetect::Flage);
  EXPECT_TRUE(RayCastingForDetect::ObjectPicked.empty());
  Origin().SetPosition({0, Object()->transform().position().y + kHalfHeight + 0.02f, 0});
  engine->Frame(kDt);
  EXPECT_EQ(RayCastingForDetect::ObjectPicked, "Glass");
  EXPECT_EQ(Object()->transform().parent(), &Origin());
}

// Lighting the target and picking the object are separate steps of a touch: the open window blocks
// the second but not the first.
TEST_F(PickDrop, AnOpenWindowRefusesEveryPick) {
  PickScene p;
  p.gap = 0.5f;
  Start(p);
  engine->Frame(kDt);
  RayCastingForDetect::Flage = true;  // open, though nothing is named as held
  Origin().SetPosition({0, kOriginY - 0.47f, 0});
  engine->Frame(kDt);
  EXPECT_TRUE(RayCastingForDetect::ObjectPicked.empty());
  EXPECT_EQ(Object()->transform().parent(), nullptr);
  EXPECT_TRUE(Logged("Dont Do Any tHING becasue of your flage is :True"));
  EXPECT_TRUE(Obj("/T1")->activeSelf()) << "the target is lit all the same";
}

TEST_F(PickDrop, TwoDropsASecondApartScheduleTwoWindowEnds) {
  PickScene p;
  p.groundDrop = 0.5f;
  StartHolding(p);
  Drop();
  Run(1.f);
  Drop();
  EXPECT_EQ(Count("The Object Which Picked By RayCasting : Glass"), 2) << "the same object is found again";
  // Now 3.9 seconds after the first press and 2.9 after the second.
  Run(2.9f);
  EXPECT_TRUE(RayCastingForDetect::Flage);
  Run(0.2f);  // 4 s after the first press
  // The first press's timer closes the window for both, although the second press is just 3.1
  // seconds old.
  EXPECT_FALSE(RayCastingForDetect::Flage);
  EXPECT_EQ(Count("After 4 sec your flage is: False"), 1);
  // The second timer was not replaced or cancelled, so it fires as well, 5 seconds after the first
  // press.
  Run(1.f);
  EXPECT_EQ(Count("After 4 sec your flage is: False"), 2);
}

TEST_F(PickDrop, ADropWithNothingToLetGoOnlyLogs) {
  struct Case { const char* held; bool objectGone; };
  // Nothing held; or the held object was delivered and removed inside the window.
  for (Case c : {Case{"", false}, Case{"Glass", true}}) {
    SCOPED_TRACE(c.held);
    world().UnloadScene();
    engine->Frame(kDt);
    eng::Log::ClearCapture();
    PickScene p;
    p.gap = 0.5f;
    Start(p);
    engine->Frame(kDt);
    if (c.objectGone) world().DestroyImmediate(Object());
    // Set by hand, since the ray is out of reach and has picked nothing.
    RayCastingForDetect::ObjectPicked = c.held;
    Drop();
    EXPECT_TRUE(Logged(std::string("The Object Which Picked By RayCasting : ") + c.held));
    EXPECT_FALSE(RayCastingForDetect::Flage);
    EXPECT_FALSE(manager->IsInvoking("OffFlageAfter4Sec"));
    // Longer than the 4 second window, so a timer started by mistake would show up in the log.
    Run(4.5f);
    EXPECT_FALSE(Logged("After 4 sec your flage is: False"));
    EXPECT_EQ(RayCastingForDetect::ObjectPicked, c.held) << "nothing clears what nothing opened";
  }
}

TEST_F(PickDrop, TargetsCountOnlyCarryableObjectsInsideTheWindow) {
  struct Case { const char* tag; bool window; bool counted; };
  for (Case c : {Case{"ThisObj", true, true}, Case{"ThisObj", false, false}, Case{"Untagged", true, false}}) {
    SCOPED_TRACE(std::string(c.tag) + (c.window ? " in window" : " no window"));
    world().UnloadScene();
    engine->Frame(kDt);
    _RectScript::score = 0;
    PickScene p;
    p.tag = c.tag;
    p.gap = 0.5f;        // never picked
    p.gravity = true;    // falls by itself onto the target
    p.targetDrop = 0.2f;
    Start(p);
    engine->Frame(kDt);
    // The mission start hid the targets and no touch has lit this one, so the test shows it
    // itself.
    Obj("/T1")->SetActive(true);
    // Set in each case, because the static flag would otherwise carry over from the case before.
    RayCastingForDetect::Flage = c.window;
    Run(1.f);
    EXPECT_EQ(_RectScript::score, c.counted ? 1 : 0);
    EXPECT_EQ(world().Find("Glass") == nullptr, c.counted);
  }
}

}  // namespace
