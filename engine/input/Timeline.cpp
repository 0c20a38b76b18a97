/*
 * Turns scripted input text into a list of events sorted by frame, and turns single events back
 * into the same text. ParseTimeline walks the text line by line, splits each line into tokens and
 * passes them to ParseCommand, which fills an InputEvent or throws an InputError naming source and
 * line. One bad line stops the parse, so a caller gets the whole timeline or none of it.
 * FormatEvent writes what ParseCommand reads, so a change to a command's layout has to be made in
 * both. RecordedStartScene stands apart and reads only the comment lines at the head of a file.
 */
#include "engine/input/Timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>

#include "engine/core/Limits.h"
#include "engine/core/Registry.h"
#include "engine/input/InputModule.h"

namespace eng {

namespace {

// One line's tokens and the place to name in errors. Token 0 is the frame number and token 1 the
// command, so arguments start at 2. source is a reference and must outlive the Line.
struct Line {
  const std::string& source;
  int number;
  std::vector<std::string> tokens;

  // Never returns, so callers can dereference an optional right after testing it. Messages repeat
  // text from the file, hence the shortening of long ones.
  [[noreturn]] void Fail(const std::string& msg) const {
    const std::string shown = msg.size() > 4 * limits::kQuotedBytes ? limits::Quoted(msg) : msg;
    throw InputError(source + ":" + std::to_string(number) + ": " + shown);
  }
  // Throws on a missing token, so code that has called At(i) may index tokens[i] directly in its
  // own messages.
  const std::string& At(std::size_t i, const char* what) const {
    if (i >= tokens.size()) Fail(std::string("missing ") + what);
    return tokens[i];
  }
  // count includes the frame number and the command: quit passes 2, so "5 quit now" fails on
  // "now".
  void Expect(std::size_t count) const {
    if (tokens.size() > count) Fail("unexpected '" + tokens[count] + "'");
  }
};

// Splits at blanks; "double quotes" keep a token with blanks together; '#'
// outside quotes starts a comment.
std::vector<std::string> Tokenize(std::string_view s, const std::string& source, int line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    // There is no escape, so a quoted token ends at the very next quote. An empty pair of quotes
    // gives an empty token, which still counts as an argument.
    if (c == '"') {
      std::size_t end = s.find('"', i + 1);
      if (end == std::string_view::npos)
        throw InputError(source + ":" + std::to_string(line) + ": unterminated quote");
      out.emplace_back(s.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // A quote or '#' ends a bare token even with no blank before it: key#1 reads as key followed
    // by a comment.
    std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '#' && s[i] != '"') ++i;
    out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

// The whole string must be consumed: "12" and "-3" read, while "12x", "+12", an empty string and a
// value outside int give nullopt.
std::optional<int> ToInt(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// from_chars takes no leading plus, so one is dropped first. It does accept inf and nan, which the
// isfinite test keeps out of the events.
std::optional<float> ToFloat(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

float Number(const Line& l, std::size_t i, const char* what) {
  const std::string& t = l.At(i, what);
  auto v = ToFloat(t);
  if (!v) l.Fail(std::string("bad ") + what + " '" + t + "'");
  return *v;
}

bool DownUp(const Line& l, std::size_t i) {
  const std::string& t = l.At(i, "down or up");
  if (t == "down") return true;
  if (t == "up") return false;
  l.Fail("expected down or up, found '" + t + "'");
}

// Compares against TouchPhaseName, so reading and writing share one spelling. A new phase must be
// added to this list too, or it will not parse.
std::optional<TouchPhase> PhaseFromName(std::string_view s) {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                       TouchPhase::Canceled})
    if (s == TouchPhaseName(p)) return p;
  return std::nullopt;
}

// A call's argument must read as the registered method's argument type.
void CheckCall(const Line& l, const InputEvent& e) {
  // Checked while parsing, so a wrong type or method is reported with its line before any event
  // runs. The object path in e.name is not looked up here.
  const TypeInfo* t = Registry::instance().Find(e.component);
  if (!t) l.Fail("unknown component type '" + e.component + "'");
  const MethodInfo* m = t->FindMethod(e.method);
  if (!m) l.Fail("no method '" + e.method + "' on " + e.component);
  if (m->arg == ArgKind::None) {
    if (e.hasArg) l.Fail(e.component + "." + e.method + " takes no argument");
    return;
  }
  if (!e.hasArg) l.Fail(e.component + "." + e.method + " needs an argument");
  bool ok = true;
  switch (m->arg) {
    case ArgKind::String: break;
    case ArgKind::Int: ok = ToInt(e.arg).has_value(); break;
    case ArgKind::Float: ok = ToFloat(e.arg).has_value(); break;
    case ArgKind::Bool: ok = e.arg == "true" || e.arg == "false"; break;
    default: l.Fail(e.component + "." + e.method + " takes an argument a timeline cannot give");
  }
  if (!ok) l.Fail("bad argument '" + e.arg + "' for " + e.component + "." + e.method);
}

// Token 1 picks the kind, and only the fields that kind uses are filled. Each branch ends its
// reading with Expect, so leftover tokens are errors and not silently ignored.
InputEvent ParseCommand(const Line& l, const std::function<bool(std::string_view)>& knownName) {
  InputEvent e;
  const std::string& cmd = l.At(1, "command");
  auto name = [&](std::size_t i) {
    const std::string& n = l.At(i, "name");
    if (!knownName(n)) l.Fail("unknown axis or button '" + n + "'");
    return n;
  };
  if (cmd == "key") {
    e.kind = InputEvent::Kind::Key;
    e.down = DownUp(l, 2);
    const std::string& k = l.At(3, "key name");
    e.key = KeyFromName(k);
    if (e.key == KeyCode::None) l.Fail("unknown key '" + k + "'");
    l.Expect(4);
  } else if (cmd == "button") {
    e.kind = InputEvent::Kind::VirtualButton;
    e.name = name(2);
    e.down = DownUp(l, 3);
    l.Expect(4);
  } else if (cmd == "axis") {
    e.kind = InputEvent::Kind::VirtualAxis;
    e.name = name(2);
    e.value = Number(l, 3, "value");
    l.Expect(4);
  } else if (cmd == "mouse") {
    const std::string& what = l.At(2, "move, down, up or wheel");
    if (what == "move") {
      e.kind = InputEvent::Kind::MouseMove;
      // Braced initialisers are evaluated left to right, so when both numbers are missing the
      // error names x.
      e.value2 = {Number(l, 3, "x"), Number(l, 4, "y")};
      l.Expect(5);
    } else if (what == "down" || what == "up") {
      e.kind = InputEvent::Kind::MouseButton;
      e.down = what == "down";
      auto b = ToInt(l.At(3, "mouse button"));
      if (!b || *b < 0 || *b >= kMouseButtons) l.Fail("bad mouse button '" + l.tokens[3] + "'");
      e.index = *b;
      l.Expect(4);
    } else if (what == "wheel") {
      e.kind = InputEvent::Kind::MouseWheel;
      e.value = Number(l, 3, "wheel steps");
      l.Expect(4);
    } else {
      l.Fail("expected mouse move, down, up or wheel, found '" + what + "'");
    }
  } else if (cmd == "touch") {
    e.kind = InputEvent::Kind::Touch;
    auto f = ToInt(l.At(2, "finger"));
    if (!f || *f < 0) l.Fail("bad finger '" + l.tokens[2] + "'");
    e.index = *f;
    auto p = PhaseFromName(l.At(3, "touch phase"));
    if (!p) l.Fail("unknown touch phase '" + l.tokens[3] + "'");
    e.phase = *p;
    e.value2 = {Number(l, 4, "x"), Number(l, 5, "y")};
    l.Expect(6);
  } else if (cmd == "tilt") {
    e.kind = InputEvent::Kind::Tilt;
    e.value3 = {Number(l, 2, "x"), Number(l, 3, "y"), Number(l, 4, "z")};
    l.Expect(5);
  } else if (cmd == "pad") {
    const std::string& what = l.At(2, "axis or button");
    if (what == "axis") {
      e.kind = InputEvent::Kind::PadAxis;
      e.index = PadAxisFromName(l.At(3, "pad axis"));
      if (e.index < 0) l.Fail("unknown pad axis '" + l.tokens[3] + "'");
      e.value = Number(l, 4, "value");
      l.Expect(5);
    } else if (what == "button") {
      e.kind = InputEvent::Kind::Key;
      auto b = ToInt(l.At(3, "pad button"));
      if (!b || *b < 0 || *b >= kPadButtons) l.Fail("bad pad button '" + l.tokens[3] + "'");
      // A pad button becomes a key event: button 2 is JoystickButton0 + 2, which relies on those
      // key codes being consecutive. FormatEvent therefore writes it as a key line.
      e.key = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + *b);
      e.down = DownUp(l, 4);
      l.Expect(5);
    } else {
      l.Fail("expected pad axis or pad button, found '" + what + "'");
    }
  } else if (cmd == "call") {
    e.kind = InputEvent::Kind::Call;
    e.name = l.At(2, "object path");
    e.component = l.At(3, "component type");
    e.method = l.At(4, "method");
    // The argument is optional at this point; CheckCall decides from the method's signature
    // whether its presence or absence is an error.
    if (l.tokens.size() > 5) {
      e.hasArg = true;
      e.arg = l.tokens[5];
    }
    l.Expect(6);
    CheckCall(l, e);
  } else if (cmd == "press") {
    e.kind = InputEvent::Kind::Press;
    e.name = l.At(2, "widget path");
    l.Expect(3);
  } else if (cmd == "quit") {
    e.kind = InputEvent::Kind::Quit;
    l.Expect(2);
  } else {
    l.Fail("unknown command '" + cmd + "'");
  }
  return e;
}

// Quoted when it would not read back as one token.
std::string Token(const std::string& s) {
  // The empty string needs quotes as well, since bare it would vanish and shift the tokens after
  // it.
  if (!s.empty() && s.find_first_of(" \t\r#\"") == std::string::npos) return s;
  return "\"" + s + "\"";
}

}  // namespace

// These words are part of the timeline format: PhaseFromName matches them and FormatEvent writes
// them, so renaming one breaks existing timelines.
const char* TouchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

// Returns empty when the file cannot be opened, when no tag stands in the first 64 lines, or when
// an event line comes before it.
std::string RecordedStartScene(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // Only the head is read, a line at a time and each one bounded: the full
  // checks come when the timeline itself is loaded.
  for (int n = 0; n < 64 && in; ++n) {
    line.clear();
    // Bytes beyond the limit are read but not kept, so the next pass still starts at the next real
    // line.
    for (char c; in.get(c) && c != '\n';)
      if (line.size() < limits::kTimelineLineBytes) line += c;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    // The first line that is neither blank nor a comment ends the head.
    if (line[start] != '#') break;
    constexpr std::string_view kTag = "# scene ";
    if (line.compare(start, kTag.size(), kTag) == 0) {
      // Only trailing blanks go: "# scene Main Menu  " gives "Main Menu".
      std::string name = line.substr(start + kTag.size());
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
      return name;
    }
  }
  return {};
}

std::vector<TimedEvent> ParseTimeline(std::string_view text, const std::string& sourceName,
                                      const std::function<bool(std::string_view)>& knownName) {
  std::vector<TimedEvent> out;
  text = limits::WithoutByteOrderMark(text);
  if (text.size() > limits::kTimelineBytes)
    throw InputError(sourceName + ": a timeline is at most " + std::to_string(limits::kTimelineBytes >> 20) +
                     " MiB");
  int number = 0;
  std::size_t pos = 0;
  // end + 1 steps over the newline; on the last line it passes the text's size and ends the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    // Length and event count are checked before tokenizing, so an oversized line is never split
    // up.
    if (raw.size() > limits::kTimelineLineBytes)
      throw InputError(sourceName + ":" + std::to_string(number) + ": the line is longer than " +
                       std::to_string(limits::kTimelineLineBytes) + " bytes");
    if (out.size() >= limits::kTimelineEvents)
      throw InputError(sourceName + ":" + std::to_string(number) + ": more than " +
                       std::to_string(limits::kTimelineEvents) + " events");
    Line l{sourceName, number, Tokenize(raw, sourceName, number)};
    if (l.tokens.empty()) continue;
    auto frame = ToInt(l.tokens[0]);
    if (!frame || *frame < 0) l.Fail("expected a frame number, found '" + l.tokens[0] + "'");
    TimedEvent te{*frame, ParseCommand(l, knownName)};
    // Kept with the event so that its line can still be named after sorting has moved it.
    te.event.where = sourceName + ":" + std::to_string(number);
    out.push_back(std::move(te));
  }
  // Lines may be written out of frame order. Stability matters within a frame: "5 key down A", "2
  // quit", "5 key up A" becomes the quit, then down, then up.
  std::stable_sort(out.begin(), out.end(), [](const TimedEvent& a, const TimedEvent& b) { return a.frame < b.frame; });
  return out;
}

// Without a precision, to_chars gives the shortest form that reads back exactly, whatever the
// locale: 0.1f becomes "0.1".
std::string FormatFloat(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// The caller puts the frame number in front. Word order differs by command, as in ParseCommand:
// "key down A", but "button Jump down".
std::string FormatEvent(const InputEvent& e) {
  using K = InputEvent::Kind;
  auto f = FormatFloat;
  switch (e.kind) {
    case K::Key: return std::string("key ") + (e.down ? "down " : "up ") + KeyName(e.key);
    case K::MouseMove: return "mouse move " + f(e.value2.x) + " " + f(e.value2.y);
    case K::MouseButton: return std::string("mouse ") + (e.down ? "down " : "up ") + std::to_string(e.index);
    case K::MouseWheel: return "mouse wheel " + f(e.value);
    case K::Touch:
      return "touch " + std::to_string(e.index) + " " + TouchPhaseName(e.phase) + " " + f(e.value2.x) + " " +
             f(e.value2.y);
    case K::Tilt: return "tilt " + f(e.value3.x) + " " + f(e.value3.y) + " " + f(e.value3.z);
    // Written as an index, which PadAxisFromName accepts as well as a name.
    case K::PadAxis: return "pad axis " + std::to_string(e.index) + " " + f(e.value);
    case K::VirtualButton: return "button " + Token(e.name) + (e.down ? " down" : " up");
    case K::VirtualAxis: return "axis " + Token(e.name) + " " + f(e.value);
    case K::Call:
      return "call " + Token(e.name) + " " + Token(e.component) + " " + Token(e.method) +
             (e.hasArg ? " " + Token(e.arg) : std::string());
    case K::Press: return "press " + Token(e.name);
    case K::Quit: return "quit";
  }
  return "quit";
}

}  // namespace eng
