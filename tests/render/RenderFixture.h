/*
 * Gives each test a fresh engine with an 800 by 600 screen, and builds cameras and shapes as
 * objects in that engine's world.
 */
#pragma once
// A headless engine with a camera and helpers to place shapes in front of it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

struct RenderTest : ::testing::Test {
  // Runs whenever the test framework constructs the fixture, which it does once per test, so
  // objects don't carry over between tests.
  std::unique_ptr<eng::Engine> engine = MakeEngine();

  static std::unique_ptr<eng::Engine> MakeEngine() {
    eng::EngineOptions o;
    o.seed = 3;
    auto e = std::make_unique<eng::Engine>(o);
    eng::Screen::SetSize(800, 600);
    return e;
  }
  // Looks the world up through the engine on each call, so the helpers follow a test that replaces
  // its engine; pointers they returned earlier do not.
  eng::World& world() { return engine->world(); }

  eng::Camera* MakeCamera(const char* name, eng::Vector3 pos, eng::Vector3 euler = {0, 0, 0},
                          const char* tag = "Untagged") {
    eng::GameObject* go = world().CreateObject(name);
    go->SetTag(tag);
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    return go->AddComponent<eng::Camera>();
  }
  eng::MeshRenderer* MakeShape(const char* name, eng::PrimitiveType type, eng::Vector3 pos, int layer = 0) {
    eng::GameObject* go = world().CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = type;
    return r;
  }
};
