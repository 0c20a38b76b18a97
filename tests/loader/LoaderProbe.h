#pragma once
// A component with one field of every kind a scene file can set, and methods
// for event bindings, shared by the loader tests.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/SceneLoader.h"

enum class ProbeMode { Off, Slow, Fast };
DH_ENUM(ProbeMode, "Off", "Slow", "Fast");

// Content read by a loader the tests register: the text of notes/NAME.txt.
struct Note {
  std::string text;
};

class LoaderProbe : public eng::Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  eng::Vector3 offset{0, 0, 0};
  eng::Quaternion turn{1, 0, 0, 0};
  eng::Color tint;
  eng::Rect area;
  ProbeMode mode = ProbeMode::Off;
  eng::Ref<eng::GameObject> target;
  eng::Ref<LoaderProbe> other;
  eng::Ref<eng::Transform> pivot;
  std::vector<eng::Ref<eng::GameObject>> items;
  eng::Asset<Note> note;
  eng::Event onClick;

  // Calls received, in order, across all probes.
  static std::vector<std::string> calls;

  void Awake() override { calls.push_back("Awake " + gameObject().path()); }
  void Ping() { calls.push_back("Ping " + gameObject().path()); }
  void Say(std::string s) { calls.push_back("Say " + s + " " + gameObject().path()); }
  void Add(int n) { count += n; }
  void SetSpeed(float f) { speed = f; }
  void SetFlag(bool b) { flag = b; }
  void Hurt(eng::Vector3 v) { offset = v; }
};

// A type derived from the probe: bindings and component references naming the
// base find it.
class DerivedProbe : public LoaderProbe {
 public:
  int extra = 0;
};

// A component that cannot be copied, so neither can a prefab holding it.
class UncopyableProbe : public eng::Component {
 public:
  std::unique_ptr<int> owned;
};

// Engine with the fixtures folder as its content.
class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest();
  ~LoaderTest() override;
  eng::World& world() { return engine_->world(); }
  eng::Content& content() { return engine_->content(); }
  std::vector<eng::GameObject*> Load(const std::string& text) {
    return eng::LoadSceneText(world(), content(), text, "test.yaml");
  }
  // Message of the LoadError the text raises; empty when it loads.
  std::string LoadErrorOf(const std::string& text);
  template <class T = LoaderProbe>
  T* ProbeAt(const std::string& path) {
    auto* go = world().FindIncludingInactive(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  std::unique_ptr<eng::Engine> engine_;
};
