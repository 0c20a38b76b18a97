// Fuzzes what the host can send: messages with any object name, method name
// and text, posted and then delivered between frames. Beyond not crashing, a
// success report must run the registered callback exactly when its text is
// the number of the kind that has one, and a channel report must come back
// unchanged from the settings store.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bridge/AndroidTool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostModule.h"
#include "engine/settings/Settings.h"

namespace {

// Hands out an activity and ignores every call.
class QuietHost : public eng::Host {
 public:
  eng::HostObject GetStaticObject(const std::string&, const std::string&) override { return activity_; }
  void Call(const eng::HostObject&, const std::string&, const std::vector<std::string>&) override {}

 private:
  eng::HostObject activity_{std::make_shared<int>(0), "activity"};
};

struct World {
  eng::Engine engine;
  eng::HostModule* host;
  World() {
    eng::Log::ToStderr(false);
    host = &eng::InstallHost(engine, std::make_unique<QuietHost>());
    engine.Frame(0.016f);
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "host message check failed: %s\n", what);
    std::abort();
  }
}

// The kind number a success text names, if it names one at all.
bool NamesVideoClick(const std::string& s) {
  int k = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), k);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && k == 1;
}

const char* const kMethods[] = {"AdSuccessCallBack", "SetVersion", "Ad2Func", "IniVersion", "UpdateVersion"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = TheWorld();
  FuzzedDataProvider in(data, size);

  AndroidTool* tool = AndroidTool::single();
  int runs = 0;
  if (in.ConsumeBool()) tool->CallAdEvent(AndroidToolEnum::VideoClick, [&runs] { ++runs; });
  else tool->actions[static_cast<int>(AndroidToolEnum::VideoClick)] = {};
  const bool registered = static_cast<bool>(tool->actions[1]);

  int expectedRuns = 0;
  std::string lastChannel;
  bool channelSent = false;
  const int count = in.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < count; ++i) {
    const bool toBridge = in.ConsumeBool();
    const bool knownMethod = in.ConsumeBool();
    std::string object = toBridge ? AndroidTool::objName : in.ConsumeRandomLengthString(64);
    std::string method = knownMethod ? kMethods[in.ConsumeIntegralInRange<std::size_t>(0, 4)]
                                     : in.ConsumeRandomLengthString(32);
    std::string text = in.ConsumeRandomLengthString(256);
    // Names may be paths too: ask the world which object the message will reach.
    if (w.engine.world().Find(object) == &tool->gameObject()) {
      if (method == "AdSuccessCallBack" && registered && NamesVideoClick(text)) ++expectedRuns;
      if (method == "SetVersion") {
        lastChannel = text;
        channelSent = true;
      }
    }
    w.host->Post(std::move(object), std::move(method), std::move(text));
  }
  w.engine.Frame(0.016f);

  Check(w.host->pending() == 0, "every message is taken in one frame");
  Check(runs == expectedRuns, "the callback runs once per valid success report");
  if (channelSent) Check(AndroidTool::single()->GetVersion() == lastChannel, "the channel comes back unchanged");
  // The callback holds a reference to this frame's counter: drop it.
  AndroidTool::single()->actions[1] = {};
  return 0;
}
