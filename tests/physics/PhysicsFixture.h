/*
 * Each test gets a fresh engine, places colliders and bodies through the helpers, then advances
 * time with Step, which raises a shared counter before running a frame. Probes attached to the
 * objects turn the callbacks from that frame into log entries stamped with the counter, and tests
 * compare those stamps with the steps they expect. Scenes must therefore advance through Step, or
 * the stamps fall behind the simulation.
 */
#pragma once
// A headless engine with physics installed, and helpers to build tiny scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

// Writes every contact and trigger event its object receives, stamped with
// the physics step it came in.
struct EventProbe : eng::Component {
  struct Entry {
    std::string what;   // "TriggerEnter", "CollisionStay", ...
    // Held as a string of its own, so an entry stays readable after the other object is destroyed.
    std::string other;  // the other collider's object
    int step;
  };
  std::vector<Entry> log;
  std::vector<eng::Collision> collisions;  // OnCollisionEnter arguments
  static inline int step = 0;

  void Note(const char* what, const eng::Collider& other) { log.push_back({what, other.gameObject().name(), step}); }
  void OnCollisionEnter(const eng::Collision& c) override {
    Note("CollisionEnter", *c.collider);
    collisions.push_back(c);
  }
  void OnCollisionStay(const eng::Collision& c) override { Note("CollisionStay", *c.collider); }
  void OnCollisionExit(const eng::Collision& c) override { Note("CollisionExit", *c.collider); }
  void OnTriggerEnter(eng::Collider& o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(eng::Collider& o) override { Note("TriggerStay", o); }
  void OnTriggerExit(eng::Collider& o) override { Note("TriggerExit", o); }

  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : log) n += e.what == what;
    return n;
  }
  // In order of arrival with repeats kept: two enters in step 2 give {2, 2}, so comparing with {2}
  // also proves there was just one.
  std::vector<int> Steps(const std::string& what) const {
    std::vector<int> out;
    for (auto& e : log)
      if (e.what == what) out.push_back(e.step);
    return out;
  }
};

struct PhysicsTest : ::testing::Test {
  static constexpr float kStep = 0.02f;

  // Must stay declared above physics: members initialise in declaration order, and InstallPhysics
  // dereferences this pointer.
  std::unique_ptr<eng::Engine> engine = MakeEngine();
  eng::PhysicsModule* physics = eng::InstallPhysics(*engine);

  static std::unique_ptr<eng::Engine> MakeEngine() {
    eng::EngineOptions o;
    o.seed = 7;
    o.fixedDeltaTime = kStep;
    return std::make_unique<eng::Engine>(o);
  }
  // The counter is static and outlives each fixture, so without this reset a test's first step
  // would not be 1.
  void SetUp() override { EventProbe::step = 0; }

  // One frame that holds exactly one physics step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      ++EventProbe::step;
      engine->Frame(kStep);
    }
  }

  eng::GameObject* Object(const std::string& name, eng::Vector3 pos, eng::Transform* parent = nullptr) {
    auto* go = engine->world().CreateObject(name, parent);
    go->transform().SetPosition(pos);
    return go;
  }
  eng::BoxCollider* Box(eng::GameObject* go, eng::Vector3 size = {1, 1, 1}, bool trigger = false) {
    auto* b = go->AddComponent<eng::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  eng::Rigidbody* Body(eng::GameObject* go, bool gravity = true, bool kinematic = false) {
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->useGravity = gravity;
    rb->isKinematic = kinematic;
    return rb;
  }
  // A wide static floor whose top face is at y = 0.
  eng::GameObject* Floor() {
    // Centre -0.5 plus half the height of 1 puts the top at 0.
    auto* f = Object("floor", {0, -0.5f, 0});
    Box(f, {20, 1, 20});
    return f;
  }
};
