/*
 * Runs the frame: Frame advances the clock, then drives the world's steps and the modules' phases
 * in a fixed order, and applies a requested scene load last. LoadScene and ReloadScene only note a
 * name; LoadSceneNow does the work, telling the modules before the old scene goes and after the
 * new one is in. The constructor makes its engine the current one, which the free functions at the
 * end forward to, and the destructor gives the place back to the engine before it.
 */
#include "engine/core/Engine.h"

#include <yaml-cpp/yaml.h>

#include <chrono>
#include <stdexcept>

#include "engine/core/SceneLoader.h"

#include "engine/core/YamlFile.h"

namespace eng {

namespace {
}

// Counts from 1, so the 0 in a fresh cache of Get never matches an engine.
std::uint64_t Engine::NextStamp() {
  static std::uint64_t next = 0;
  return ++next;
}

Engine::Engine(EngineOptions opts) : opts_(std::move(opts)) {
  if (opts_.contentDir.empty()) opts_.contentDir = std::filesystem::path(DH_SOURCE_DIR) / "content";
  clock_.fixedDeltaTime = opts_.fixedDeltaTime;
  clock_.maximumDeltaTime = opts_.maximumDeltaTime;
  // The optional is tested, not its value, so a seed of 0 counts as given.
  random_.Seed(opts_.seed ? *opts_.seed
                          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  content_ = std::make_unique<Content>(opts_.contentDir);
  world_ = std::make_unique<World>();
  // Engines nest: each must be destroyed before the one it replaced, or running_ ends up pointing
  // at a dead engine.
  previous_ = running_;
  running_ = this;
}

Engine::~Engine() {
  for (auto& m : modules_) m->OnQuit();
  // Components go before the modules they may still call from OnDestroy.
  world_.reset();
  for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
    // A module going away is no longer found by those still shutting down.
    std::erase_if(byType_, [&](const auto& e) { return e.second == it->get(); });
    for (auto& list : byPhase_) std::erase(list, it->get());
    // Without a new stamp, Get could return its cached pointer to the module about to be freed.
    stamp_ = NextStamp();
    it->reset();
  }
  modules_.clear();
  Log::Flush();
  running_ = previous_;
}

void Engine::NoneRunning() { throw std::logic_error("no engine is running"); }

void Engine::ReportError(const std::string& message) {
  errors_.push_back(message);
  Log::Write(message, Log::Level::Error);
}

void Engine::Frame(float unscaledDt) {
  World& w = *world_;
  int steps = clock_.Advance(unscaledDt);
  RunPhase(Phase::Input);
  w.RunStarts();
  for (int i = 0; i < steps; ++i) {
    clock_.inFixedStep = true;
    // fixedTime moves first, so FixedUpdate and the modules' fixed step see the time at the end of
    // their step.
    clock_.fixedTime += clock_.fixedDeltaTime;
    w.RunFixedUpdates();
    for (Module* m : byPhase_[static_cast<int>(Phase::FixedStep)]) m->OnFixedStep(clock_.fixedDeltaTime);
    clock_.inFixedStep = false;
  }
  w.RunUpdates();
  w.RunLateUpdates();
  for (Module* m : byPhase_[static_cast<int>(Phase::Interface)]) m->OnInterfaceBegin();
  w.RunOnGUI();
  for (Module* m : byPhase_[static_cast<int>(Phase::Interface)]) m->OnInterfaceEnd();
  w.RunDelayedCalls(clock_.time);
  w.RunRoutines(clock_.time, clock_.unscaledTime);
  RunPhase(Phase::ButtonEvents);
  RunPhase(Phase::HostMessages);
  RunPhase(Phase::Render);
  w.EndOfFrame(clock_.time);
  RunPhase(Phase::EndFrame);
  ++frameCount_;
  ApplyPendingLoad();
}

void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

void Engine::LoadScene(int index) {
  auto list = sceneList();
  // A bad index is reported and leaves any earlier request pending.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    ReportError("LoadScene: no scene at index " + std::to_string(index));
    return;
  }
  pendingScene_ = list[static_cast<std::size_t>(index)];
}

void Engine::ReloadScene() {
  if (!scene_.empty()) pendingScene_ = scene_;
}

void Engine::ApplyPendingLoad() {
  if (!pendingScene_) return;
  std::string name = *pendingScene_;
  // Cleared before loading, so a load that throws is not tried again next frame, and a request
  // made during the load waits for the next frame's end.
  pendingScene_.reset();
  LoadSceneNow(name);
}

void Engine::LoadSceneNow(const std::string& name) {
  std::filesystem::path file;
  // Both checks on the name come before the unload, so a refused or missing name leaves the
  // current scene in place.
  try {
    file = content_->PathOf("scenes", name + ".yaml");
  } catch (const ContentError& e) {
    throw LoadError(std::string("scene '") + name + "': " + e.what());
  }
  if (!std::filesystem::exists(file)) throw LoadError("scene '" + name + "' not found: " + file.string());
  for (auto& m : modules_) m->OnSceneUnloading();
  world_->UnloadScene();
  scene_ = name;
  LoadSceneFile(*world_, *content_, file);
  for (auto& m : modules_) m->OnSceneLoaded(name);
}

std::vector<std::string> Engine::sceneList() const {
  std::vector<std::string> out;
  auto file = opts_.contentDir / "scenes.yaml";
  if (!std::filesystem::exists(file)) return out;
  try {
    YAML::Node n = LoadYamlFile(file);
    // The list may be the whole file or sit under a "scenes" key; a map without that key gives an
    // empty list.
    if (n.IsMap() && n["scenes"]) n = n["scenes"];
    if (n.IsSequence())
      for (auto e : n) out.push_back(e.as<std::string>());
  } catch (const YamlTrouble& t) {
    throw LoadError(file.string() + ":" + std::to_string(t.line) + ": " + t.message);
  } catch (const YAML::Exception& e) {
    throw LoadError(file.string() + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  return out;
}

int Engine::sceneIndex() const {
  auto list = sceneList();
  // A scene listed twice gives its first index; an unlisted one gives -1.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == scene_) return static_cast<int>(i);
  return -1;
}

namespace SceneManager {
void LoadScene(const std::string& name) { Engine::current().LoadScene(name); }
void LoadScene(int index) { Engine::current().LoadScene(index); }
void ReloadScene() { Engine::current().ReloadScene(); }
const std::string& activeSceneName() { return Engine::current().sceneName(); }
int activeSceneIndex() { return Engine::current().sceneIndex(); }
void Quit() { Engine::current().Quit(); }
}  // namespace SceneManager

static World& W() { return Engine::current().world(); }
GameObject* Find(std::string_view q) { return W().Find(q); }
GameObject* FindWithTag(std::string_view tag) { return W().FindWithTag(tag); }
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) { return W().FindGameObjectsWithTag(tag); }
GameObject* Instantiate(const GameObject& o, Transform* parent) { return W().Instantiate(o, parent); }
GameObject* Instantiate(const GameObject& o, Vector3 p, Quaternion r) { return W().Instantiate(o, p, r); }
GameObject* CreateObject(std::string name, Transform* parent) { return W().CreateObject(std::move(name), parent); }
void Destroy(GameObject* go, float delay) { W().Destroy(go, delay); }
void Destroy(Component* c, float delay) { W().Destroy(c, delay); }
void DontDestroyOnLoad(GameObject* go) { W().DontDestroyOnLoad(go); }

}  // namespace eng
