#pragma once

// LoopbackBillingServer: the billing server of the end-to-end tests. It routes the billing
// calls' paths ("/billing/<store>/start" and "/process") on a LoopbackServer, the game
// server's as the stand-in serves them on its own port, to the local server's billing handlers
// over a world, and keeps every answer they gave, so a test can read the billing server's
// verdicts. Delays, stalls, drops and raw replies are the LoopbackServer's Script().
//
//   LoopbackAuthServer auth;
//   LoopbackGameServer game(auth.World());
//   LoopbackBillingServer billing(game.Server(), auth.World());
//
// Bodies carry account ids and purchase records: nothing here logs them. Thread-safe; the route
// keeps what it needs alive, so a request that arrives after this object is gone still gets the
// handlers' answer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/loopback_server.h"

namespace local_server {
class WorldStore;
}  // namespace local_server

namespace test_support {

class LoopbackBillingServer {
 public:
  LoopbackBillingServer(LoopbackServer& server, local_server::WorldStore& world);

  // One call as the billing server answered it.
  struct Answer {
    std::string path;
    int32_t status = 0;
    std::string body;
    std::string request;  // the call's body as received
  };
  // The answers to the calls of `path` (every call for an empty one), in the order given.
  std::vector<Answer> Answers(std::string_view path = {}) const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace test_support
