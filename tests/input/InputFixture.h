/*
 * Gives each input test its own engine and input module, lets it advance frames by hand with Step,
 * and searches the errors the engine collected with HasError.
 */
#pragma once
// A headless engine with the input module installed and the shipped axes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"

struct InputTest : ::testing::Test {
  static constexpr float kDt = 0.1f;

  std::unique_ptr<eng::Engine> engine = MakeEngine();
  // Members initialise in declaration order, so this must stay below engine, which it
  // dereferences.
  eng::InputModule* input = eng::InstallInput(*engine);

  static std::unique_ptr<eng::Engine> MakeEngine() {
    eng::EngineOptions o;
    o.seed = 7;
    return std::make_unique<eng::Engine>(o);
  }
  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  // A fragment is enough: it matches anywhere in an error's text.
  bool HasError(const std::string& fragment) const {
    for (auto& e : engine->errors())
      if (e.find(fragment) != std::string::npos) return true;
    return false;
  }
};
