#pragma once
// The interface module: lays out the retained widgets of every canvas, turns
// the frame's pointer and touch input into their handlers, runs the
// immediate-mode frame around OnGUI and keeps the list of what was drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/DrawItem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIElement.h"

namespace eng {

class UIModule : public Module {
 public:
  UIModule();
  ~UIModule() override;

  // What was drawn: the retained widgets as of this frame's button events
  // (canvases by sorting order, each in hierarchy order), then the
  // immediate-mode calls in call order. A copy joined on demand, for tests
  // and tools; drawing takes the two parts as they are.
  const std::vector<DrawItem>& drawList() const;
  const std::vector<DrawItem>& retainedItems() const { return retained_; }
  const std::vector<DrawItem>& immediateItems() const { return immediate_; }
  // Both parts through Dear ImGui, retained first.
  void DrawWithImGui() const;
  // Lays the retained widgets out and records them again now (tools, tests
  // that change a scene between frames).
  void Refresh();

  // Presses and releases the button (or on-screen button) at a scene path,
  // as a scripted press does; false when there is no shown, pressable one.
  bool Press(const std::string& path);

  bool UsesPhase(Phase p) const override { return p == Phase::ButtonEvents || p == Phase::Interface; }
  void OnPhase(Phase p) override;
  void OnInterfaceBegin() override;
  void OnInterfaceEnd() override;
  void OnSceneUnloading() override;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::vector<DrawItem> retained_, immediate_;
  std::uint64_t itemsVersion_ = 0;  // bumped whenever either part is redone
  std::shared_ptr<ImGuiTextCache> retainedText_ = MakeImGuiTextCache(), immediateText_ = MakeImGuiTextCache();
  mutable std::vector<DrawItem> joined_;
  mutable std::uint64_t joinedVersion_ = ~std::uint64_t{0};
};

// Adds the interface module and, when the input module is there, lets the
// scripted timeline press widgets by path.
UIModule* InstallUI(Engine& engine);

}  // namespace eng
