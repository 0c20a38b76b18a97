// Frame order, lifecycle, activation and destruction rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

using namespace eng;

namespace {

// Runs an engine frame by frame and compares the calls that components and modules receive with
// the expected order. Tracer components and test modules append one line per call to this single
// list, so it shows how their steps interleave. The fixture empties it before each test, and tests
// empty it again before a stretch they compare exactly. Time passes only through Frame, whose
// argument and the time scale decide how many physics steps run and when delayed calls and
// destructions fall due.
std::vector<std::string> g_trace;

// Each line is built from the id held at that moment. On an active object Awake and OnEnable run
// inside AddComponent, before a test can set the id, so they are recorded as "t"; on an inactive
// one they come later and carry the new id.
struct Tracer : Component {
  std::string id = "t";
  void Awake() override { g_trace.push_back(id + ".Awake"); }
  void OnEnable() override { g_trace.push_back(id + ".OnEnable"); }
  void Start() override { g_trace.push_back(id + ".Start"); }
  void Update() override { g_trace.push_back(id + ".Update"); }
  void LateUpdate() override { g_trace.push_back(id + ".LateUpdate"); }
  void FixedUpdate() override { g_trace.push_back(id + ".FixedUpdate"); }
  void OnGUI() override { g_trace.push_back(id + ".OnGUI"); }
  void OnDisable() override { g_trace.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_trace.push_back(id + ".OnDestroy"); }
  void Ping() { g_trace.push_back(id + ".Ping"); }
  void Say(std::string s) { g_trace.push_back(id + ".Say(" + s + ")"); }
};
// Ping and Say are registered by name because Invoke and SendMessage look them up by text.
DH_COMPONENT(Tracer) {
  t.field("id", &Tracer::id);
  t.method("Ping", &Tracer::Ping);
  t.method("Say", &Tracer::Say);
}

// Records the phases a module sees, interleaved with the components' steps.
struct PhaseTracer : Module {
  void OnPhase(Phase p) override {
    // Indexed by the phase's number, so the names must stay in the enum's order. FixedStep and
    // Interface only hold their places: a module gets those through OnFixedStep and the
    // OnInterface pair, not through OnPhase.
    static const char* names[] = {"Input", "FixedStep", "Interface", "ButtonEvents", "HostMessages", "Render", "EndFrame"};
    g_trace.push_back(std::string("phase.") + names[static_cast<int>(p)]);
  }
  void OnFixedStep(float) override { g_trace.push_back("physics"); }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_trace.clear(); }
  // No content folder, a 0.02 s physics step and a 0.25 s cap on a frame; the counts in the tests
  // rest on these two times.
  Engine engine{EngineOptions{{}, 0.02f, 0.25f, 1, true}};
  // Bound to the engine above, so it must be declared after it.
  World& world = engine.world();
};

// Searching back from position 0 can match only at the start, so a string with the prefix further
// in is kept.
std::vector<std::string> Without(const std::vector<std::string>& v, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& s : v)
    if (s.rfind(prefix, 0) != 0) out.push_back(s);
  return out;
}

}  // namespace

TEST_F(Lifecycle, FrameOrderAndStartBeforeFirstUpdate) {
  engine.AddModule(std::make_unique<PhaseTracer>());
  GameObject* go = world.CreateObject("A");
  go->AddComponent<Tracer>();
  // An active object's component wakes inside AddComponent; Start waits for the next frame.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  g_trace.clear();
  // Even with no delay the call is not made here. It runs in the frame's own place for delayed
  // calls, after OnGUI.
  go->GetComponent<Tracer>()->Invoke("Ping", 0.f);
  // Exactly one physics step long, so FixedUpdate and physics each appear once.
  engine.Frame(0.02f);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"phase.Input", "t.Start", "t.FixedUpdate", "physics", "t.Update",
                                               "t.LateUpdate", "t.OnGUI", "t.Ping", "phase.ButtonEvents",
                                               "phase.HostMessages", "phase.Render", "phase.EndFrame"}));
}

// Every 0.02 s of scaled time is one physics step, in the frame that completes
// it: a slow frame runs all the steps it holds (never slow motion), and only
// a frame longer than the 0.25 s cap loses time.
TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  GameObject* go = world.CreateObject("A");
  go->AddComponent<Tracer>();
  struct Case {
    float dt, scale;
    int steps;
    const char* why;
  };
  // The rows run on one engine and their order matters: each begins with the time left over by the
  // row before it.
  const Case cases[] = {
      {0.05f, 1.f, 2, "two steps, 0.01 s carried over"},
      {0.01f, 1.f, 1, "the carried 0.01 s completes a third"},
      {0.1f, 0.f, 0, "paused"},
      {0.2f, 1.f, 10, "a slow frame keeps every step it holds"},
      {0.06f, 1.f, 3, "and so does the next"},
      {5.f, 1.f, 12, "capped at 0.25 s: twelve steps, 0.01 s carried"},
      {0.01f, 1.f, 1, "the capped frame's half step is not lost"},
      {0.02f, 0.5f, 0, "half speed: 0.01 s of game time"},
      {0.02f, 0.5f, 1, "two such frames make a step"},
  };
  // The trace is not cleared between rows, so each row's steps are the growth of the running
  // count.
  std::ptrdiff_t before = 0;
  for (const Case& c : cases) {
    Time::SetTimeScale(c.scale);
    engine.Frame(c.dt);
    const auto now = std::count(g_trace.begin(), g_trace.end(), "t.FixedUpdate");
    EXPECT_EQ(now - before, c.steps) << "frame of " << c.dt << " s: " << c.why;
    // The cap comes before the scale: a 5 s frame reports 0.25 s, and a 0.02 s frame at half speed
    // gives 0.02 s unscaled and 0.01 s scaled.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), std::min(c.dt, 0.25f)) << c.why;
    EXPECT_FLOAT_EQ(Time::deltaTime(), std::min(c.dt, 0.25f) * c.scale) << c.why;
    before = now;
  }
}

TEST_F(Lifecycle, InactiveObjectsSleepAndWakeWithOnEnableEachTime) {
  GameObject* parent = world.CreateObject("P");
  GameObject* child = world.CreateObject("C", &parent->transform());
  parent->SetActive(false);
  // The child's own flag is still on, but an inactive parent keeps it asleep, so the id is set
  // before Awake.
  child->AddComponent<Tracer>()->id = "c";
  EXPECT_TRUE(g_trace.empty()) << "no Awake while inactive";
  engine.Frame(0.02f);
  EXPECT_TRUE(Without(g_trace, "x").empty()) << "no Start or Update while inactive";
  // The postponed Awake and OnEnable run inside this call, without waiting for a frame.
  parent->SetActive(true);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  engine.Frame(0.02f);
  parent->SetActive(false);
  parent->SetActive(true);
  auto enables = std::count(g_trace.begin(), g_trace.end(), "c.OnEnable");
  // One from the first showing and one from the hide and show above. Start is not repeated, being
  // called once in a component's life.
  EXPECT_EQ(enables, 2);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "c.OnDisable"), 1);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "c.Start"), 1);
  // Showing an already shown object does nothing.
  g_trace.clear();
  child->SetActive(true);
  EXPECT_TRUE(g_trace.empty());
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateButKeepsStarted) {
  GameObject* go = world.CreateObject("A");
  auto* t = go->AddComponent<Tracer>();
  engine.Frame(0.02f);
  t->SetEnabled(false);
  // Cleared after the switch, so only calls made by the frame itself count.
  g_trace.clear();
  engine.Frame(0.02f);
  EXPECT_TRUE(g_trace.empty());
  t->SetEnabled(true);
  engine.Frame(0.02f);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "t.Start"), 0);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "t.Update"), 1);
}

TEST_F(Lifecycle, DestructionAtEndOfFrameEmptiesWeakHandles) {
  GameObject* parent = world.CreateObject("P");
  GameObject* child = world.CreateObject("C", &parent->transform());
  auto* t = child->AddComponent<Tracer>();
  // These handles do not keep their targets alive; they turn false once the target is destroyed.
  Ref<GameObject> pref = parent->ref();
  Ref<GameObject> cref = child->ref();
  Ref<Tracer> tref(t);
  engine.Frame(0.02f);
  // Only marks the object. The next frame frees it as it ends, together with its child and the
  // child's component.
  Destroy(parent);
  EXPECT_TRUE(pref) << "still there until the frame ends";
  EXPECT_EQ(world.Find("P"), parent);
  g_trace.clear();
  engine.Frame(0.02f);
  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref);
  EXPECT_FALSE(tref);
  EXPECT_EQ(world.Find("P"), nullptr);
  EXPECT_EQ(world.Find("C"), nullptr);
  // Destruction follows the frame's other steps, so this is the last line.
  EXPECT_EQ(g_trace.back(), "t.OnDestroy");
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyUsesScaledTime) {
  GameObject* go = world.CreateObject("A");
  Ref<GameObject> r = go->ref();
  // Five frames of 0.02 s. Four pass before the pause, the ten paused ones add nothing, and the
  // one after it completes the delay.
  Destroy(go, 0.1f);
  for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
  EXPECT_TRUE(r);
  Time::SetTimeScale(0.f);
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  EXPECT_TRUE(r) << "held while paused";
  Time::SetTimeScale(1.f);
  engine.Frame(0.02f);
  EXPECT_FALSE(r);
}

TEST_F(Lifecycle, DelayedCallsByNameHoldAtTimeScaleZero) {
  GameObject* go = world.CreateObject("A");
  auto* t = go->AddComponent<Tracer>();
  t->Invoke("Ping", 0.1f);
  // A second schedule for the same name runs beside the first and does not replace it.
  t->InvokeRepeating("Ping", 1.f, 0.5f);
  auto pings = [&] { return std::count(g_trace.begin(), g_trace.end(), "t.Ping"); };
  for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
  EXPECT_EQ(pings(), 0);
  EXPECT_TRUE(t->IsInvoking("Ping"));
  engine.Frame(0.02f);
  EXPECT_EQ(pings(), 1);
  Time::SetTimeScale(0.f);
  // Four seconds of real frame time, enough to fire the repeats if delays counted unscaled time.
  for (int i = 0; i < 200; ++i) engine.Frame(0.02f);
  EXPECT_EQ(pings(), 1);
  Time::SetTimeScale(1.f);
  for (int i = 0; i < 50; ++i) engine.Frame(0.02f);  // t = 1.1: first repeat at 1.0
  EXPECT_EQ(pings(), 2);
  for (int i = 0; i < 50; ++i) engine.Frame(0.02f);  // t = 2.1: repeats at 1.5 and 2.0
  EXPECT_EQ(pings(), 4);
  // Cancelling goes by name and ends the repeats; the next 50 frames would otherwise add those at
  // 2.5 and 3.0 s.
  t->CancelInvoke("Ping");
  for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
  EXPECT_EQ(pings(), 4);
  EXPECT_FALSE(t->IsInvoking("Ping"));
}

TEST_F(Lifecycle, UnknownMethodNameIsAnErrorNotASilentNoOp) {
  GameObject* go = world.CreateObject("A");
  auto* t = go->AddComponent<Tracer>();
  t->Invoke("Pong", 0.f);
  // The name is checked when Invoke is called: the error is there before any frame has run. It
  // must name both the method and the component type.
  ASSERT_EQ(engine.errors().size(), 1u);
  EXPECT_NE(engine.errors()[0].find("Pong"), std::string::npos);
  EXPECT_NE(engine.errors()[0].find("Tracer"), std::string::npos);
}

TEST_F(Lifecycle, MessagesReachEveryComponentWithTheMethod) {
  GameObject* go = world.CreateObject("A");
  go->AddComponent<Tracer>()->id = "a";
  go->AddComponent<Tracer>()->id = "b";
  g_trace.clear();
  // The result is the number of components that took the message, here two of the same type on one
  // object, in the order they were added.
  EXPECT_EQ(go->SendMessage("Say", std::string("hi")), 2);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Say(hi)", "b.Say(hi)"}));
  EXPECT_EQ(go->SendMessage("Nothing"), 0);
  go->SetActive(false);
  // An inactive object takes no messages, even for a method its components have.
  EXPECT_EQ(go->SendMessage("Ping"), 0);
}

TEST_F(Lifecycle, InstantiateCopiesComponentsAndFieldsAsUnstarted) {
  GameObject* tmpl = world.CreateObject("Bullet");
  world.CreateObject("Tip", &tmpl->transform());
  tmpl->AddComponent<Tracer>()->id = "orig";
  // Starts the original first, so that a copied started flag would show up in the check below.
  engine.Frame(0.02f);
  g_trace.clear();
  GameObject* copy = world.Instantiate(*tmpl, Vector3{1, 2, 3}, Identity());
  EXPECT_EQ(copy->name(), "Bullet");
  ASSERT_NE(copy->GetComponent<Tracer>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Tracer>()->id, "orig");
  EXPECT_FALSE(copy->GetComponent<Tracer>()->started());
  EXPECT_EQ(copy->transform().childCount(), 1);
  EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
  // The copy wakes inside Instantiate and already reports "orig", so fields are copied before
  // Awake runs.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"orig.Awake", "orig.OnEnable"}));
}

namespace {
// Holds one reference to an object and one to a component, as both kinds must be redirected in a
// copy.
struct Holder : Component {
  Ref<GameObject> target;
  Ref<Tracer> tracer;
};
DH_COMPONENT(Holder) {
  t.field("target", &Holder::target);
  t.field("tracer", &Holder::tracer);
}
}  // namespace

TEST_F(Lifecycle, InstantiateRemapsReferencesInsideTheCopiedTree) {
  GameObject* root = world.CreateObject("Root");
  GameObject* inner = world.CreateObject("Inner", &root->transform());
  GameObject* outside = world.CreateObject("Outside");
  auto* h = root->AddComponent<Holder>();
  h->target = inner->ref();
  h->tracer = Ref<Tracer>(inner->AddComponent<Tracer>());
  auto* h2 = inner->AddComponent<Holder>();
  // Points out of the copied tree. There is no copy of Outside to switch to, so this reference
  // must stay as it is.
  h2->target = outside->ref();
  GameObject* copy = world.Instantiate(*root);
  auto* ch = copy->GetComponent<Holder>();
  // Taken by position under the copy, since the name Inner now belongs to two objects.
  GameObject* copyInner = &copy->transform().GetChild(0)->gameObject();
  // A plain field copy would still point at the original Inner, and changes made through the copy
  // would reach the wrong tree.
  EXPECT_EQ(ch->target.get(), copyInner);
  EXPECT_EQ(ch->tracer.get(), copyInner->GetComponent<Tracer>());
  EXPECT_EQ(copyInner->GetComponent<Holder>()->target.get(), outside) << "outside references stay";
}

TEST_F(Lifecycle, FindByNamePathTagAndType) {
  GameObject* canvas = world.CreateObject("Canvas");
  GameObject* panel = world.CreateObject("Panel", &canvas->transform());
  GameObject* hidden = world.CreateObject("Hidden Thing", &panel->transform());
  hidden->SetTag("Rects");
  hidden->AddComponent<Tracer>();
  EXPECT_EQ(world.Find("/Canvas/Panel/Hidden Thing"), hidden);
  // A bare name matches at any depth, while a leading slash makes the search start at the roots.
  EXPECT_EQ(world.Find("Panel"), panel);
  EXPECT_EQ(world.Find("/Panel"), nullptr) << "a path starts at a root";
  EXPECT_EQ(world.FindWithTag("Rects"), hidden);
  EXPECT_EQ(world.FindObjectOfType<Tracer>(), hidden->GetComponent<Tracer>());
  // Lookups by name, tag and type skip inactive objects unless asked to include them.
  hidden->SetActive(false);
  EXPECT_EQ(world.Find("Hidden Thing"), nullptr);
  EXPECT_EQ(world.FindIncludingInactive("/Canvas/Panel/Hidden Thing"), hidden);
  EXPECT_EQ(world.FindWithTag("Rects"), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Tracer>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<Tracer>(true), nullptr);
}

TEST_F(Lifecycle, ExceptionInAComponentIsReportedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Created first, so it throws before the other's turn; had the exception ended the step, the
  // Tracer would get no Update.
  world.CreateObject("Bad")->AddComponent<Thrower>();
  world.CreateObject("Good")->AddComponent<Tracer>();
  engine.Frame(0.02f);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "t.Update"), 1);
  ASSERT_FALSE(engine.errors().empty());
  EXPECT_NE(engine.errors()[0].find("boom"), std::string::npos);
}

TEST_F(Lifecycle, ChangesMadeDuringUpdateTakeEffectInTheSameStep) {
  struct Meddler : Component {
    std::function<void()> act;
    void Update() override {
      if (act) act();
    }
  };
  auto tracer = [&](const char* name) {
    GameObject* go = world.CreateObject(name);
    go->AddComponent<Tracer>()->id = name;
    return go;
  };
  GameObject* b = tracer("b");
  auto* m = world.CreateObject("M")->AddComponent<Meddler>();
  tracer("c");
  GameObject* d = tracer("d");
  GameObject* e = tracer("e");
  engine.Frame(0.02f);  // everyone started
  // Hidden only after it has started, so waking it later needs no new Start.
  d->SetActive(false);
  // Runs inside M's Update, so b has had its turn in this step while c, d and e are still to come.
  m->act = [&] {
    world.DestroyImmediate(b);  // an earlier one, freed under the running step
    d->SetActive(true);         // a later, started one: runs in this very step
    e->SetActive(false);        // a later one: sleeps from now on
    tracer("n");                // new: waits for its Start next frame
    // Kept last because it destroys the closure now running, along with its captures.
    m->act = nullptr;
  };
  g_trace.clear();
  engine.Frame(0.02f);
  std::vector<std::string> updates;
  for (auto& s : g_trace)
    if (s.ends_with(".Update")) updates.push_back(s);
  // The line for b was recorded before it was freed.
  EXPECT_EQ(updates, (std::vector<std::string>{"b.Update", "c.Update", "d.Update"}));
  g_trace.clear();
  engine.Frame(0.02f);
  updates.clear();
  for (auto& s : g_trace)
    if (s.ends_with(".Update")) updates.push_back(s);
  // The new object has started and comes last, in creation order; b is gone and e sleeps.
  EXPECT_EQ(updates, (std::vector<std::string>{"c.Update", "d.Update", "n.Update"}));
}

TEST_F(Lifecycle, WaitingComponentsStartOnceReadyAfterQuietFrames) {
  struct Enabler : Component {
    Component* other = nullptr;
    void Start() override { other->SetEnabled(true); }
  };
  auto* early = world.CreateObject("early")->AddComponent<Tracer>();
  early->id = "early";
  early->SetEnabled(false);
  auto* late = world.CreateObject("late")->AddComponent<Tracer>();
  late->id = "late";
  late->SetEnabled(false);
  // Several frames in a row without a Start, so a component left waiting must not be forgotten.
  for (int i = 0; i < 3; ++i) engine.Frame(0.02f);  // both wait, frame after frame
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "early.Start"), 0);
  late->SetEnabled(true);
  engine.Frame(0.02f);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "late.Start"), 1);
  // A Start that readies a component already passed over in that look.
  world.CreateObject("enabler")->AddComponent<Enabler>()->other = early;
  // The earlier component was created before the enabler, so its turn to start has passed when the
  // enabler's Start switches it on. It must wait one frame.
  engine.Frame(0.02f);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "early.Start"), 0);
  g_trace.clear();
  engine.Frame(0.02f);
  // Starts come before the frame's other component steps, so the postponed one leads the trace.
  EXPECT_EQ(g_trace.front(), "early.Start");
}

TEST_F(Lifecycle, ModulesAreCalledOnlyInThePhasesTheyUse) {
  struct RenderOnly : Module {
    // FixedStep is not claimed, so "step" must be missing although a 0.02 s frame holds one
    // physics step.
    bool UsesPhase(Phase p) const override { return p == Phase::Render || p == Phase::Interface; }
    void OnPhase(Phase p) override { g_trace.push_back(p == Phase::Render ? "render" : "other"); }
    void OnFixedStep(float) override { g_trace.push_back("step"); }
    void OnInterfaceBegin() override { g_trace.push_back("begin"); }
    void OnInterfaceEnd() override { g_trace.push_back("end"); }
  };
  engine.AddModule(std::make_unique<RenderOnly>());
  engine.Frame(0.02f);
  // Interface arrives as the begin and end pair and not through OnPhase, which would have added
  // "other".
  EXPECT_EQ(g_trace, (std::vector<std::string>{"begin", "end", "render"}));
}

// Objects shown and hidden every frame, before and after the one doing it,
// many at once (a pool's rounds): each step calls exactly the components
// live when their turn comes, in creation order, as a fresh look at every
// component would.
TEST_F(Lifecycle, ShowAndHideKeepTheStepsInCreationOrder) {
  struct Toggler : Component {
    std::function<void()> act;
    void Update() override { act(); }
  };
  constexpr int kBefore = 40, kAfter = 40;
  std::vector<GameObject*> objs;
  auto tracer = [&](int i) {
    GameObject* go = world.CreateObject("o" + std::to_string(i));
    go->AddComponent<Tracer>()->id = std::to_string(i);
    objs.push_back(go);
  };
  for (int i = 0; i < kBefore; ++i) tracer(i);
  // Created between the two halves, so its Update comes after objects 0 to 39 and before 40 to 79.
  auto* toggler = world.CreateObject("T")->AddComponent<Toggler>();
  for (int i = kBefore; i < kBefore + kAfter; ++i) tracer(i);
  // A fixed seed makes every run flip the same objects, so a failing frame can be repeated. The
  // unsigned product wraps around, which is well defined.
  std::uint32_t rng = 12345;
  auto next = [&] { return rng = rng * 1664525u + 1013904223u; };
  std::vector<bool> active(objs.size(), true);
  std::vector<int> flips;  // chosen for the coming frame
  // Update calls act without testing it, and an empty std::function would throw. The real action
  // waits until the first frame has started everyone.
  toggler->act = [] {};
  engine.Frame(0.02f);  // everyone started
  toggler->act = [&] {
    for (int i : flips) {
      objs[std::size_t(i)]->SetActive(!active[std::size_t(i)]);
      active[std::size_t(i)] = !active[std::size_t(i)];
    }
  };
  for (int frame = 0; frame < 60; ++frame) {
    // Mostly a few flips; now and then most of them at once, or the same
    // object twice (hidden and shown again before its turn).
    flips.clear();
    // Frames 5, 18, 31, 44 and 57 make 70 flips, repeats included; the others make 0 to 5.
    const int count = frame % 13 == 5 ? 70 : int(next() % 6);
    for (int k = 0; k < count; ++k) flips.push_back(int(next() % objs.size()));
    // Repeating the last index flips that object twice in a row, leaving it as it was before the
    // pair. With no flips chosen, object 50 is flipped once.
    if (frame % 7 == 3) flips.push_back(flips.empty() ? 50 : flips.back());
    std::vector<std::string> expected;
    std::vector<bool> before = active, after = active;
    // Flips are applied one by one, so an index listed twice cancels out here just as it does in
    // the toggler.
    for (int i : flips) after[std::size_t(i)] = !after[std::size_t(i)];
    // The first half had its turn before the flips and follows the old state; the second half
    // follows the new one. If objects 10 and 50 are both hidden now, 10 still updates in this
    // frame and 50 does not.
    for (int i = 0; i < int(objs.size()); ++i)
      if (i < kBefore ? before[std::size_t(i)] : after[std::size_t(i)]) expected.push_back(std::to_string(i) + ".Update");
    g_trace.clear();
    engine.Frame(0.02f);
    std::vector<std::string> updates;
    for (auto& s : g_trace)
      if (s.ends_with(".Update")) updates.push_back(s);
    ASSERT_EQ(updates, expected) << "frame " << frame;
  }
}
