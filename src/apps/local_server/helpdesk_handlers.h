#pragma once

// The local help desk under "/helpdesk/" on the game server's port: anonymous identities bound to
// an install id get bearer tokens; each sees and writes only its own tickets through the ticket
// forms the world registers; the agent answers a ticket whose last comment is the requester's
// once that comment is older than the world's reply delay, which a sweep checks before each
// request and on the server's timer. A requester uploads files (pictures, a client's log files)
// under "api/uploads" and attaches each once to a new ticket or comment of their own; anyone
// who has an attachment's address ("attachments/{token}/{name}") reads it, as a dialogue's
// reader does. Bodies and headers carry tokens and install ids: nothing here logs them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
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
  std::optional<std::string> contentType;
  std::string body;
  // Where the help desk is served ("http://127.0.0.1:<port>/helpdesk"), for the attachments'
  // addresses.
  std::string baseUrl;

  std::optional<std::string> Param(std::string_view name) const;
};

struct HelpDeskReply {
  int32_t status = 200;
  std::string body;  // JSON; {"description"} for a refusal; an attachment's bytes
  std::string contentType = "application/json";
};

// A reply the agent sent: to the ticket's requester's push identifiers.
struct HelpDeskPush {
  std::string identifier;
  std::string locale;
  std::string ticketId;
};

// The data folder's folder of the uploads' bytes.
inline constexpr std::string_view kHelpDeskUploadFolderName = "local-helpdesk";

class HelpDeskHandlers {
 public:
  static constexpr std::string_view kPathPrefix = "/helpdesk/";
  static constexpr std::string_view kLocaleHeader = "X-HelpDesk-Locale";
  using PushSink = std::function<void(const HelpDeskPush&)>;

  explicit HelpDeskHandlers(WorldStore& world) : _world(world) {}

  // Where the agent's replies go as pushes, for the requesters with push identifiers; none
  // drops them. Before serving.
  void SetPushSink(PushSink sink) { _pushSink = std::move(sink); }

  // Keeps the uploads' bytes in `folder` (made owner-only when missing), one file a token;
  // without one they are kept in memory, as a world without a file is. Before serving.
  void KeepUploadsIn(std::filesystem::path folder) { _uploadFolder = std::move(folder); }

  HelpDeskReply Handle(const HelpDeskRequest& request);
  // Lets the agent answer what is due now; the number of replies sent.
  int32_t Sweep();

 private:
  HelpDeskReply Upload(const HelpDeskRequest& request);
  HelpDeskReply Attachment(const HelpDeskRequest& request);
  void KeepBytes(const std::string& token, const std::string& bytes);
  std::optional<std::string> KeptBytes(const std::string& token);

  WorldStore& _world;
  PushSink _pushSink;
  std::optional<std::filesystem::path> _uploadFolder;
  std::mutex _bytesMutex;                     // guards _bytes
  std::map<std::string, std::string> _bytes;  // by token, without a folder
};

}  // namespace local_server
