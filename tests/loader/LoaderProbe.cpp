/*
 * Describes the probe components to the engine, so that scene text can set their fields and event
 * bindings can call their methods by name. It also registers the loader that reads Note content,
 * and builds the fixture's engine on the fixtures folder. LoadErrorOf turns a failed load into its
 * message for tests to compare.
 */
#include <gtest/gtest.h>

#include "LoaderProbe.h"

#include <fstream>
#include <sstream>

#include "engine/core/Registry.h"

std::vector<std::string> LoaderProbe::calls;

DH_COMPONENT(LoaderProbe) {
  t.field("count", &LoaderProbe::count);
  t.field("speed", &LoaderProbe::speed);
  t.field("flag", &LoaderProbe::flag);
  t.field("label", &LoaderProbe::label);
  t.field("offset", &LoaderProbe::offset);
  t.field("turn", &LoaderProbe::turn);
  t.field("tint", &LoaderProbe::tint);
  t.field("area", &LoaderProbe::area);
  t.field("mode", &LoaderProbe::mode);
  t.field("target", &LoaderProbe::target);
  t.field("other", &LoaderProbe::other);
  t.field("pivot", &LoaderProbe::pivot);
  t.field("items", &LoaderProbe::items);
  t.field("note", &LoaderProbe::note);
  t.field("onClick", &LoaderProbe::onClick);
  t.method("Ping", &LoaderProbe::Ping);
  t.method("Say", &LoaderProbe::Say);
  t.method("Add", &LoaderProbe::Add);
  t.method("SetSpeed", &LoaderProbe::SetSpeed);
  t.method("SetFlag", &LoaderProbe::SetFlag);
  t.method("Hurt", &LoaderProbe::Hurt);
}

DH_COMPONENT(DerivedProbe) {
  // Brings in the base type, so only the added field is listed here.
  t.base<LoaderProbe>();
  t.field("extra", &DerivedProbe::extra);
}

DH_COMPONENT(UncopyableProbe) {}

namespace {

bool RegisterNoteLoader() {
  eng::Content::RegisterLoader<Note>([](const std::string& name, eng::Content& c) -> std::shared_ptr<Note> {
    std::ifstream in(c.PathOf("notes", name + ".txt"));
    // A missing file yields null instead of an exception; otherwise only the first line becomes
    // the note's text.
    if (!in) return nullptr;
    std::string line;
    std::getline(in, line);
    return std::make_shared<Note>(Note{line});
  });
  return true;
}
// Initialising this constant is what runs the registration, before main starts.
[[maybe_unused]] const bool noteLoader = RegisterNoteLoader();

}  // namespace

LoaderTest::LoaderTest() {
  eng::EngineOptions o;
  o.contentDir = DH_TEST_DIR "/fixtures";
  o.seed = 1;
  engine_ = std::make_unique<eng::Engine>(o);
  // The list is static and outlives each fixture, so entries from an earlier test must go.
  LoaderProbe::calls.clear();
}

LoaderTest::~LoaderTest() = default;

std::string LoaderTest::LoadErrorOf(const std::string& text) {
  // Only LoadError is turned into text; any other exception passes through and fails the test.
  try {
    Load(text);
  } catch (const eng::LoadError& e) {
    return e.what();
  }
  return {};
}
