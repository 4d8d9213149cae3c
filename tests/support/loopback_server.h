#pragma once

// LoopbackServer: an HTTP/1.1 server on 127.0.0.1, on a port the OS chooses, that speaks the game
// and plain server protocols for transport tests. It signs and checks with digest code of its own
// (OpenSSL EVP, never the client's Hasher), so client and server signing check each other.
//
//   LoopbackServer server({.requestPreSeed = kRequestSeed, .responsePreSeed = kResponseSeed});
//   server.On("Scene.UseBed", [](const ReceivedRequest& r) { return Reply::Json("{\"a\":1}"); });
//   server.Script({.stall = true});   // the next request to arrive stalls ...
//   ... the client posts to server.GameUrl() on another thread ...
//   ASSERT_TRUE(server.WaitForHeld(1));
//   server.Release();                 // ... until here
//
// Routing. A POST to "/segment.ashx" is a game request. Its "sign-code" must be the MD5 of the
// request pre-seed, the body and the signature seed ("server-method", then "signin-userId" and
// "signin-authKey" when not empty); otherwise the reply is the fault kBadSignCodeFault and no
// handler runs. A handler's JSON goes out as JSON + "!" + MD5(response pre-seed, JSON, seed), a
// fault as "e" + {"c":code,"m":message}. Any other path is a plain request: its method is the
// "server-method" header, or the "method=" parameter of the query; its replies are not signed.
// A request that names no method (a plain JSON call) goes to the handler of "". A plain request
// whose path starts with a path route's prefix goes to that route's handler whatever method it
// names (the longest prefix wins); its reply's status is the handler's. A method without a
// handler is answered with fault code 0. A request whose "request-id" was
// handled before gets the stored reply again without calling the handler (one store of ids per
// server, whatever the path); RequestCount(id) counts every arrival of an id.
//
// Behaviours. Script() queues one behaviour per request, taken in arrival order; a request with
// no behaviour left is answered at once with status 200. For one request: it is recorded, checked
// and handled (or recalled), then delayed or stalled, then dropped or answered. A delay (at most
// kMaxDelay) and a stall both end at Release() (for the requests held at that moment) or Stop().
// A raw reply goes out byte for byte in place of the answer (a drop then closes the connection
// after it).
// The reply text is padded, signed, encoded in `encoding` (iconv name, UTF-8 when empty; name a
// byte order, "UTF-16LE", since iconv's "UTF-16" writes a mark of its own), prefixed with that
// encoding's byte-order mark and gzip-compressed, each when asked. Signatures are computed over
// the UTF-8 text, as the client checks them. A handler that throws gets status 500.
//
// Threads. One acceptor thread and one thread per connection (keep-alive is honoured); handlers
// run on connection threads without the server's lock. Every member function is thread-safe.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as it arrived.
struct ReceivedRequest {
  std::string method;  // "POST", "GET"
  std::string path;    // "/segment.ashx"
  std::string query;   // the text after "?", empty when none
  HeaderList headers;  // in arrival order, names as sent
  std::string body;    // the JSON text of game and plain POST requests
  std::string serverMethod;
  std::size_t connection = 0;  // the connection it came on: 1 for the server's first, and so on

  // The first value of the named header (names compare case-insensitively); none when absent.
  std::optional<std::string> Header(std::string_view name) const;
  // Where the named header stands among the headers (first one, case-insensitive names);
  // headers.size() when absent, so "a before b" is Position(a) < Position(b).
  std::size_t Position(std::string_view name) const;
};

struct Reply {
  std::string text{};  // the JSON, or "e" and the fault JSON
  bool isFault = false;
  HeaderList headers{};  // added to the reply, such as "user-agreement-token"
  // The status of a plain reply; a behaviour's status other than 200 stands over it.
  int status = 200;

  static Reply Json(std::string json);
  static Reply Fault(std::int32_t code, std::string_view message);
};

using Handler = std::function<Reply(const ReceivedRequest&)>;

enum class Drop {
  None,
  Close,  // FIN without an answer (after the raw reply, when there is one)
  Reset,  // RST without an answer (likewise)
};

struct Behaviour {
  std::chrono::milliseconds delay{0};
  bool stall = false;
  Drop drop = Drop::None;
  bool badSignature = false;  // a well-formed digest over the wrong seed
  int status = 200;           // 204 and 304 go out without a body
  std::string contentType = "text/html";
  std::string encoding{};  // iconv name of the body's encoding; UTF-8 when empty
  bool byteOrderMark = false;
  bool gzip = false;
  std::size_t padTo = 0;  // the JSON is padded with spaces to this many bytes before signing
  // Sent as it is in place of the reply, for malformed replies; with a drop, for cut ones.
  std::optional<std::string> raw{};
  // File routes only: the body cut after this many bytes, then the connection closed; one byte
  // flipped at this offset of the file; no "Content-Length" (the body ends at the close); a
  // Range answered with the whole file (200); a 206 whose range starts here instead; another
  // ETag than the file's; a redirect to this path (302 with "Location").
  std::optional<std::size_t> cutAfter{};
  std::optional<std::size_t> flipAt{};
  bool noContentLength = false;
  bool ignoreRange = false;
  std::optional<std::size_t> rangeStartOverride{};
  std::optional<std::string> etag{};
  std::optional<std::string> redirectTo{};
  // File routes only: the body sent up to this many bytes, then held as a stall (until Release()
  // or Stop()), then the rest.
  std::optional<std::size_t> holdAfter{};
};

class LoopbackServer {
 public:
  struct Options {
    std::string requestPreSeed{};
    std::string responsePreSeed{};
    bool tls = false;  // serve https with a certificate made now (CertificatePem)
  };

  static constexpr std::int32_t kBadSignCodeFault = -200;  // InvalidUserSecurityKey
  static constexpr std::chrono::milliseconds kMaxDelay{2000};

  explicit LoopbackServer(Options options);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Releases held requests, closes every connection and joins the threads. Idempotent.
  void Stop();

  std::uint16_t Port() const { return _port; }
  std::string SegmentAddress() const;  // "127.0.0.1:port"
  std::string BaseUrl() const;         // "http://127.0.0.1:port" or "https://..."
  std::string GameUrl() const;         // BaseUrl() + "/segment.ashx"
  const std::string& CertificatePem() const { return _certificatePem; }  // empty without TLS

  void On(std::string serverMethod, Handler handler);
  // Plain requests to paths below `prefix` ("/billing/") go to `handler`.
  void OnPath(std::string prefix, Handler handler);
  // Throws std::invalid_argument for a delay above kMaxDelay.
  void Script(Behaviour behaviour);
  void Release();

  // File routes: GET and HEAD of `prefix` + "/" + a relative name serve that plain file of
  // `folder` (nothing outside it, no "..", no link), or an in-memory file put at an exact path;
  // anything else under the prefix is 404. Replies are application/octet-stream with
  // Content-Length and an ETag (the file's SHA-256 hex, quoted); "Range: bytes=n-" gets 206 with
  // "Content-Range" and the slice (416 past the end), unless an "If-Range" names another ETag.
  // ScriptFile queues a behaviour for the next request of that path (taken before Script's).
  void ServeFiles(std::string prefix, std::filesystem::path folder);
  void PutFile(std::string path, std::vector<std::uint8_t> bytes);
  void ScriptFile(std::string path, Behaviour behaviour);
  // Requests of a file path, and the most file requests that were being answered at once.
  std::size_t FileRequestCount(std::string_view path) const;
  std::size_t PeakFileRequestsInFlight() const;

  std::vector<ReceivedRequest> Requests() const;
  std::size_t RequestCount(std::string_view requestId) const;
  // The most client connections the server has had open at once.
  std::size_t PeakConnections() const;
  // Bounded waits: whether the count was reached within the timeout.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout = kWaitTimeout) const;
  bool WaitForHeld(std::size_t count, std::chrono::milliseconds timeout = kWaitTimeout) const;

 private:
  struct Connection;
  struct Tls;
  static constexpr std::chrono::milliseconds kWaitTimeout{10000};

  void AcceptLoop();
  void Serve(Connection& connection);
  bool ServeOne(Connection& connection, std::string& pending);
  Reply Answer(const ReceivedRequest& request, const std::string& seed);
  void Hold(const Behaviour& behaviour);
  std::string ReplyBody(const ReceivedRequest& request, const std::string& seed, const Reply& reply,
                        const Behaviour& behaviour) const;
  void CloseConnection(Connection& connection, bool reset);
  // Under the lock: whether `path` is a file route's (an in-memory file or under a prefix).
  bool IsFileRoute(const std::string& path) const;
  // The file at `path`, or none. Takes the lock only to look the route up: a folder's file is
  // read after it, so one connection's read never holds up the others.
  std::optional<std::vector<std::uint8_t>> FindFile(const std::string& path) const;
  bool ServeFile(Connection& connection, const ReceivedRequest& request, bool keepAlive);

  Options _options;
  std::string _certificatePem;
  std::unique_ptr<Tls> _tls;
  int _listenFd = -1;
  int _wakeFd = -1;
  std::uint16_t _port = 0;
  std::thread _acceptor;

  mutable std::mutex _syncObject;
  mutable std::condition_variable _changed;
  bool _stopping = false;
  std::map<std::string, Handler, std::less<>> _handlers;
  std::map<std::string, Handler, std::less<>> _pathHandlers;  // by path prefix
  std::deque<Behaviour> _script;
  std::vector<ReceivedRequest> _requests;
  std::map<std::string, std::size_t, std::less<>> _countById;
  std::map<std::string, Reply, std::less<>> _storedReplies;
  std::uint64_t _releaseGeneration = 0;
  std::size_t _held = 0;
  std::size_t _openConnections = 0;
  std::size_t _peakConnections = 0;
  std::list<Connection> _connections;
  std::vector<std::pair<std::string, std::filesystem::path>> _fileFolders;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> _memoryFiles;
  std::map<std::string, std::deque<Behaviour>, std::less<>> _fileScripts;
  std::map<std::string, std::size_t, std::less<>> _fileRequestCounts;
  std::size_t _filesInFlight = 0;
  std::size_t _peakFilesInFlight = 0;
};

}  // namespace test_support
