/*
 * Turns a request below the help desk prefix into the HelpDeskRequest the local server's handlers
 * take, and their reply into an HTTP answer. The path loses its prefix, the query is split and
 * decoded by Params, and the headers the handlers need are copied out. The push sink is installed
 * before the route is registered, so the first request already finds it.
 */
#include "support/loopback_help_desk_server.h"

#include <string_view>
#include <utility>
#include <vector>

#include "apps/local_server/helpdesk_handlers.h"
#include "apps/local_server/world_store.h"

namespace test_support {

namespace {

// Gives -1 for a character that is no hex digit, which is how Decoded notices a broken escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes and "+" decoded; a broken escape is kept as it came.
std::string Decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, an "A", while the cut-off
    // "%4" takes the else branch and stays.
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i] == '+' ? ' ' : text[i];
    }
  }
  return decoded;
}

// Splits first and decodes afterwards, so an escaped "&" or "=" stays part of its name or value.
// Order and duplicates are kept: "a=1&b&a=x+y" gives a "1", b with an empty value, and a "x y".
std::vector<std::pair<std::string, std::string>> Params(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> params;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const auto eq = pair.find('=');
    params.emplace_back(Decoded(pair.substr(0, eq)),
                        eq == std::string_view::npos ? "" : Decoded(pair.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return params;
}

}  // namespace

LoopbackHelpDeskServer::LoopbackHelpDeskServer(LoopbackServer& server,
                                               local_server::WorldStore& world, PushSink pushSink)
    : _server(server), _handlers(std::make_shared<local_server::HelpDeskHandlers>(world)) {
  _handlers->SetPushSink(std::move(pushSink));
  server.OnPath(std::string(local_server::HelpDeskHandlers::kPathPrefix),
                [handlers = _handlers, &server](const ReceivedRequest& request) {
                  local_server::HelpDeskRequest received;
                  received.method = request.method;
                  // The route only matches paths that start with the prefix, so this substr stays
                  // in range.
                  received.path =
                      request.path.substr(local_server::HelpDeskHandlers::kPathPrefix.size());
                  received.params = Params(request.query);
                  received.authorization = request.Header("Authorization");
                  received.locale = request.Header(local_server::HelpDeskHandlers::kLocaleHeader);
                  received.contentType = request.Header("Content-Type");
                  received.body = request.body;
                  received.baseUrl = server.BaseUrl() + "/helpdesk";
                  const local_server::HelpDeskReply reply = handlers->Handle(received);
                  Reply answer = Reply::Json(reply.body);
                  answer.status = reply.status;
                  return answer;
                });
}

std::string LoopbackHelpDeskServer::Url() const { return _server.BaseUrl() + "/helpdesk"; }

int32_t LoopbackHelpDeskServer::Sweep() { return _handlers->Sweep(); }

}  // namespace test_support
