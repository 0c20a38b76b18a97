#include "engine/host/HostContract.h"

namespace eng {

namespace {
// A function-local static: game initialisers may run before this file's.
std::function<HostContract()>& Slot() {
  static std::function<HostContract()> describe;
  return describe;
}
}  // namespace

const HostAction* HostContract::Find(std::string_view method) const {
  for (const auto& [name, action] : methods)
    if (name == method) return &action;
  return nullptr;
}

bool RegisterHostContract(std::function<HostContract()> describe) {
  Slot() = std::move(describe);
  return true;
}

HostContract RegisteredHostContract() { return Slot() ? Slot()() : HostContract{}; }

}  // namespace eng
