#pragma once
// Hooks the host bridge into the frame. Messages the host posts (from any
// thread) are delivered on the main thread in the host-messages step, one at a
// time: to the first active scene object of the given name, to every component
// of it whose type registers the method with one string argument (or none).
// A message posted while messages are being delivered waits for the next frame.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/host/Host.h"

namespace eng {

class HostModule : public Module {
 public:
  explicit HostModule(std::unique_ptr<Host> host);
  ~HostModule() override;

  Host& host() { return *host_; }
  // Safe from any thread.
  void Post(std::string object, std::string method, std::string arg);
  std::size_t pending() const { return mailbox_->size(); }
  const std::shared_ptr<HostMailbox>& mailbox() const { return mailbox_; }

  bool UsesPhase(Phase p) const override { return p == Phase::HostMessages || p == Phase::Interface; }
  void OnPhase(Phase p) override;
  void OnInterfaceEnd() override;

  // Delivers what was queued before the call; returns how many messages
  // reached at least one component.
  std::size_t DeliverQueued();

 private:
  bool Deliver(const HostMessage& m);
  std::unique_ptr<Host> host_;
  std::shared_ptr<HostMailbox> mailbox_;
  bool delivering_ = false;
};

// Adds the host module to an engine; the host receives its mailbox.
HostModule& InstallHost(Engine& engine, std::unique_ptr<Host> host);

// The installed host module of the current engine, or null.
HostModule* CurrentHost();

}  // namespace eng
