/*
 * Carries calls from the game to the installed host, and messages from the host back to
 * components. Outgoing calls look up the current engine's host module and do nothing when there is
 * none. Incoming messages may be posted from any thread; they wait in a locked mailbox that the
 * module shares with its host. In the host-messages phase the host is updated first, then the
 * queue is emptied and each message is matched by object name and method name. A message that
 * finds no taker is logged and dropped, not kept for later.
 */
#include "engine/host/HostModule.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace eng {

namespace {

// Host text in a log line: printable, and short enough for one line.
std::string Printable(const std::string& s) {
  // Counts input bytes, not output: an escaped byte takes four characters, so a line can grow to
  // 256 characters plus the dots.
  constexpr std::size_t kMax = 64;
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
    // Where char is signed, a byte from 0x80 up would be negative and pass the test below 0x20;
    // the cast keeps UTF-8 text unescaped. A newline, 0x0a, is written as \x0a.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (s.size() > kMax) out += "...";
  return out;
}

}  // namespace

void HostObject::Call(const std::string& method, const std::vector<std::string>& args) const {
  if (!impl_) return;
  if (HostModule* m = CurrentHost()) m->host().Call(*this, method, args);
}

HostObject HostClass::GetStatic(const std::string& field) const {
  if (HostModule* m = CurrentHost()) return m->host().GetStaticObject(name_, field);
  return {};
}

void HostMailbox::Post(HostMessage m) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(m));
  posted_.store(true, std::memory_order_release);
}

std::vector<HostMessage> HostMailbox::TakeAll() {
  // A post that races with this check is not lost: its flag stays set and the next call takes it.
  if (!posted_.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(mutex_);
  std::vector<HostMessage> out(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_.clear();
  // Cleared while the lock is still held. After unlocking, it could wipe out the flag of a newer
  // post, whose message would then sit unseen until another post.
  posted_.store(false, std::memory_order_relaxed);
  return out;
}

std::size_t HostMailbox::size() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

HostModule::HostModule(std::unique_ptr<Host> host)
    : host_(std::move(host)), mailbox_(std::make_shared<HostMailbox>()) {
  // Has to come after the mailbox is made: attaching hands it over and runs the host's OnAttached,
  // which may publish it to other threads.
  host_->Attach(mailbox_);
}

HostModule::~HostModule() = default;

void HostModule::Post(std::string object, std::string method, std::string arg) {
  mailbox_->Post({std::move(object), std::move(method), std::move(arg)});
}

void HostModule::OnPhase(Phase p) {
  if (p != Phase::HostMessages) return;
  // Updating before delivery lets a message the host sends from Update reach the game in the same
  // frame.
  host_->Update(Engine::current().clock().unscaledTime);
  DeliverQueued();
}

void HostModule::OnInterfaceEnd() { host_->DrawInterface(); }

std::size_t HostModule::DeliverQueued() {
  // A handler that somehow delivers again must not run messages inside itself.
  if (delivering_) return 0;
  delivering_ = true;
  std::size_t delivered = 0;
  // TakeAll empties the queue before the first handler runs, so messages posted by handlers wait
  // for the next call and cannot keep this loop going.
  for (const HostMessage& m : mailbox_->TakeAll())
    if (Deliver(m)) ++delivered;
  delivering_ = false;
  return delivered;
}

bool HostModule::Deliver(const HostMessage& m) {
  GameObject* go = m.object.empty() ? nullptr : Engine::current().world().Find(m.object);
  if (!go) {
    Log::Write("host message '" + Printable(m.method) + "' for unknown object '" + Printable(m.object) + "' dropped",
               Log::Level::Warning);
    return false;
  }
  // The reference tests false once the object is destroyed, which is what the loop condition
  // relies on after each handler.
  Ref<GameObject> keep = go->ref();
  int received = 0;
  const std::any arg = m.arg;
  // Index loop: a handler may add components to its own object, or destroy
  // the object outright, after which it must not be touched.
  for (std::size_t i = 0; keep && i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (c->IsDestroyed() || !c->typeInfo()) continue;
    const MethodInfo* mi = c->typeInfo()->FindMethod(m.method);
    // A method without an argument is accepted and the text is ignored; one that takes anything
    // other than a std::string is passed over, as the argument holds exactly that type.
    if (!mi || (mi->arg != ArgKind::None && mi->argType != std::type_index(typeid(std::string)))) continue;
    // Counted before the call, so a handler that throws still counts as having taken the message,
    // and the remaining components still get it.
    ++received;
    try {
      mi->call(*c, arg);
    } catch (const std::exception& e) {
      Engine::current().ReportError("host message '" + m.method + "' to '" + m.object + "': " + e.what());
    }
  }
  if (received == 0)
    Log::Write("host message '" + Printable(m.method) + "' for '" + Printable(m.object) +
                   "': no component takes it, dropped",
               Log::Level::Warning);
  return received > 0;
}

HostModule& InstallHost(Engine& engine, std::unique_ptr<Host> host) {
  return *engine.AddModule(std::make_unique<HostModule>(std::move(host)));
}

HostModule* CurrentHost() { return Engine::exists() ? Engine::current().Get<HostModule>() : nullptr; }

}  // namespace eng
