#pragma once

// LoopbackHelpDeskServer: the help desk of the SDK and end-to-end tests. It routes the paths
// below "/helpdesk/" on a LoopbackServer to the local server's help-desk handlers over a world,
// as the stand-in serves them on its own port. The agent's sweep runs before each request; a
// test that drives the clock past the reply delay without a request calls Sweep.
//
//   LoopbackServer server{{}};
//   LoopbackHelpDeskServer helpDesk(server, world);
//   sdk.Initialize(receiver, helpDesk.Url(), ...);
//
// The agent's replies go to `pushSink` (HelpDeskPushesTo carries them to a scripted push
// manager, as the phone's push platform would); none drops them.
//
// Bodies and headers carry tokens and install ids: nothing here logs them. Thread-safe; the
// route keeps the handlers alive, so a request that arrives after this object is gone still
// gets their answer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/loopback_server.h"

namespace local_server {
class HelpDeskHandlers;
struct HelpDeskPush;
class WorldStore;
}  // namespace local_server

namespace test_support {

class LoopbackHelpDeskServer {
 public:
  using PushSink = std::function<void(const local_server::HelpDeskPush&)>;

  LoopbackHelpDeskServer(LoopbackServer& server, local_server::WorldStore& world,
                         PushSink pushSink = nullptr);

  // "http://127.0.0.1:<port>/helpdesk".
  std::string Url() const;
  // The agent's replies due now; their number.
  int32_t Sweep();
  local_server::HelpDeskHandlers& Handlers() { return *_handlers; }

 private:
  LoopbackServer& _server;
  std::shared_ptr<local_server::HelpDeskHandlers> _handlers;
};

}  // namespace test_support
