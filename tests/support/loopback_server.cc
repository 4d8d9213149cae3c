/*
 * Runs a small HTTP/1.x server on a loopback port, plain or over TLS with a self-signed
 * certificate, whose replies a test can delay, damage or cut. An acceptor thread starts one thread
 * per connection, which takes requests one by one in ServeOne. GET and HEAD on file routes go to
 * ServeFile; other requests pass through Answer, ReplyBody and Hold before the reply is written.
 * _syncObject guards routes, scripts, records and counters, and _changed wakes waiters when
 * requests arrive, holds change or the server stops. Stop joins the threads before it closes the
 * listener.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <iconv.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "support/self_signed_certificate.h"

namespace test_support {
namespace {

constexpr std::string_view kGamePath = "/segment.ashx";
// Tested between reads, so pending can pass this limit by up to one read block before the request
// is refused.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 64 * 1024 * 1024;
constexpr std::size_t kReadBlock = 16 * 1024;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The form with both end iterators gives false for different lengths. The casts keep
  // std::tolower defined for bytes above 0x7f, which are negative where char is signed.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string_view Trim(std::string_view text) {
  // A text of nothing but spaces and tabs gives an empty view, which keeps npos out of the
  // arithmetic below.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The server's own MD5, kept apart from the client's digest code on purpose.
std::string Md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 failed");
  }
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High digit first: 0x3f is 63, and 63 / 16 = 3 with 63 % 16 = 15 gives "3f". The 16 bytes of
    // an MD5 make 32 characters.
    hex += "0123456789abcdef"[digest[i] / 16];
    hex += "0123456789abcdef"[digest[i] % 16];
  }
  return hex;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xf];
      out += kHex[c & 0xf];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Encode(std::string_view utf8, const std::string& encoding) {
  iconv_t converter = iconv_open(encoding.c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("unknown encoding " + encoding);
  }
  // An ASCII byte grows to four in UTF-32, and the extra 16 leave room for a byte order mark. If
  // the space ran out all the same, iconv would fail and the function throw.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* next = out.data();
  std::size_t outLeft = out.size();
  // The second call has no input: it flushes the closing shift sequence that stateful encodings
  // need at the end of the text.
  const bool ok =
      iconv(converter, &in, &inLeft, &next, &outLeft) != static_cast<std::size_t>(-1) &&
      iconv(converter, nullptr, nullptr, &next, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!ok) {
    throw std::runtime_error("text not representable in " + encoding);
  }
  out.resize(out.size() - outLeft);
  return out;
}

std::string Gzip(std::string_view data) {
  z_stream stream{};
  // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer in place of its
  // own.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound gives the worst-case size for these settings, so the single Z_FINISH call has
  // room to end the stream; a result other than Z_STREAM_END is an error.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) {
    throw std::runtime_error("deflate failed");
  }
  return out;
}

std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 206:
      return "Partial Content";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 416:
      return "Range Not Satisfiable";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

std::string FormatResponse(int status, std::string_view contentType, std::string_view body,
                           bool gzip, const HeaderList& headers, bool keepAlive) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " ";
  out.append(ReasonPhrase(status)).append("\r\n");
  // HTTP gives 204 and 304 no body. A client would take bytes sent after such a head for the start
  // of the next response.
  const bool hasBody = status != 204 && status != 304;
  if (hasBody) {
    out.append("Content-Type: ").append(contentType).append("\r\n");
    if (gzip) {
      out += "Content-Encoding: gzip\r\n";
    }
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  for (const auto& [name, value] : headers) {
    out.append(name).append(": ").append(value).append("\r\n");
  }
  if (!keepAlive) {
    out += "Connection: close\r\n";
  }
  out += "\r\n";
  if (hasBody) {
    out.append(body);
  }
  return out;
}

std::string FormatError(int status, std::string_view text) {
  return FormatResponse(status, "text/plain", text, false, {}, false);
}

// Request line and header lines, without the blank line that ends them.
bool ParseHead(std::string_view head, ReceivedRequest& request, std::string& version) {
  const auto lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  const auto first = line.find(' ');
  // Without a first space the search starts at npos and finds nothing; first + 1 would wrap to 0
  // there.
  const auto second = line.find(' ', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) {
    return false;
  }
  // "POST /segment.ashx?method=SignIn HTTP/1.1" splits into the method "POST", the path
  // "/segment.ashx", the query "method=SignIn" and the version "HTTP/1.1". Path and query are kept
  // undecoded.
  request.method = line.substr(0, first);
  const std::string_view target = line.substr(first + 1, second - first - 1);
  version = line.substr(second + 1);
  const auto question = target.find('?');
  request.path = target.substr(0, question);
  request.query = question == std::string_view::npos ? "" : target.substr(question + 1);

  std::string_view rest = lineEnd == std::string_view::npos ? "" : head.substr(lineEnd + 2);
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    const std::string_view header = rest.substr(0, end);
    rest = end == std::string_view::npos ? "" : rest.substr(end + 2);
    const auto colon = header.find(':');
    // A line without a colon or with an empty name fails the whole head, which ServeOne answers
    // with 400.
    if (colon == std::string_view::npos || colon == 0) {
      return false;
    }
    request.headers.emplace_back(header.substr(0, colon), Trim(header.substr(colon + 1)));
  }
  return !request.method.empty() && version.starts_with("HTTP/1.");
}

std::string QueryParameter(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const auto end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    // The "=" must follow the name directly, so looking for "method" passes over "methods=x" and a
    // bare "method". The first match wins, and its value is returned undecoded.
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
      return std::string(pair.substr(name.size() + 1));
    }
    query = end == std::string_view::npos ? "" : query.substr(end + 1);
  }
  return {};
}

// The seed a game reply is signed with: the server method, the social id and the auth key.
std::string SignatureSeed(const ReceivedRequest& request) {
  // A missing header adds nothing: "SignIn" with user id "7" and no key gives "SignIn7". Answer
  // uses the same seed to check the request's sign-code.
  return request.serverMethod + request.Header("signin-userId").value_or("") +
         request.Header("signin-authKey").value_or("");
}

}  // namespace

// Compares names without regard to case and returns the first value when a header is repeated.
std::optional<std::string> ReceivedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) {
      return value;
    }
  }
  return std::nullopt;
}

// A missing header gives headers.size(), which is no valid index, so callers must compare before
// they use it.
std::size_t ReceivedRequest::Position(std::string_view name) const {
  std::size_t at = 0;
  while (at < headers.size() && !EqualsIgnoreCase(headers[at].first, name)) ++at;
  return at;
}

Reply Reply::Json(std::string json) { return {.text = std::move(json)}; }

Reply Reply::Fault(std::int32_t code, std::string_view message) {
  // Fault(5, "no") gives e{"c":5,"m":"no"}. The isFault mark makes ReplyBody leave out padding and
  // signature.
  return {.text = "e{\"c\":" + std::to_string(code) + ",\"m\":" + JsonString(message) + "}",
          .isFault = true};
}

// One accepted socket with the thread that serves it. The read and write helpers use TLS once ssl
// is set and the bare socket otherwise; they run on the connection's own thread without the
// server's lock.
struct LoopbackServer::Connection {
  int fd = -1;  // written under the server's lock; closed only by the connection's own thread
  std::size_t number = 0;
  SSL* ssl = nullptr;
  std::thread thread;

  // Zero means the peer has closed and a negative result an error; ReadMore takes both as the end
  // of the connection.
  long ReadSome(char* buffer, std::size_t size) {
    if (ssl) {
      return SSL_read(ssl, buffer, static_cast<int>(size));
    }
    ssize_t read;
    do {
      read = recv(fd, buffer, size, 0);
    } while (read < 0 && errno == EINTR);
    return static_cast<long>(read);
  }

  bool WriteAll(std::string_view data) {
    while (!data.empty()) {
      long written;
      if (ssl) {
        // SSL_write takes its length as an int, so the data goes out in pieces of at most 1 MiB (1
        // << 20).
        written = SSL_write(ssl, data.data(),
                            static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20)));
      } else {
        written = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
          continue;
        }
      }
      if (written <= 0) {
        return false;
      }
      // A write may take only part of the data; the loop goes on with the rest.
      data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

  bool ReadMore(std::string& pending) {
    char block[kReadBlock];
    const long read = ReadSome(block, sizeof block);
    if (read <= 0) {
      return false;
    }
    pending.append(block, static_cast<std::size_t>(read));
    return true;
  }
};

struct LoopbackServer::Tls {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());

  explicit Tls(const SelfSignedCertificate& identity) {
    // Takes the PEM reader as a parameter because the certificate and the key differ only in that
    // function and its result type. A failure gives null, which the check below catches.
    auto read = [](const std::string& pem, auto readPem) {
      BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
      auto* value = bio ? readPem(bio, nullptr, nullptr, nullptr) : nullptr;
      BIO_free(bio);
      return value;
    };
    X509* certificate = read(identity.certificatePem, PEM_read_bio_X509);
    EVP_PKEY* key = read(identity.privateKeyPem, PEM_read_bio_PrivateKey);
    const bool ok = context && certificate && key &&
                    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
                    SSL_CTX_use_certificate(context, certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(context, key) == 1 &&
                    SSL_CTX_check_private_key(context) == 1;
    // The context holds its own references by now, so these are released whether or not the setup
    // worked.
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!ok) {
      // A destructor does not run for a constructor that throws, so the context has to be freed
      // here.
      SSL_CTX_free(context);
      throw std::runtime_error("TLS context setup failed");
    }
  }
  ~Tls() { SSL_CTX_free(context); }
  Tls(const Tls&) = delete;
  Tls& operator=(const Tls&) = delete;
};

LoopbackServer::LoopbackServer(Options options) : _options(std::move(options)) {
  if (_options.tls) {
    const auto identity = SelfSignedCertificate::Generate();
    _tls = std::make_unique<Tls>(identity);
    _certificatePem = identity.certificatePem;
  }
  _listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  _wakeFd = eventfd(0, EFD_CLOEXEC);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, so servers in parallel tests do not collide;
  // getsockname below reads the chosen one back.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (_listenFd < 0 || _wakeFd < 0 ||
      bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(_listenFd, 64) != 0 ||
      getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // errno is read before Stop, whose system calls could overwrite it. Stop is called by hand
    // because the destructor will not run after the throw.
    const std::string reason = std::generic_category().message(errno);
    Stop();
    throw std::runtime_error("loopback server: " + reason);
  }
  _port = ntohs(address.sin_port);
  try {
    // Started last, since AcceptLoop uses the listening and wake descriptors at once.
    _acceptor = std::thread([this] { AcceptLoop(); });
  } catch (...) {
    Stop();
    throw;
  }
}

LoopbackServer::~LoopbackServer() { Stop(); }

// Can run again after an earlier stop: joined threads are no longer joinable and closed
// descriptors are -1. The order counts: mark and shut down, wake the waiters, join, and only then
// close.
void LoopbackServer::Stop() {
  {
    std::lock_guard lock(_syncObject);
    _stopping = true;
    for (auto& connection : _connections) {
      if (connection.fd >= 0) {
        // Ends a blocked read or write but leaves the descriptor open for the connection's own
        // thread to close. The lock keeps that close from happening in between, when the number
        // could already belong to another file.
        shutdown(connection.fd, SHUT_RDWR);
      }
    }
  }
  _changed.notify_all();
  if (_wakeFd >= 0) {
    // An eventfd takes 8-byte writes. The value is not read back, so the descriptor stays readable
    // and AcceptLoop notices it even if it polls later.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(_wakeFd, &one, sizeof one);
  }
  if (_acceptor.joinable()) {
    _acceptor.join();
  }
  // The acceptor is gone, so the list no longer grows.
  for (auto& connection : _connections) {
    if (connection.thread.joinable()) {
      connection.thread.join();
    }
  }
  // Closed only now because the acceptor polls both descriptors until it ends.
  for (int* fd : {&_listenFd, &_wakeFd}) {
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
  }
}

std::string LoopbackServer::SegmentAddress() const { return "127.0.0.1:" + std::to_string(_port); }

std::string LoopbackServer::BaseUrl() const {
  return (_tls ? "https://" : "http://") + SegmentAddress();
}

std::string LoopbackServer::GameUrl() const { return BaseUrl() + std::string(kGamePath); }

// A later handler for the same method replaces the earlier one; a request already being answered
// goes on with the copy Answer took.
void LoopbackServer::On(std::string serverMethod, Handler handler) {
  std::lock_guard lock(_syncObject);
  _handlers.insert_or_assign(std::move(serverMethod), std::move(handler));
}

void LoopbackServer::OnPath(std::string prefix, Handler handler) {
  std::lock_guard lock(_syncObject);
  _pathHandlers.insert_or_assign(std::move(prefix), std::move(handler));
}

void LoopbackServer::Script(Behaviour behaviour) {
  // Checked before anything is queued, so a rejected behaviour leaves the script as it was.
  if (behaviour.delay > kMaxDelay) {
    throw std::invalid_argument("delay above LoopbackServer::kMaxDelay");
  }
  std::lock_guard lock(_syncObject);
  _script.push_back(std::move(behaviour));
}

void LoopbackServer::Release() {
  {
    std::lock_guard lock(_syncObject);
    // A counter and not a flag: each hold compares it with the value it started from, so a release
    // frees the holds in place now and leaves later ones waiting.
    ++_releaseGeneration;
  }
  _changed.notify_all();
}

std::vector<ReceivedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(_syncObject);
  return _requests;
}

std::size_t LoopbackServer::RequestCount(std::string_view requestId) const {
  std::lock_guard lock(_syncObject);
  const auto found = _countById.find(requestId);
  return found == _countById.end() ? 0 : found->second;
}

// Counts since the start of the server, file requests included. False means the time ran out
// first.
bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_syncObject);
  return _changed.wait_for(lock, timeout, [&] { return _requests.size() >= count; });
}

// Counts the requests inside Hold at this moment, so a test can act while a reply is known to be
// held back.
bool LoopbackServer::WaitForHeld(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_syncObject);
  return _changed.wait_for(lock, timeout, [&] { return _held >= count; });
}

void LoopbackServer::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{_listenFd, POLLIN, 0}, {_wakeFd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    // Looked at before the listener, so a stop wins over a connection that arrives at the same
    // moment.
    if (fds[1].revents != 0) {
      return;
    }
    const int fd = accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      continue;
    }
    std::lock_guard lock(_syncObject);
    // Stop shuts down the connections it finds in the list under this lock. One added afterwards
    // would be missed and its thread could block the join, so the socket is closed instead.
    if (_stopping) {
      close(fd);
      return;
    }
    _peakConnections = std::max(_peakConnections, ++_openConnections);
    // The new thread keeps this reference, so _connections must be a container whose elements stay
    // in place as it grows. Nothing here removes an entry, so the size gives each connection its
    // own number, counted from 1.
    auto& connection = _connections.emplace_back();
    connection.fd = fd;
    connection.number = _connections.size();
    connection.thread = std::thread([this, &connection] { Serve(connection); });
  }
}

void LoopbackServer::Serve(Connection& connection) {
  // A write to a peer that has gone fails with EPIPE instead of killing the process; OpenSSL's
  // socket writes cannot ask for MSG_NOSIGNAL, so the signal is blocked on this thread.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  try {
    bool open = true;
    if (_tls) {
      connection.ssl = SSL_new(_tls->context);
      open = connection.ssl && SSL_set_fd(connection.ssl, connection.fd) == 1 &&
             SSL_accept(connection.ssl) == 1;
    }
    std::string pending;
    // pending carries the bytes read beyond one request over to the next, so requests sent back to
    // back are not lost.
    while (open && ServeOne(connection, pending)) {
    }
  } catch (...) {
    // Allocation failure or a broken peer: the connection just ends.
  }
  // Does nothing when ServeOne has already closed the socket. SSL_free leaves the descriptor
  // alone, as SSL_set_fd does not pass on its ownership.
  CloseConnection(connection, false);
  SSL_free(connection.ssl);
  ERR_clear_error();
  std::lock_guard lock(_syncObject);
  --_openConnections;
}

std::size_t LoopbackServer::PeakConnections() const {
  std::lock_guard lock(_syncObject);
  return _peakConnections;
}

// Serves one request and returns whether the connection may carry another. On false the loop in
// Serve ends.
bool LoopbackServer::ServeOne(Connection& connection, std::string& pending) {
  std::size_t headEnd;
  while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
    if (pending.size() > kMaxHeadBytes) {
      connection.WriteAll(FormatError(431, "head too large"));
      return false;
    }
    if (!connection.ReadMore(pending)) {
      return false;
    }
  }
  ReceivedRequest request;
  std::string version;
  if (!ParseHead(std::string_view(pending).substr(0, headEnd), request, version)) {
    connection.WriteAll(FormatError(400, "malformed head"));
    return false;
  }
  pending.erase(0, headEnd + 4);
  // The end of a chunked body would not be found, and its bytes would be read as the next request,
  // so the connection ends after the 501.
  if (request.Header("Transfer-Encoding")) {
    connection.WriteAll(FormatError(501, "transfer encodings are not served"));
    return false;
  }
  std::size_t length = 0;
  if (const auto contentLength = request.Header("Content-Length")) {
    const auto* end = contentLength->data() + contentLength->size();
    // from_chars stops at the first character that is no digit and would take "12x" as 12, so the
    // check below also demands that the whole text was used.
    const auto [last, error] = std::from_chars(contentLength->data(), end, length);
    if (error != std::errc() || last != end || length > kMaxBodyBytes) {
      connection.WriteAll(FormatError(error == std::errc() ? 413 : 400, "bad Content-Length"));
      return false;
    }
  }
  // Such a client holds its body back until told to go on. The interim reply is skipped when the
  // body has already arrived.
  if (pending.size() < length &&
      EqualsIgnoreCase(request.Header("Expect").value_or(""), "100-continue") &&
      !connection.WriteAll("HTTP/1.1 100 Continue\r\n\r\n")) {
    return false;
  }
  while (pending.size() < length) {
    if (!connection.ReadMore(pending)) {
      return false;
    }
  }
  request.body = pending.substr(0, length);
  pending.erase(0, length);
  // HTTP/1.1 keeps connections open unless told otherwise; a request of another version ends its
  // connection here.
  const bool keepAlive = version == "HTTP/1.1" &&
                         !EqualsIgnoreCase(request.Header("Connection").value_or(""), "close");
  // The header wins over the "method" query parameter; with neither, the method is empty.
  request.serverMethod =
      request.Header("server-method").value_or(QueryParameter(request.query, "method"));
  request.connection = connection.number;
  if (request.method == "GET" || request.method == "HEAD") {
    bool routed = false;
    {
      std::lock_guard lock(_syncObject);
      routed = IsFileRoute(request.path);
    }
    if (routed) return ServeFile(connection, request, keepAlive);
  }
  // Only the game path is signed: elsewhere neither the check in Answer nor the signature in
  // ReplyBody uses the seed.
  const std::string seed = request.path == kGamePath ? SignatureSeed(request) : std::string();

  Behaviour behaviour;
  {
    std::lock_guard lock(_syncObject);
    // Each request that is not for a file uses up one scripted behaviour. Taking it and recording
    // the request in one locked step keeps the two orders the same.
    if (!_script.empty()) {
      behaviour = std::move(_script.front());
      _script.pop_front();
    }
    _requests.push_back(request);
    if (const auto requestId = request.Header("request-id")) {
      ++_countById[*requestId];
    }
  }
  // Announced before the reply is made, so WaitForRequests returns even when that reply is then
  // stalled or dropped.
  _changed.notify_all();

  std::string response;
  try {
    const Reply reply = Answer(request, seed);
    // A scripted 200 counts as no override, so a handler's own 204 passes through.
    const int status = behaviour.status != 200 ? behaviour.status : reply.status;
    response =
        FormatResponse(status, behaviour.contentType, ReplyBody(request, seed, reply, behaviour),
                       behaviour.gzip, reply.headers, keepAlive);
  } catch (const std::exception& e) {
    // Catches a handler's exception as well as an encoding that Encode does not know or that
    // cannot hold the text.
    response = FormatError(500, e.what());
  }
  // Held only once the reply is complete, so the handler's effects on the world are in place while
  // the client still waits.
  Hold(behaviour);
  // Raw bytes take the place of the formatted response. With a drop as well, they go out before
  // the connection ends, which makes a reply that breaks off partway.
  if (behaviour.raw && !connection.WriteAll(*behaviour.raw)) {
    return false;
  }
  if (behaviour.drop != Drop::None) {
    CloseConnection(connection, behaviour.drop == Drop::Reset);
    return false;
  }
  return (behaviour.raw || connection.WriteAll(response)) && keepAlive;
}

Reply LoopbackServer::Answer(const ReceivedRequest& request, const std::string& seed) {
  if (request.path == kGamePath &&
      request.Header("sign-code") != Md5Hex(_options.requestPreSeed + request.body + seed)) {
    return Reply::Fault(kBadSignCodeFault, "Invalid sign-code");
  }
  const auto requestId = request.Header("request-id");
  Handler handler;
  {
    std::lock_guard lock(_syncObject);
    if (requestId) {
      // A repeated request-id gets the stored reply without running the handler again, so a
      // client's retry has no second effect.
      if (const auto stored = _storedReplies.find(*requestId); stored != _storedReplies.end()) {
        return stored->second;
      }
    }
    std::size_t matched = 0;
    if (request.path != kGamePath) {
      for (const auto& [prefix, route] : _pathHandlers) {
        // The longest matching prefix wins: with "/a" and "/a/b" registered, "/a/b/1" goes to the
        // second. Comparing with >= lets an empty prefix match as well.
        if (request.path.starts_with(prefix) && prefix.size() >= matched) {
          handler = route;
          matched = prefix.size();
        }
      }
    }
    // A path route that matched goes before the handler of the server method.
    if (const auto found = _handlers.find(request.serverMethod);
        !handler && found != _handlers.end()) {
      handler = found->second;
    }
  }
  // Called without the lock, so a slow handler does not hold up other connections and may itself
  // call this server's methods.
  Reply reply =
      handler ? handler(request) : Reply::Fault(0, "No handler for " + request.serverMethod);
  if (!requestId) {
    return reply;
  }
  std::lock_guard lock(_syncObject);
  // When two requests with the same id overlap, try_emplace leaves the reply stored first in place
  // and both return it.
  return _storedReplies.try_emplace(*requestId, std::move(reply)).first->second;
}

// The steps build on each other: padding comes first and is covered by the signature, which is
// taken over the UTF-8 text. Encoding, byte order mark and gzip follow.
std::string LoopbackServer::ReplyBody(const ReceivedRequest& request, const std::string& seed,
                                      const Reply& reply, const Behaviour& behaviour) const {
  std::string text = reply.text;
  if (!reply.isFault) {
    if (text.size() < behaviour.padTo) {
      // Spaces after a JSON value do not change its meaning. A 10-byte text with padTo 16 gains 6.
      text.append(behaviour.padTo - text.size(), ' ');
    }
    if (request.path == kGamePath) {
      // Still gives a well-formed digest, only one that does not match the request.
      const std::string signedSeed = behaviour.badSignature ? seed + "?" : seed;
      // The digest is computed before the append, so neither the "!" nor the digest itself is part
      // of what is signed.
      text += "!" + Md5Hex(_options.responsePreSeed + text + signedSeed);
    }
  }
  const std::string encoding =
      behaviour.encoding.empty() ? std::string("UTF-8") : behaviour.encoding;
  if (!behaviour.encoding.empty()) {
    text = Encode(text, encoding);
  }
  if (behaviour.byteOrderMark) {
    // The mark is written as UTF-8 and converted like the text, so UTF-16LE gets the bytes FF FE.
    text = Encode("\xEF\xBB\xBF", encoding) + text;
  }
  return behaviour.gzip ? Gzip(text) : text;
}

// Blocks the connection's thread. A stall lasts until Release or Stop; a delay ends at the same
// events or when its time is up.
void LoopbackServer::Hold(const Behaviour& behaviour) {
  if (!behaviour.stall && behaviour.delay.count() <= 0) {
    return;
  }
  std::unique_lock lock(_syncObject);
  const auto generation = _releaseGeneration;
  const auto released = [&] { return _stopping || _releaseGeneration != generation; };
  // Counted and announced under the lock that the wait gives up, so a test woken by WaitForHeld
  // finds this hold already waiting and its Release reaches it.
  ++_held;
  _changed.notify_all();
  if (behaviour.stall) {
    _changed.wait(lock, released);
  } else {
    _changed.wait_for(lock, behaviour.delay, released);
  }
  --_held;
  _changed.notify_all();
}

void LoopbackServer::ServeFiles(std::string prefix, std::filesystem::path folder) {
  std::lock_guard lock(_syncObject);
  _fileFolders.emplace_back(std::move(prefix), std::move(folder));
}

void LoopbackServer::PutFile(std::string path, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(_syncObject);
  _memoryFiles.insert_or_assign(std::move(path), std::move(bytes));
}

// Kept per path and apart from the queue of Script, which file requests do not use up.
void LoopbackServer::ScriptFile(std::string path, Behaviour behaviour) {
  std::lock_guard lock(_syncObject);
  _fileScripts[std::move(path)].push_back(std::move(behaviour));
}

std::size_t LoopbackServer::FileRequestCount(std::string_view path) const {
  std::lock_guard lock(_syncObject);
  const auto found = _fileRequestCounts.find(path);
  return found == _fileRequestCounts.end() ? 0 : found->second;
}

std::size_t LoopbackServer::PeakFileRequestsInFlight() const {
  std::lock_guard lock(_syncObject);
  return _peakFilesInFlight;
}

// Takes no lock itself: the caller must hold _syncObject.
bool LoopbackServer::IsFileRoute(const std::string& path) const {
  if (_memoryFiles.contains(path)) return true;
  // The added slash makes the folder prefix end at a path segment: "/cdn" covers "/cdn/a" but not
  // "/cdnx".
  return std::any_of(_fileFolders.begin(), _fileFolders.end(),
                     [&](const auto& route) { return path.starts_with(route.first + "/"); });
}

std::optional<std::vector<std::uint8_t>> LoopbackServer::FindFile(const std::string& path) const {
  std::filesystem::path file;
  {
    std::lock_guard lock(_syncObject);
    // A file in memory hides one of the same path in a folder.
    if (const auto found = _memoryFiles.find(path); found != _memoryFiles.end()) {
      return found->second;
    }
    const auto route = std::find_if(_fileFolders.begin(), _fileFolders.end(),
                                    [&](const auto& r) { return path.starts_with(r.first + "/"); });
    if (route == _fileFolders.end()) return std::nullopt;
    const std::string name = path.substr(route->first.size() + 1);
    // Keeps the name below the folder: ".." could climb out of it, and a name starting with "/"
    // would replace the folder when the paths are joined.
    if (name.empty() || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos ||
        name.front() == '/') {
      return std::nullopt;
    }
    file = route->second / name;
  }
  std::error_code error;
  // symlink_status does not follow links, so a name that is itself a symbolic link is not served.
  // The disk is read without the lock.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) {
    return std::nullopt;
  }
  // In one read: a byte-wise copy of a large file is slow in an instrumented build.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so the position is the file's size; a failed open gives -1.
  const std::streamoff size = in.tellg();
  if (!in || size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

bool LoopbackServer::ServeFile(Connection& connection, const ReceivedRequest& request,
                               bool keepAlive) {
  Behaviour behaviour;
  std::optional<std::vector<std::uint8_t>> file = FindFile(request.path);
  {
    std::lock_guard lock(_syncObject);
    auto& queue = _fileScripts[request.path];
    if (!queue.empty()) {
      behaviour = std::move(queue.front());
      queue.pop_front();
    }
    _requests.push_back(request);
    ++_fileRequestCounts[request.path];
    _peakFilesInFlight = std::max(_peakFilesInFlight, ++_filesInFlight);
  }
  _changed.notify_all();
  // Lowers the count on whichever return is taken, and on an exception too. It takes the lock, so
  // the function must not hold it when it returns.
  struct InFlight {
    LoopbackServer& server;
    ~InFlight() {
      std::lock_guard lock(server._syncObject);
      --server._filesInFlight;
    }
  } inFlight{*this};

  Hold(behaviour);
  if (behaviour.raw && !connection.WriteAll(*behaviour.raw)) return false;
  if (behaviour.drop != Drop::None) {
    CloseConnection(connection, behaviour.drop == Drop::Reset);
    return false;
  }
  if (behaviour.raw) return keepAlive;
  const auto head = [&](int status, const HeaderList& headers) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " ";
    out.append(ReasonPhrase(status)).append("\r\n");
    for (const auto& [name, value] : headers)
      out.append(name).append(": ").append(value).append("\r\n");
    if (!keepAlive) out += "Connection: close\r\n";
    return out + "\r\n";
  };
  // Comes before the test for the file, so a redirect works for a path that has none.
  if (behaviour.redirectTo) {
    return connection.WriteAll(
               head(302, {{"Location", *behaviour.redirectTo}, {"Content-Length", "0"}})) &&
           keepAlive;
  }
  // A file that does not exist is a 404 whatever status was scripted. HEAD gets the same length
  // header but no text.
  if (!file || behaviour.status != 200) {
    const int status = file ? behaviour.status : 404;
    const std::string text(ReasonPhrase(status));
    return connection.WriteAll(head(status, {{"Content-Type", "text/plain"},
                                             {"Content-Length", std::to_string(text.size())}}) +
                               (request.method == "HEAD" ? std::string() : text)) &&
           keepAlive;
  }
  // The tag is the quoted SHA-256 of the content, so it changes when the file does and a client's
  // If-Range can tell.
  std::string etag;
  {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(file->data(), file->size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    etag = "\"";
    for (unsigned int i = 0; i < length; ++i) {
      etag.push_back(kHex[digest[i] >> 4]);
      etag.push_back(kHex[digest[i] & 0xF]);
    }
    etag += "\"";
  }
  if (behaviour.etag) etag = *behaviour.etag;
  // Flips the lowest bit of one byte, 0x41 to 0x40 for example; a position past the end changes
  // nothing. The tag was computed earlier, so the damaged reply still names the intact content.
  if (behaviour.flipAt && *behaviour.flipAt < file->size()) (*file)[*behaviour.flipAt] ^= 0x01;

  int status = 200;
  std::size_t start = 0;
  const auto range = request.Header("Range");
  const auto ifRange = request.Header("If-Range");
  // Only the open form "bytes=N-" is served as a range; others, such as "bytes=0-9", get the whole
  // file. So does an If-Range whose tag no longer fits, since the client's first part would belong
  // to other content.
  if (range && range->starts_with("bytes=") && range->ends_with("-") && !behaviour.ignoreRange &&
      (!ifRange || *ifRange == etag)) {
    // Drops the 6 characters of "bytes=" and the final "-": "bytes=100-" has 10 characters, and 10
    // - 7 = 3 leaves "100". Nothing is left of "bytes=-", which from_chars then refuses.
    const std::string digits = range->substr(6, range->size() - 7);
    std::size_t offset = 0;
    const auto [last, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), offset);
    if (error == std::errc() && last == digits.data() + digits.size()) {
      if (offset >= file->size()) {
        return connection.WriteAll(
                   head(416, {{"Content-Range", "bytes */" + std::to_string(file->size())},
                              {"Content-Length", "0"}})) &&
               keepAlive;
      }
      status = 206;
      start = offset;
    }
  }
  HeaderList headers{{"Content-Type", "application/octet-stream"}, {"ETag", etag}};
  if (status == 206) {
    // From 100 in a file of 250 bytes the header reads "bytes 100-249/250" and the body has 150
    // bytes. The override changes only the start named here; the body still begins at the real
    // offset.
    const std::size_t named = behaviour.rangeStartOverride.value_or(start);
    headers.emplace_back("Content-Range", "bytes " + std::to_string(named) + "-" +
                                              std::to_string(file->size() - 1) + "/" +
                                              std::to_string(file->size()));
  }
  const std::size_t bodyLength = file->size() - start;
  if (!behaviour.noContentLength)
    headers.emplace_back("Content-Length", std::to_string(bodyLength));
  // Without a length only the close marks the end of the body, and a cut body is shorter than
  // announced, so the connection cannot be used again in either case.
  const bool closeAfter = behaviour.noContentLength || behaviour.cutAfter.has_value();
  // head() adds this header itself when keepAlive is false; the test avoids sending it twice.
  if (closeAfter && keepAlive) headers.emplace_back("Connection", "close");
  std::string out = head(status, headers);
  if (request.method != "HEAD") {
    // Content-Length keeps the full size: with 150 bytes announced and cutAfter 40, the client
    // gets 40 and then the close.
    const std::size_t sent = std::min(bodyLength, behaviour.cutAfter.value_or(bodyLength));
    const char* body = reinterpret_cast<const char*>(file->data() + start);
    // Sends the head and the first bytes, waits for Release or Stop, and leaves the rest in out
    // for the write below. A point at or beyond the end of what is sent holds nothing.
    if (behaviour.holdAfter && *behaviour.holdAfter < sent) {
      out.append(body, *behaviour.holdAfter);
      if (!connection.WriteAll(out)) return false;
      Behaviour stall;
      stall.stall = true;
      Hold(stall);
      out.assign(body + *behaviour.holdAfter, sent - *behaviour.holdAfter);
    } else {
      out.append(body, sent);
    }
  }
  const bool written = connection.WriteAll(out);
  if (closeAfter) {
    CloseConnection(connection, false);
    return false;
  }
  return written && keepAlive;
}

// Locked because Stop reads the descriptor from another thread. Setting it to -1 makes a second
// call do nothing and keeps Stop from touching a number that may be in use again.
void LoopbackServer::CloseConnection(Connection& connection, bool reset) {
  std::lock_guard lock(_syncObject);
  if (connection.fd < 0) {
    return;
  }
  if (reset) {
    // With a linger time of zero, close discards unsent data and resets the connection, so the
    // client sees an error and not an orderly end.
    const linger abortive{.l_onoff = 1, .l_linger = 0};
    setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
  } else {
    shutdown(connection.fd, SHUT_RDWR);
  }
  close(connection.fd);
  connection.fd = -1;
}

}  // namespace test_support
