#pragma once

// The local help desk under "/helpdesk/" on the game server's port: anonymous identities bound to
// an install id get bearer tokens; each sees and writes only its own tickets through the ticket
// forms the world registers; the agent answers a ticket whose last comment is the requester's
// once that comment is older than the world's reply delay, which a sweep checks before each
// request and on the server's timer. Bodies and headers carry tokens and install ids: nothing
// here logs them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/local_server/world_store.h"

namespace local_server {

struct HelpDeskRequest {
  std::string method;  // "GET" or "POST"
  std::string path;    // below the prefix, "api/requests/12/comments"
  std::vector<std::pair<std::string, std::string>> params;  // the query, decoded
  std::optional<std::string> authorization;
  std::optional<std::string> locale;
  std::string body;

  std::optional<std::string> Param(std::string_view name) const;
};

struct HelpDeskReply {
  int32_t status = 200;
  std::string body;  // JSON; {"description"} for a refusal
};

// A reply the agent sent: to the ticket's requester's push identifiers.
struct HelpDeskPush {
  std::string identifier;
  std::string locale;
  std::string ticketId;
};

class HelpDeskHandlers {
 public:
  static constexpr std::string_view kPathPrefix = "/helpdesk/";
  static constexpr std::string_view kLocaleHeader = "X-HelpDesk-Locale";
  using PushSink = std::function<void(const HelpDeskPush&)>;

  explicit HelpDeskHandlers(WorldStore& world) : _world(world) {}

  // Where the agent's replies go as pushes, for the requesters with push identifiers; none
  // drops them. Before serving.
  void SetPushSink(PushSink sink) { _pushSink = std::move(sink); }

  HelpDeskReply Handle(const HelpDeskRequest& request);
  // Lets the agent answer what is due now; the number of replies sent.
  int32_t Sweep();

 private:
  WorldStore& _world;
  PushSink _pushSink;
};

}  // namespace local_server
