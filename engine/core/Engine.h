#pragma once
// The one engine: owns the world, the clock, the log sinks, the content and the
// modules (physics, input, interface, audio, settings, host bridge, renderer)
// that hook into the frame. The frame order is written in engine/README.md.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

// Points in the frame where a module does its work (in this order).
enum class Phase {
  Input,          // device events or the scripted timeline for this frame
  FixedStep,      // after FixedUpdate, once per fixed step: the physics step and its events
  Interface,      // around OnGUI: the immediate-mode frame (Begin before, End after)
  ButtonEvents,   // retained interface: pointer input runs button handlers
  HostMessages,   // host bridge messages queued since the last frame
  Render,         // draw the scene and the interface
  EndFrame,       // after destruction: settings flush and the like
};

constexpr int kPhaseCount = 7;

class Module {
 public:
  virtual ~Module() = default;
  // The phases this module has work in (FixedStep: OnFixedStep; Interface:
  // OnInterfaceBegin and End), asked once when it is added: a frame calls
  // each module only where it said yes. The other hooks reach every module.
  virtual bool UsesPhase(Phase p) const { return true; }
  virtual void OnPhase(Phase p) {}
  virtual void OnInterfaceBegin() {}
  virtual void OnInterfaceEnd() {}
  virtual void OnFixedStep(float dt) {}
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded(const std::string& name) {}
  virtual void OnQuit() {}
};

struct EngineOptions {
  std::filesystem::path contentDir;  // defaults to the source tree's content/
  float fixedDeltaTime = 0.02f;
  // The longest frame the clock takes: a stall (a window drag, a breakpoint)
  // plays as a quarter second, at most 12 steps of 0.02 s, so one slow frame
  // cannot pile physics work onto the next.
  float maximumDeltaTime = 0.25f;
  std::optional<std::uint64_t> seed;  // none: seeded from the clock
  bool headless = true;
  bool development = false;  // development shortcuts (--dev); off for players
};

class Engine {
 public:
  explicit Engine(EngineOptions opts = {});
  ~Engine();
  Engine(const Engine&) = delete;

  // Asked for on every time, input and physics read: kept inline.
  static Engine& current() {
    if (!running_) [[unlikely]] NoneRunning();
    return *running_;
  }
  static bool exists() { return running_ != nullptr; }
  // The running engine or null, for paths that ask every frame.
  static Engine* running() { return running_; }

  World& world() { return *world_; }
  Clock& clock() { return clock_; }
  Content& content() { return *content_; }
  RandomSource& random() { return random_; }
  const EngineOptions& options() const { return opts_; }

  // Modules, by type. The engine owns them; they are called in the order added.
  template <class T>
  T* AddModule(std::unique_ptr<T> m) {
    T* raw = m.get();
    modules_.push_back(std::move(m));
    for (int p = 0; p < kPhaseCount; ++p)
      if (raw->UsesPhase(static_cast<Phase>(p))) byPhase_[p].push_back(raw);
    byType_[typeid(T)] = raw;
    stamp_ = NextStamp();
    return raw;
  }
  // Game code asks for modules many times a frame (every Input:: call):
  // remember the answer per type until the engine or its modules change.
  template <class T>
  T* Get() const {
    struct Cache {
      std::uint64_t stamp = 0;
      T* module = nullptr;
    };
    static Cache cache;
    if (cache.stamp == stamp_) return cache.module;
    auto it = byType_.find(typeid(T));
    T* found = it == byType_.end() ? nullptr : static_cast<T*>(it->second);
    cache = {stamp_, found};
    return found;
  }

  // One frame, `unscaledDt` seconds after the previous one.
  void Frame(float unscaledDt);
  int frameCount() const { return frameCount_; }

  // Scenes. LoadScene takes effect at the end of the current frame.
  void LoadScene(const std::string& name);
  void LoadScene(int index);
  void ReloadScene();
  // Loads at once (start-up, tests). Throws LoadError on a bad file.
  void LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return scene_; }
  int sceneIndex() const;
  std::vector<std::string> sceneList() const;

  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // An error in a delayed call, routine or handler: logged, and remembered so
  // a headless run can end non-zero.
  void ReportError(const std::string& message);
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void ApplyPendingLoad();
  static std::uint64_t NextStamp();
  EngineOptions opts_;
  std::uint64_t stamp_ = NextStamp();  // unique per engine and module set
  Clock clock_;
  RandomSource random_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<World> world_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<Module*> byPhase_[kPhaseCount];  // in the order added
  void RunPhase(Phase p) {
    for (Module* m : byPhase_[static_cast<int>(p)]) m->OnPhase(p);
  }
  std::unordered_map<std::type_index, Module*> byType_;
  std::string scene_;
  std::optional<std::string> pendingScene_;
  std::vector<std::string> errors_;
  int frameCount_ = 0;
  bool quit_ = false;
  [[noreturn]] static void NoneRunning();
  Engine* previous_ = nullptr;
  static inline Engine* running_ = nullptr;
};

// Scene loading as game code sees it.
namespace SceneManager {
void LoadScene(const std::string& name);
void LoadScene(int index);
void ReloadScene();
const std::string& activeSceneName();
int activeSceneIndex();
void Quit();
}  // namespace SceneManager

// Scene-graph helpers as game code sees them.
GameObject* Find(std::string_view nameOrPath);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation);
GameObject* CreateObject(std::string name, Transform* parent = nullptr);
void Destroy(GameObject* go, float delay = 0.f);
void Destroy(Component* c, float delay = 0.f);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) { return Engine::current().world().FindObjectOfType<T>(includeInactive); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::current().world().FindObjectsOfType<T>(includeInactive);
}

}  // namespace eng
