// Messages from the host: queued from any thread, delivered between frames on
// the main thread, one batch per frame, to a scene object by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/host/HostModule.h"

using namespace eng;

namespace {

// One delivery as a handler saw it: the call written out, the thread it ran on and the engine's
// frame count at that moment. Handlers append these while Engine::Frame runs, and the tests read
// them after it returns, so one record can prove content, order, thread and frame.
struct Received {
  std::string what;
  std::thread::id thread;
  int frame;
};
// Every probe in the world writes here, so the sequence shows the order across components as well.
// It has no lock, because delivery is expected on the thread that calls Frame; SetUp empties it so
// records do not carry over between tests.
std::vector<Received> g_got;

struct HostProbe : Component {
  // Leads each record, so that two probes on one object can be told apart.
  std::string id = "p";
  std::string postOnHear;  // a message this probe posts while it is being delivered one
  void Hear(std::string s) {
    g_got.push_back({id + ".Hear(" + s + ")", std::this_thread::get_id(), Engine::current().frameCount()});
    // The record is made before this post, so the message being delivered is listed even though
    // its handler queues another.
    if (!postOnHear.empty()) CurrentHost()->Post("Receiver", "Hear", postOnHear);
  }
  void Ping() { g_got.push_back({id + ".Ping", std::this_thread::get_id(), Engine::current().frameCount()}); }
  // Takes an int on purpose: a text message addressed to Count meets a known name with the wrong
  // parameter type.
  void Count(int n) { g_got.push_back({id + ".Count", std::this_thread::get_id(), Engine::current().frameCount()}); }
  // Throws before anything is recorded, so a failed delivery leaves no entry in g_got and shows
  // only in the engine's errors.
  void Fail(std::string) { throw std::runtime_error("probe failure"); }
};
struct HostKiller : Component {
  void Hear(std::string) {
    // Recorded first, because the next call destroys the object together with this component;
    // nothing may touch a member after it.
    g_got.push_back({"killer", std::this_thread::get_id(), Engine::current().frameCount()});
    Engine::current().world().DestroyImmediate(&gameObject());
  }
};
DH_COMPONENT(HostKiller) { t.method("Hear", &HostKiller::Hear); }

// Messages name their method by these strings, so a handler missing from this list cannot be
// reached through Post.
DH_COMPONENT(HostProbe) {
  t.method("Hear", &HostProbe::Hear);
  t.method("Ping", &HostProbe::Ping);
  t.method("Count", &HostProbe::Count);
  t.method("Fail", &HostProbe::Fail);
}

// A host that makes no calls; the tests post its messages by hand.
struct SilentHost : Host {
  HostObject GetStaticObject(const std::string&, const std::string&) override { return {}; }
  void Call(const HostObject&, const std::string&, const std::vector<std::string>&) override {}
};

// Reduces the records to their texts, so one vector comparison checks content, count and order at
// once.
std::vector<std::string> What() {
  std::vector<std::string> out;
  for (auto& r : g_got) out.push_back(r.what);
  return out;
}

// Matches a part of a line, which leaves the rest of the log wording free to change.
bool Logged(const std::string& part) {
  const auto& lines = Log::captured();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class HostMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    g_got.clear();
    Log::StartCapture();
    // Emptied after capture starts, so Logged cannot match lines left by an earlier test.
    Log::ClearCapture();
    receiver = engine.world().CreateObject("Receiver");
    probe = receiver->AddComponent<HostProbe>();
    engine.Frame(0.016f);  // everything started
  }
  void TearDown() override { Log::StopCapture(); }

  // Members are built in declaration order: the engine must exist before InstallHost is given it,
  // and both are ready when SetUp runs.
  Engine engine{EngineOptions{{}, 0.02f, 0.25f, 1, true}};
  HostModule& host = InstallHost(engine, std::make_unique<SilentHost>());
  GameObject* receiver = nullptr;
  HostProbe* probe = nullptr;
};

TEST_F(HostMessages, WaitForTheNextFrameAndArriveOnTheMainThreadInOrder) {
  host.Post("Receiver", "Hear", "a");
  // Ping has no parameter; the text is dropped and the call still goes through.
  host.Post("Receiver", "Ping", "ignored");
  host.Post("Receiver", "Hear", "b");
  EXPECT_TRUE(g_got.empty());
  EXPECT_EQ(host.pending(), 3u);

  // Read before Frame, since the handlers must see this same number while the frame is running.
  const int frame = engine.frameCount();
  engine.Frame(0.016f);
  EXPECT_EQ(What(), (std::vector<std::string>{"p.Hear(a)", "p.Ping", "p.Hear(b)"}));
  for (auto& r : g_got) {
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_EQ(r.frame, frame);  // delivered inside that frame, before its count moves on
  }
  EXPECT_EQ(host.pending(), 0u);
}

TEST_F(HostMessages, ReachEveryComponentOfTheObjectThatTakesThem) {
  auto* second = receiver->AddComponent<HostProbe>();
  second->id = "q";
  // Lets the second probe start before a message is sent to it.
  engine.Frame(0.016f);
  host.Post("Receiver", "Hear", "x");
  engine.Frame(0.016f);
  EXPECT_EQ(What(), (std::vector<std::string>{"p.Hear(x)", "q.Hear(x)"}));
}

TEST_F(HostMessages, PostedFromOtherThreadsAllArrive) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this, t] {
      // Four threads post 50 messages each, 200 in all. Their interleaving is not fixed, so only
      // the total and the delivering thread are checked.
      for (int i = 0; i < 50; ++i) host.Post("Receiver", "Hear", std::to_string(t));
    });
  // All posts must be queued before the frame takes its batch, or the count of 200 would depend on
  // timing.
  for (auto& th : threads) th.join();
  engine.Frame(0.016f);
  ASSERT_EQ(g_got.size(), 200u);
  for (auto& r : g_got) EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST_F(HostMessages, PostedDuringDeliveryWaitForTheNextFrame) {
  probe->postOnHear = "echo";
  host.Post("Receiver", "Hear", "first");
  engine.Frame(0.016f);
  EXPECT_EQ(What(), (std::vector<std::string>{"p.Hear(first)"}));
  // Without this the echo would itself post another echo when it is delivered in the second frame.
  probe->postOnHear.clear();
  EXPECT_EQ(host.pending(), 1u);
  engine.Frame(0.016f);
  // g_got was not cleared in between, so the list holds both frames' deliveries.
  EXPECT_EQ(What(), (std::vector<std::string>{"p.Hear(first)", "p.Hear(echo)"}));
}

TEST_F(HostMessages, UndeliverableOnesAreLoggedAndDropped) {
  auto* hidden = engine.world().CreateObject("Hidden");
  hidden->AddComponent<HostProbe>()->id = "hidden";
  hidden->SetActive(false);
  struct Case {
    const char* object;
    const char* method;
    const char* logPart;
  };
  const Case cases[] = {
      {"Nobody", "Hear", "unknown object 'Nobody'"},
      {"", "Hear", "unknown object ''"},
      {"Hidden", "Hear", "unknown object 'Hidden'"},  // only active objects take messages
      {"Receiver", "Shout", "no component takes it"},
      {"Receiver", "Count", "no component takes it"},  // takes an int, not text
      {"Receiver\n[forged]", "Hear", "Receiver\\x0a[forged]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + "." + c.method);
    g_got.clear();
    Log::ClearCapture();
    // The text "1" would read as a number, yet Count(int) must still refuse it: the parameter's
    // type decides, not the content.
    host.Post(c.object, c.method, "1");
    engine.Frame(0.016f);
    EXPECT_TRUE(g_got.empty());
    EXPECT_TRUE(Logged(c.logPart));
    EXPECT_EQ(host.pending(), 0u);
  }
  EXPECT_TRUE(engine.errors().empty());  // bad host input is not a game error

  // The queue goes on working afterwards.
  host.Post("Receiver", "Hear", "ok");
  engine.Frame(0.016f);
  EXPECT_EQ(What(), (std::vector<std::string>{"p.Hear(ok)"}));
}

TEST_F(HostMessages, AFailingHandlerIsReportedAndTheRestStillArrive) {
  host.Post("Receiver", "Fail", "x");
  // Queued behind the failing message in the same batch, to show that the exception ends one
  // delivery and not the whole batch.
  host.Post("Receiver", "Hear", "after");
  engine.Frame(0.016f);
  EXPECT_EQ(What(), (std::vector<std::string>{"p.Hear(after)"}));
  ASSERT_EQ(engine.errors().size(), 1u);
  EXPECT_NE(engine.errors()[0].find("probe failure"), std::string::npos);
}

TEST_F(HostMessages, AHandlerThatDestroysItsObjectEndsThatMessage) {
  // The first receiver removes the whole object at once; the second must not
  // be called on freed memory.
  auto* go = engine.world().CreateObject("Doomed");
  // The killer is added ahead of the probe so that it hears the message first; in the other order
  // the probe would be called while the object still exists.
  go->AddComponent<HostKiller>();
  go->AddComponent<HostProbe>()->id = "late";
  engine.Frame(0.016f);
  g_got.clear();
  host.Post("Doomed", "Hear", "bye");
  // A second message in the same batch shows that delivery goes on to other objects after the
  // destruction.
  host.Post("Receiver", "Hear", "still");
  engine.Frame(0.016f);
  // No "late.Hear(bye)" appears: the rest of the destroyed object's components are skipped.
  EXPECT_EQ(What(), (std::vector<std::string>{"killer", "p.Hear(still)"}));
  EXPECT_EQ(engine.world().Find("Doomed"), nullptr);
}

}  // namespace
