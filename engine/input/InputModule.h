#pragma once
// The input module: the state of the frame behind the Input facade, the device
// side that the window feeds, the scripted input timeline, and recording.
//
// Everything that reaches the frame goes through one queue of events. At the
// Input phase of each frame the module applies, in this order: the on-screen
// controls' virtual values set since the last frame, the device events queued
// since the last frame, then the timeline's events for this frame. Every event
// applied from the device or the timeline is written to the recording, if one
// is open, in the timeline's own format (docs/input-timeline.md).
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Timeline.h"

namespace eng {

// One named axis or button. Several definitions may share a name ("Horizontal"
// from keys and from the pad stick); the name then reads the largest of them.
struct AxisDef {
  enum class Type { Key, Mouse, Pad };
  std::string name;
  Type type = Type::Key;
  KeyCode positive = KeyCode::None;
  KeyCode negative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  float gravity = 0;      // keys: speed back to 0 with no key held, per second
  float sensitivity = 1;  // keys: speed towards the target; mouse and pad: gain
  float dead = 0;         // values of smaller magnitude read 0
  bool snap = false;      // keys: the opposite key jumps to 0 first
  bool invert = false;
  int axis = 0;  // mouse: 0 x, 1 y, 2 wheel; pad: axis index (PadAxisFromName)
};

inline constexpr int kPadAxes = 8;
inline constexpr int kMouseButtons = 3;
inline constexpr int kPadButtons = 10;

// "LeftX" 0, "LeftY" 1, "RightX" 2, "RightY" 3, "LeftTrigger" 4,
// "RightTrigger" 5, or a decimal index below kPadAxes; -1 otherwise.
int PadAxisFromName(std::string_view name);

class InputModule : public Module {
 public:
  explicit InputModule(Engine& engine);
  ~InputModule() override;

  // Axis definitions (content/input.yaml). Replace the current set; throw
  // InputError naming the file and line on a bad file.
  void LoadAxes(const std::filesystem::path& path);
  void LoadAxesText(std::string_view yaml, const std::string& sourceName);
  const std::vector<AxisDef>& axes() const { return defs_; }
  bool HasAxis(std::string_view name) const;

  // Device side: queued, applied at the next Input phase. Positions are
  // pixels with the origin at the bottom-left; pad axes run -1 to 1 as the pad
  // reports them (sticks: y positive downwards).
  void KeyEvent(KeyCode key, bool down);
  void MouseMove(float x, float y);
  void MouseButton(int button, bool down);
  void MouseWheel(float delta);
  void TouchEvent(int finger, TouchPhase phase, float x, float y);
  void PadAxis(int index, float value);
  bool PadAxis(std::string_view name, float value);  // false for an unknown name
  void PadButton(int index, bool down);
  void Acceleration(Vector3 g);

  // Scripted timeline. Loading replaces any earlier timeline; events of
  // frames already past run at the next Input phase. Throws InputError.
  void LoadTimeline(const std::filesystem::path& path);
  void LoadTimelineText(std::string_view text, const std::string& sourceName);
  // No timeline events are left to run.
  bool timelineDone() const { return next_ >= timeline_.size(); }
  // Frame of the timeline's last event, -1 without one.
  int timelineLastFrame() const { return timeline_.empty() ? -1 : timeline_.back().frame; }

  // "press /Path/To/Widget" goes here; the handler returns false when there
  // is no such widget to press.
  void SetPressHandler(std::function<bool(const std::string& path)> handler) { press_ = std::move(handler); }

  // Recording: every applied device or timeline event, frame by frame. The
  // file ends with a quit at the last frame recorded, so that its replay stops
  // where the recorded run stopped.
  bool StartRecording(const std::filesystem::path& path);  // false if it cannot be written
  // Written into the recording's head as "# scene NAME": the scene its first
  // frame plays in, which a replay starts in when it is not told another.
  void NoteStartScene(const std::string& scene);
  void StopRecording();
  bool recording() const { return record_.is_open(); }

  // Frame state (the Input facade reads these).
  float Axis(std::string_view name, bool raw, bool withVirtual = true);
  bool Button(std::string_view name, int which, bool withVirtual = true);  // 0 held, 1 down, 2 up
  float VirtualAxis(std::string_view name) const;
  bool VirtualButton(std::string_view name, int which) const;
  bool Key(KeyCode k) const { return Valid(k) && held_[Idx(k)]; }
  bool KeyDown(KeyCode k) const { return Valid(k) && down_[Idx(k)]; }
  bool KeyUp(KeyCode k) const { return Valid(k) && up_[Idx(k)]; }
  bool anyKey() const;
  bool anyKeyDown() const;
  Vector2 mousePosition() const { return mouse_; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  Vector2 scrollDelta() const { return {0.f, wheel_}; }
  const std::vector<Touch>& touches() const { return touches_; }
  Vector3 acceleration() const { return accel_; }
  float padAxis(int i) const { return i >= 0 && i < kPadAxes ? pad_[i] : 0.f; }

  // Staged for the next Input phase (on-screen controls).
  void SetVirtualAxis(std::string_view name, float value);
  void SetVirtualButton(std::string_view name, bool held);

  bool cursorVisible = true;
  bool cursorLocked = false;

  bool UsesPhase(Phase p) const override { return p == Phase::Input; }
  void OnPhase(Phase p) override;
  void OnSceneUnloading() override;
  void OnQuit() override;

 private:
  struct Named {
    std::vector<int> defs;
    float virtualAxis = 0;
    bool virtualHeld = false, virtualDown = false, virtualUp = false;
    bool reported = false;  // unknown name already reported
  };
  struct Staged {
    Named* named;        // the name's entry, when it had one at staging
    std::uint32_t name;  // otherwise the name, in stagedNames_
    bool isAxis;
    float value;
    bool held;
  };
  static bool Valid(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
  static int Idx(KeyCode k) { return static_cast<int>(k); }

  int CurrentFrame() const;
  void BeginFrame();
  void Apply(const InputEvent& e);
  void ApplyTouch(const InputEvent& e);
  InputEvent& Queued(InputEvent::Kind kind);  // a new device event at the end of the queue
  void SetKey(KeyCode k, bool down);
  void SetVirtualButtonNow(Named& n, bool held);
  void Stage(std::string_view name, bool isAxis, float value, bool held);
  void Dispatch(const InputEvent& e);
  void SmoothAxes(float dt);
  float DefValue(const AxisDef& d, int i, bool raw) const;
  Named* Lookup(std::string_view name, bool report);
  void Record(const InputEvent& e);
  void Rebuild();

  Engine& engine_;
  std::vector<AxisDef> defs_;
  std::vector<float> smoothed_;  // per key definition
  // The key definitions as the per-frame smoothing reads them, side by side.
  struct KeySmoothing {
    int def;
    KeyCode positive, negative, altPositive, altNegative;
    float sensitivity, gravity;
    bool snap;
  };
  std::vector<KeySmoothing> keyAxes_;
  // -1, 0 or 1 from the keys held of a key axis.
  float KeyValue(KeyCode positive, KeyCode altPositive, KeyCode negative, KeyCode altNegative) const;
  // Scripts ask by name several times a frame: hashed, looked up by any
  // string view without making a string. Nodes stay put, so Named* holds.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Named, NameHash, std::equal_to<>> named_;
  // Most names come from the same string every frame (a literal, a field):
  // the answers for the last few strings' addresses and lengths are kept,
  // side by side, and taken again when the name there still reads the same.
  // A frame asks for a handful of names, so a scan finds them in a few
  // steps, and two strings never push each other out as a table indexed by
  // address could.
  struct Recent {
    const char* data = nullptr;
    std::size_t size = 0;
    const std::string* key = nullptr;
    Named* named = nullptr;
  };
  std::array<Recent, 16> recent_{};
  std::size_t nextRecent_ = 0;  // the slot the next new string takes, in turn
  std::vector<Named*> pressedVirtual_;  // names whose virtual down or up is set this frame

  std::array<bool, static_cast<int>(KeyCode::Count)> held_{}, down_{}, up_{};
  int heldCount_ = 0;  // keys held now (anyKey is asked every frame)
  int downs_ = 0, ups_ = 0;  // presses and releases this frame
  bool smoothing_ = false;   // a key axis is away from 0
  // The last smoothing pass moved no axis; the key changes and the frame
  // time (its bits) it ran under.
  bool settled_ = false;
  std::uint64_t keyChanges_ = 0, settledKeys_ = 0;
  std::uint32_t settledDt_ = 0;
  Vector2 mouse_{0, 0}, mouseDelta_{0, 0};
  bool mouseKnown_ = false;
  float wheel_ = 0;
  std::array<float, kPadAxes> pad_{};
  Vector3 accel_{0, 0, -1};
  std::vector<Touch> touches_;
  std::vector<int> beganThisFrame_;      // fingers that touched down this frame
  std::vector<InputEvent> deferredEnds_;  // an end in the frame its touch began waits a frame
  std::vector<InputEvent> endsTaken_, queueTaken_;  // the ones being applied (empty between phases)

  std::vector<InputEvent> queue_;  // device events since the last Input phase
  std::vector<Staged> staged_;     // virtual values since the last Input phase
  std::vector<Staged> stagedTaken_;  // the ones being applied (empty between phases)
  std::vector<std::string> stagedNames_, stagedNamesTaken_;  // names not known when staged
  std::vector<TimedEvent> timeline_;
  std::size_t next_ = 0;
  std::function<bool(const std::string&)> press_;

  std::ofstream record_;
  int lastFrame_ = -1;
  bool quitRecorded_ = false;
};

// Adds the input module to the engine and loads content/input.yaml (a missing
// file leaves no named axes and logs a warning).
InputModule* InstallInput(Engine& engine);

}  // namespace eng
