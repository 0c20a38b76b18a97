#include "engine/input/InputModule.h"

#include "engine/core/Limits.h"
#include "engine/core/YamlFile.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace eng {

namespace {

bool Finite(float v) { return std::isfinite(v); }

float MoveTowards(float v, float target, float step) {
  if (std::fabs(target - v) <= step) return target;
  return v + (target > v ? step : -step);
}

KeyCode MouseKey(int b) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b); }

// Names the set of keys a button reads: positive and alt positive.
bool AnyOf(const AxisDef& d, const std::array<bool, static_cast<int>(KeyCode::Count)>& a) {
  return (d.positive != KeyCode::None && a[static_cast<int>(d.positive)]) ||
         (d.altPositive != KeyCode::None && a[static_cast<int>(d.altPositive)]);
}

}  // namespace

int PadAxisFromName(std::string_view name) {
  static constexpr std::string_view names[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
  for (int i = 0; i < 6; ++i)
    if (name == names[i]) return i;
  int v = -1;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
  if (ec != std::errc() || p != name.data() + name.size() || v < 0 || v >= kPadAxes) return -1;
  return v;
}

InputModule::InputModule(Engine& engine) : engine_(engine) {}

InputModule::~InputModule() { StopRecording(); }

// ---------------------------------------------------------------- axis file

void InputModule::LoadAxes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path.string() + ": cannot read");
  std::stringstream ss;
  ss << in.rdbuf();
  LoadAxesText(ss.str(), path.string());
}

void InputModule::LoadAxesText(std::string_view yaml, const std::string& sourceName) {
  auto fail = [&](const YAML::Node& n, const std::string& msg) -> void {
    throw InputError(sourceName + ":" + std::to_string(n.Mark().line + 1) + ": " + msg);
  };
  YAML::Node root;
  try {
    root = ParseYaml(yaml);
  } catch (const YamlTrouble& t) {
    throw InputError(sourceName + ":" + std::to_string(t.line) + ": " + t.message);
  }
  YAML::Node list = root.IsMap() ? root["axes"] : YAML::Node();
  if (!list || !list.IsSequence()) throw InputError(sourceName + ":1: expected a list under 'axes:'");

  std::vector<AxisDef> defs;
  for (const YAML::Node& n : list) {
    if (!n.IsMap()) fail(n, "an axis is a map of settings");
    AxisDef d;
    auto scalar = [&](const YAML::Node& v, const std::string& key) {
      if (!v.IsScalar()) fail(v, "'" + key + "' expects a single value");
      return v.Scalar();
    };
    auto number = [&](const YAML::Node& v, const std::string& key) {
      std::string s = scalar(v, key);
      float f = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
      if (ec != std::errc() || p != s.data() + s.size() || !Finite(f)) fail(v, "'" + key + "' expects a number");
      return f;
    };
    auto flag = [&](const YAML::Node& v, const std::string& key) {
      std::string s = scalar(v, key);
      if (s != "true" && s != "false") fail(v, "'" + key + "' expects true or false");
      return s == "true";
    };
    auto key = [&](const YAML::Node& v, const std::string& k) {
      std::string s = scalar(v, k);
      if (s.empty() || s == "None") return KeyCode::None;
      KeyCode c = KeyFromName(s);
      if (c == KeyCode::None) fail(v, "unknown key '" + s + "'");
      return c;
    };
    std::optional<YAML::Node> axisNode;
    for (auto it = n.begin(); it != n.end(); ++it) {
      std::string k = it->first.Scalar();
      YAML::Node v = it->second;  // a copy: the iterator's pair is a temporary
      if (k == "name") d.name = scalar(v, k);
      else if (k == "type") {
        std::string t = scalar(v, k);
        if (t == "key") d.type = AxisDef::Type::Key;
        else if (t == "mouse") d.type = AxisDef::Type::Mouse;
        else if (t == "pad") d.type = AxisDef::Type::Pad;
        else fail(v, "type is key, mouse or pad, not '" + t + "'");
      } else if (k == "positive") d.positive = key(v, k);
      else if (k == "negative") d.negative = key(v, k);
      else if (k == "altPositive") d.altPositive = key(v, k);
      else if (k == "altNegative") d.altNegative = key(v, k);
      else if (k == "gravity") d.gravity = number(v, k);
      else if (k == "sensitivity") d.sensitivity = number(v, k);
      else if (k == "dead") d.dead = number(v, k);
      else if (k == "snap") d.snap = flag(v, k);
      else if (k == "invert") d.invert = flag(v, k);
      else if (k == "axis") axisNode = v;
      else fail(it->first, "unknown setting '" + k + "'");
    }
    if (d.name.empty()) fail(n, "an axis needs a name");
    if (d.dead < 0 || d.dead >= 1) fail(n, "'dead' runs from 0 up to, not including, 1");
    if (axisNode) {
      std::string a = scalar(*axisNode, "axis");
      if (d.type == AxisDef::Type::Mouse) {
        if (a == "X" || a == "0") d.axis = 0;
        else if (a == "Y" || a == "1") d.axis = 1;
        else if (a == "Wheel" || a == "2") d.axis = 2;
        else fail(*axisNode, "a mouse axis is X, Y or Wheel, not '" + a + "'");
      } else if (d.type == AxisDef::Type::Pad) {
        d.axis = PadAxisFromName(a);
        if (d.axis < 0) fail(*axisNode, "unknown pad axis '" + a + "'");
      } else {
        fail(*axisNode, "'axis' belongs to mouse and pad axes");
      }
    }
    defs.push_back(std::move(d));
  }
  defs_ = std::move(defs);
  Rebuild();
}

void InputModule::Rebuild() {
  for (auto& [name, n] : named_) n.defs.clear();
  for (int i = 0; i < static_cast<int>(defs_.size()); ++i) named_[defs_[i].name].defs.push_back(i);
  smoothed_.assign(defs_.size(), 0.f);
  settled_ = false;
  keyAxes_.clear();
  for (int i = 0; i < static_cast<int>(defs_.size()); ++i) {
    const AxisDef& d = defs_[i];
    if (d.type == AxisDef::Type::Key)
      keyAxes_.push_back({i, d.positive, d.negative, d.altPositive, d.altNegative, d.sensitivity, d.gravity, d.snap});
  }
}

bool InputModule::HasAxis(std::string_view name) const {
  auto it = named_.find(name);
  return it != named_.end() && !it->second.defs.empty();
}

// ---------------------------------------------------------------- device side

// A device event is made where it is queued: an event holds five strings, and
// a move and a destruction of one cost more than the pointer's own work.
InputEvent& InputModule::Queued(InputEvent::Kind kind) {
  InputEvent& e = queue_.emplace_back();
  e.kind = kind;
  return e;
}

void InputModule::KeyEvent(KeyCode key, bool down) {
  if (!Valid(key)) return;
  InputEvent& e = Queued(InputEvent::Kind::Key);
  e.key = key;
  e.down = down;
}

void InputModule::MouseMove(float x, float y) {
  if (!Finite(x) || !Finite(y)) return;
  InputEvent& e = Queued(InputEvent::Kind::MouseMove);
  e.value2 = {x, y};
}

void InputModule::MouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  InputEvent& e = Queued(InputEvent::Kind::MouseButton);
  e.index = button;
  e.down = down;
}

void InputModule::MouseWheel(float delta) {
  if (!Finite(delta)) return;
  InputEvent& e = Queued(InputEvent::Kind::MouseWheel);
  e.value = delta;
}

void InputModule::TouchEvent(int finger, TouchPhase phase, float x, float y) {
  if (finger < 0 || !Finite(x) || !Finite(y)) return;
  InputEvent& e = Queued(InputEvent::Kind::Touch);
  e.index = finger;
  e.phase = phase;
  e.value2 = {x, y};
}

void InputModule::PadAxis(int index, float value) {
  if (index < 0 || index >= kPadAxes || !Finite(value)) return;
  InputEvent& e = Queued(InputEvent::Kind::PadAxis);
  e.index = index;
  e.value = value;
}

bool InputModule::PadAxis(std::string_view name, float value) {
  int i = PadAxisFromName(name);
  if (i < 0) return false;
  PadAxis(i, value);
  return true;
}

void InputModule::PadButton(int index, bool down) {
  if (index < 0 || index >= kPadButtons) return;
  KeyEvent(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + index), down);
}

void InputModule::Acceleration(Vector3 g) {
  if (!Finite(g.x) || !Finite(g.y) || !Finite(g.z)) return;
  InputEvent& e = Queued(InputEvent::Kind::Tilt);
  e.value3 = g;
}

// ---------------------------------------------------------------- timeline

void InputModule::LoadTimeline(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path.string() + ": cannot read");
  // Read no more than the bound (and one byte to tell): /dev/zero ends here too.
  std::string text(limits::kTimelineBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  LoadTimelineText(text, path.string());
}

void InputModule::LoadTimelineText(std::string_view text, const std::string& sourceName) {
  auto parsed = ParseTimeline(text, sourceName, [this](std::string_view n) { return HasAxis(n); });
  timeline_ = std::move(parsed);
  next_ = 0;
}

// ---------------------------------------------------------------- recording

bool InputModule::StartRecording(const std::filesystem::path& path) {
  StopRecording();
  record_.open(path, std::ios::binary | std::ios::trunc);
  if (!record_) return false;
  quitRecorded_ = false;
  record_ << "# input recorded by dronehouse: play it back with --input and the same --seed and --dt\n";
  if (engine_.options().seed) record_ << "# seed " << *engine_.options().seed << "\n";
  record_.flush();
  return true;
}

void InputModule::NoteStartScene(const std::string& scene) {
  if (!record_.is_open() || scene.empty()) return;
  record_ << "# scene " << scene << "\n";
  record_.flush();
}

void InputModule::StopRecording() {
  if (!record_.is_open()) return;
  // The replay ends where the recording did, however the run ended (the
  // window closing, a frame limit, a quit from game code).
  if (!quitRecorded_ && lastFrame_ >= 0) record_ << lastFrame_ << " quit\n";
  record_.close();
}

void InputModule::Record(const InputEvent& e) {
  if (!record_.is_open()) return;
  record_ << lastFrame_ << ' ' << FormatEvent(e) << '\n';
  if (e.kind == InputEvent::Kind::Quit) quitRecorded_ = true;
}

// ---------------------------------------------------------------- the frame

int InputModule::CurrentFrame() const { return engine_.frameCount(); }

void InputModule::OnPhase(Phase p) {
  if (p != Phase::Input) return;
  lastFrame_ = CurrentFrame();
  BeginFrame();

  // Taken by a swap with an empty buffer kept for it, so that neither list
  // is given back and asked for again every frame.
  endsTaken_.swap(deferredEnds_);
  for (auto& e : endsTaken_) ApplyTouch(e);
  endsTaken_.clear();

  // On-screen controls stage their values every frame: the two buffers take
  // turns, so neither is given back and asked for again.
  stagedTaken_.swap(staged_);
  stagedNamesTaken_.swap(stagedNames_);
  for (auto& s : stagedTaken_) {
    Named& n = s.named ? *s.named : named_[stagedNamesTaken_[s.name]];
    if (s.isAxis) n.virtualAxis = s.value;
    else SetVirtualButtonNow(n, s.held);
  }
  stagedTaken_.clear();
  stagedNamesTaken_.clear();

  // Calls, presses and quit run once the frame's state is complete.
  std::vector<InputEvent> dispatch;
  // An event is read where it lies (five strings make a copy or a move cost
  // more than applying it); only the calls kept for later are moved (queued)
  // or copied (the timeline keeps its own).
  auto take = [&](auto&& e) {
    Record(e);
    using K = InputEvent::Kind;
    if (e.kind == K::Call || e.kind == K::Press || e.kind == K::Quit) dispatch.push_back(std::forward<decltype(e)>(e));
    else Apply(e);
  };
  queueTaken_.swap(queue_);
  for (auto& e : queueTaken_) take(std::move(e));
  queueTaken_.clear();
  while (next_ < timeline_.size() && timeline_[next_].frame <= lastFrame_) take(timeline_[next_++].event);

  SmoothAxes(engine_.clock().unscaledDeltaTime);
  if (record_.is_open()) record_.flush();
  for (auto& e : dispatch) Dispatch(e);
}

void InputModule::BeginFrame() {
  // Most frames press and release nothing: then there is nothing to clear.
  if (downs_ + ups_ > 0) {
    down_.fill(false);
    up_.fill(false);
    downs_ = ups_ = 0;
  }
  mouseDelta_ = {0, 0};
  wheel_ = 0;
  // Only names pressed or let go last frame have a down or up to clear (map
  // entries stay put, so the pointers hold).
  for (Named* n : pressedVirtual_) n->virtualDown = n->virtualUp = false;
  pressedVirtual_.clear();
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  beganThisFrame_.clear();
}

void InputModule::SetKey(KeyCode k, bool down) {
  if (!Valid(k)) return;
  int i = Idx(k);
  if (down != held_[i]) ++keyChanges_;
  if (down && !held_[i]) down_[i] = true, ++heldCount_, ++downs_;
  if (!down && held_[i]) up_[i] = true, --heldCount_, ++ups_;
  held_[i] = down;
}

void InputModule::SetVirtualButtonNow(Named& n, bool held) {
  if (held != n.virtualHeld) {
    if (!n.virtualDown && !n.virtualUp) pressedVirtual_.push_back(&n);
    (held ? n.virtualDown : n.virtualUp) = true;
  }
  n.virtualHeld = held;
}

void InputModule::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Key: SetKey(e.key, e.down); break;
    case K::MouseButton: SetKey(MouseKey(e.index), e.down); break;
    case K::MouseMove:
      if (mouseKnown_) mouseDelta_ += e.value2 - mouse_;
      mouse_ = e.value2;
      mouseKnown_ = true;
      break;
    case K::MouseWheel: wheel_ += e.value; break;
    case K::Touch: ApplyTouch(e); break;
    case K::Tilt: accel_ = e.value3; break;
    case K::PadAxis:
      if (e.index >= 0 && e.index < kPadAxes) pad_[e.index] = e.value;
      break;
    case K::VirtualButton: SetVirtualButtonNow(named_[e.name], e.down); break;
    case K::VirtualAxis: named_[e.name].virtualAxis = e.value; break;
    case K::Call:
    case K::Press:
    case K::Quit: Dispatch(e); break;
  }
}

void InputModule::ApplyTouch(const InputEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.index; });
  bool began = std::find(beganThisFrame_.begin(), beganThisFrame_.end(), e.index) != beganThisFrame_.end();
  switch (e.phase) {
    case TouchPhase::Began: {
      Touch t;
      t.fingerId = e.index;
      t.position = e.value2;
      t.phase = TouchPhase::Began;
      if (it != touches_.end()) *it = t;  // a finger that never reported its end starts over
      else touches_.push_back(t);
      if (!began) beganThisFrame_.push_back(e.index);
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (it == touches_.end()) break;  // no touch-down seen for this finger
      if (!began) {
        it->deltaPosition += e.value2 - it->position;
        if (e.phase == TouchPhase::Moved || it->phase == TouchPhase::Moved) it->phase = TouchPhase::Moved;
      }
      it->position = e.value2;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (it == touches_.end()) break;
      // A tap that starts and ends within one frame still shows its touch-down
      // for a frame; the end follows in the next.
      if (began) {
        deferredEnds_.push_back(e);
        break;
      }
      it->deltaPosition += e.value2 - it->position;
      it->position = e.value2;
      it->phase = e.phase;
      break;
  }
}

void InputModule::Dispatch(const InputEvent& e) {
  using K = InputEvent::Kind;
  const std::string where = e.where.empty() ? std::string("input") : e.where;
  if (e.kind == K::Quit) {
    engine_.Quit();
    return;
  }
  if (e.kind == K::Press) {
    if (!press_) engine_.ReportError(where + ": no interface to press '" + e.name + "'");
    else if (!press_(e.name)) engine_.ReportError(where + ": no widget to press at '" + e.name + "'");
    return;
  }
  GameObject* go = engine_.world().Find(e.name);
  if (!go) {
    engine_.ReportError(where + ": no active object at '" + e.name + "'");
    return;
  }
  Component* c = go->GetComponentByName(e.component);
  if (!c) {
    engine_.ReportError(where + ": no " + e.component + " on '" + e.name + "'");
    return;
  }
  std::any arg;
  if (e.hasArg) {
    const TypeInfo* t = c->typeInfo();
    const MethodInfo* m = t ? t->FindMethod(e.method) : nullptr;
    ArgKind kind = m ? m->arg : ArgKind::String;
    const std::string& s = e.arg;
    bool ok = true;
    if (kind == ArgKind::Int) {
      int v = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      ok = ec == std::errc() && p == s.data() + s.size();
      arg = v;
    } else if (kind == ArgKind::Float) {
      float v = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      ok = ec == std::errc() && p == s.data() + s.size();
      arg = v;
    } else if (kind == ArgKind::Bool) {
      ok = s == "true" || s == "false";
      arg = s == "true";
    } else {
      arg = s;
    }
    if (!ok) {
      engine_.ReportError(where + ": bad argument '" + s + "' for " + e.component + "." + e.method);
      return;
    }
  }
  try {
    c->CallMethod(e.method, arg);
  } catch (const std::exception& ex) {
    engine_.ReportError(where + ": " + e.component + "." + e.method + " failed: " + ex.what());
  }
}

float InputModule::KeyValue(KeyCode positive, KeyCode altPositive, KeyCode negative, KeyCode altNegative) const {
  auto h = [&](KeyCode k) { return k != KeyCode::None && held_[Idx(k)]; };
  return (h(positive) || h(altPositive) ? 1.f : 0.f) - (h(negative) || h(altNegative) ? 1.f : 0.f);
}

void InputModule::SmoothAxes(float dt) {
  // With no key held every axis heads for 0: once all are there, nothing moves.
  if (heldCount_ == 0 && !smoothing_) return;
  // A key held for a while (a held mouse button counts) leaves every axis at
  // its target: a pass that moved none moves none again under the same keys
  // and the same frame time (its values are where its steps end).
  if (settled_ && keyChanges_ == settledKeys_ && std::bit_cast<std::uint32_t>(dt) == settledDt_) return;
  bool moving = false, moved = false;
  for (const KeySmoothing& d : keyAxes_) {
    // Smoothed towards the keys' raw value; inversion comes when it is read.
    const float target = KeyValue(d.positive, d.altPositive, d.negative, d.altNegative);
    float& v = smoothed_[d.def];
    const float before = v;
    if (target != 0) {
      if (d.snap && v * target < 0) v = 0;
      v = MoveTowards(v, target, d.sensitivity * dt);
    } else {
      v = MoveTowards(v, 0, d.gravity * dt);
    }
    moving = moving || v != 0;
    moved = moved || !(v == before);
  }
  smoothing_ = moving;
  settled_ = !moved;
  settledKeys_ = keyChanges_;
  settledDt_ = std::bit_cast<std::uint32_t>(dt);
}

float InputModule::DefValue(const AxisDef& d, int i, bool raw) const {
  float v = 0;
  switch (d.type) {
    case AxisDef::Type::Key:
      if (raw) {
        v = KeyValue(d.positive, d.altPositive, d.negative, d.altNegative);
      } else {
        v = smoothed_[i];
        if (std::fabs(v) < d.dead) v = 0;
      }
      break;
    case AxisDef::Type::Mouse: {
      if (d.axis == 2) {
        v = wheel_ * d.sensitivity;
        break;
      }
      Vector2 motion = mouseDelta_;
      // A dragging finger moves the pointer axes as the mouse does.
      for (const Touch& t : touches_)
        if (t.phase == TouchPhase::Moved) {
          motion += t.deltaPosition;
          break;
        }
      v = (d.axis == 0 ? motion.x : motion.y) * d.sensitivity;
      if (std::fabs(v) < d.dead) v = 0;
      break;
    }
    case AxisDef::Type::Pad: {
      float p = pad_[d.axis];
      float a = std::fabs(p);
      // The dead zone is cut out and the rest stretched back to the full range.
      v = a < d.dead ? 0.f : std::copysign((a - d.dead) / (1.f - d.dead), p) * d.sensitivity;
      break;
    }
  }
  return d.invert ? -v : v;
}

// ---------------------------------------------------------------- reading

InputModule::Named* InputModule::Lookup(std::string_view name, bool report) {
  for (const Recent& r : recent_)
    if (r.data == name.data() && r.size == name.size() && r.key && std::string_view(*r.key) == name) return r.named;
  auto it = named_.find(name);
  if (it != named_.end()) {
    recent_[nextRecent_] = Recent{name.data(), name.size(), &it->first, &it->second};
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return &it->second;
  }
  if (report) {
    // One report per name, so a per-frame read does not flood the log.
    Named& n = named_[std::string(name)];
    if (!n.reported) {
      n.reported = true;
      engine_.ReportError("input axis or button '" + std::string(name) + "' is not defined in input.yaml");
    }
    return &n;
  }
  return nullptr;
}

float InputModule::Axis(std::string_view name, bool raw, bool withVirtual) {
  Named* n = Lookup(name, true);
  float dev = 0;
  for (int i : n->defs) {
    float v = DefValue(defs_[i], i, raw);
    if (std::fabs(v) > std::fabs(dev)) dev = v;
  }
  if (withVirtual && std::fabs(n->virtualAxis) > std::fabs(dev)) return n->virtualAxis;
  return dev;
}

bool InputModule::Button(std::string_view name, int which, bool withVirtual) {
  Named* n = Lookup(name, true);
  const auto& a = which == 0 ? held_ : which == 1 ? down_ : up_;
  for (int i : n->defs)
    if (AnyOf(defs_[i], a)) return true;
  if (!withVirtual) return false;
  return which == 0 ? n->virtualHeld : which == 1 ? n->virtualDown : n->virtualUp;
}

float InputModule::VirtualAxis(std::string_view name) const {
  auto it = named_.find(name);
  return it == named_.end() ? 0.f : it->second.virtualAxis;
}

bool InputModule::VirtualButton(std::string_view name, int which) const {
  auto it = named_.find(name);
  if (it == named_.end()) return false;
  const Named& n = it->second;
  return which == 0 ? n.virtualHeld : which == 1 ? n.virtualDown : n.virtualUp;
}

bool InputModule::anyKey() const { return heldCount_ > 0; }
bool InputModule::anyKeyDown() const { return downs_ > 0; }

void InputModule::SetVirtualAxis(std::string_view name, float value) {
  if (!Finite(value)) return;
  Stage(name, true, value, false);
}

void InputModule::SetVirtualButton(std::string_view name, bool held) { Stage(name, false, 0.f, held); }

// A stick stages its two axes every frame under names that are already
// known: their entries are taken at once (entries stay put), so the frame
// copies and hashes no name. An unknown name is kept as a name and gets its
// entry when applied, as before.
void InputModule::Stage(std::string_view name, bool isAxis, float value, bool held) {
  if (Named* n = Lookup(name, false)) {
    staged_.push_back({n, 0, isAxis, value, held});
    return;
  }
  staged_.push_back({nullptr, static_cast<std::uint32_t>(stagedNames_.size()), isAxis, value, held});
  stagedNames_.emplace_back(name);
}

// ---------------------------------------------------------------- scenes

void InputModule::OnSceneUnloading() {
  // On-screen controls go with their scene; their values must not outlive it.
  staged_.clear();
  stagedNames_.clear();
  pressedVirtual_.clear();
  for (auto& [name, n] : named_) {
    n.virtualAxis = 0;
    n.virtualHeld = n.virtualDown = n.virtualUp = false;
  }
}

void InputModule::OnQuit() { StopRecording(); }

InputModule* InstallInput(Engine& engine) {
  auto* m = engine.AddModule(std::make_unique<InputModule>(engine));
  std::filesystem::path file = engine.content().root() / "input.yaml";
  if (std::filesystem::exists(file)) m->LoadAxes(file);
  else Log::Write("no " + file.string() + ": no named input axes", Log::Level::Warning);
  return m;
}

}  // namespace eng
