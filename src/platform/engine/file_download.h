#pragma once

// A file download streamed to "<target>.part" over the system HTTP client, resumable and bounded.
// A note beside the part ("<target>.part.note": address, validator (ETag or Last-Modified) and
// total) lets the next download of the same address ask for the rest with "Range: bytes=<size>-"
// and "If-Range"; a 206 that starts at the part's size and names the same total is appended, a
// 200 starts the file again, and a 416, another start, another total or another validator delete
// the part and start once more from byte 0 in the same download. A note of another address is
// deleted with its part. A failed transfer keeps a part that holds bytes and removes an empty one.
// Nothing is visible at the target until Commit (fsync, then rename).
//
// Start, the results and Commit/Discard are main thread; the body is written on the client's IO
// thread by a sink that touches only the part and its note. The completion is posted to the
// main-thread queue and does nothing once the download is gone.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/event_handlers.h"
#include "base/immortal.h"
#include "platform/engine/routines.h"
#include "platform/http/http_message.h"

namespace platform::http {
class HttpTransfer;
}  // namespace platform::http

namespace platform::engine {

// What the part of a download came from.
struct DownloadNote {
  std::string url;
  std::string validator;  // ETag, else Last-Modified; empty when the server sent neither
  int64_t total = -1;     // the whole file's length; -1 when unknown

  // Three lines; none for a text that is not one (or an address with a line break).
  std::string ToText() const;
  static std::optional<DownloadNote> Parse(std::string_view text);
};

// "bytes <start>-<end>/<total>" with a known total.
struct ContentRange {
  int64_t start = 0;
  int64_t end = 0;
  int64_t total = 0;
  static std::optional<ContentRange> Parse(std::string_view value);
};

// Where a download of `url` resumes: the part's size when the note is for the same address and
// the part is not longer than the noted total, else 0 (then the part and note go).
int64_t ResumeOffset(const std::optional<DownloadNote>& note, std::string_view url,
                     int64_t partSize);

// Whether a server-chosen download base or address may be asked: https, or http only to
// 127.0.0.1, localhost or [::1]; a host after "//"; no blank, tab, CR, LF or NUL anywhere.
bool IsAllowedDownloadAddress(std::string_view url) noexcept;

// What a download reports for progress lines, on the main thread: its start (with the offset it
// resumes at and the total when known), Resumed right after a start that resumes, Bytes whenever
// more came (seen when the download is polled), and its end: Done, Failed (with the error, or
// "refused" for a body that failed its checks) or Cached (served from the bundle cache).
enum class DownloadEventKind { Started, Resumed, Bytes, Done, Failed, Cached };
enum class DownloadSubject { Bundle, Package };

struct DownloadEvent {
  DownloadEventKind kind = DownloadEventKind::Started;
  DownloadSubject subject = DownloadSubject::Bundle;
  std::string name;
  std::string versionKey;      // a bundle's version key, a package's version
  uint32_t bundleVersion = 0;  // bundles only
  int64_t offset = 0;
  int64_t received = 0;
  int64_t total = -1;  // -1 while unknown
  std::string error;
  double seconds = 0;    // from the start, for Done and Failed
  int32_t attempt = 0;   // from 1; 0 when the download was not told
  int32_t attempts = 0;  // how many attempts there are in all; 0 when not told
};

class FileDownload final : public IWaitStep {
 public:
  using EventsType = base::MulticastEvent<const DownloadEvent&>;

  struct Options {
    std::string url;
    std::filesystem::path target;
    int64_t maxBytes = int64_t{1} << 30;
    int32_t timeoutSeconds = 30;  // the whole exchange
    int32_t stallSeconds = 60;    // no byte for this long fails as a time-out
    platform::http::HttpHeaders headers;
    std::string acceptEncoding = "identity;q=1.0, *;q=0.0";
    int maxRedirects = 5;  // each to an address IsAllowedDownloadAddress allows
    std::shared_ptr<platform::http::CertificateHandler> certificateHandler;
    // With one, the download raises Events: this record with its kind and figures filled in.
    // Done comes at Commit, and a Discard of a body that came whole is Failed "refused".
    std::optional<DownloadEvent> report;
  };

  explicit FileDownload(Options options);
  // Aborts a running transfer; its part stays for a resume.
  ~FileDownload() override;
  FileDownload(const FileDownload&) = delete;
  FileDownload& operator=(const FileDownload&) = delete;

  // Once.
  void Start();
  void Abort();

  // Raises Bytes first when more came since the last poll (with a report).
  bool IsDone();
  bool IsWaiting() override { return !IsDone(); }
  // The reply came whole with a success status and the part holds exactly the declared total.
  bool Succeeded() const noexcept { return _succeeded; }
  // A success status whose body did not have the declared length (the part was removed).
  bool LengthMismatch() const noexcept { return _lengthMismatch; }
  int64_t ResponseCode() const noexcept { return _responseCode; }
  // "HTTP/1.1 {code} {reason}" for a status of 400 or more, the client's text for a transport
  // failure (code 0); empty otherwise.
  const std::string& Error() const noexcept { return _error; }
  // Bytes of the whole file so far (a resumed prefix included); the whole file's length, -1
  // while unknown; where the transfer resumed (0: from the start).
  int64_t DownloadedBytes() const noexcept;
  int64_t TotalBytes() const noexcept;
  int64_t ResumedFrom() const noexcept { return _resumedFrom; }
  // Received / total; 0.5 once bytes came without a known total; 1 when done.
  float Progress() const noexcept;
  const platform::http::HttpHeaders& ResponseHeaders() const noexcept { return _headers; }

  std::filesystem::path PartPath() const;
  std::filesystem::path NotePath() const;
  // Flushes the part and renames it to `destination` (the target when empty); removes the note.
  void Commit(const std::filesystem::path& destination = {});
  // Removes the part and its note.
  void Discard();

 private:
  struct Shared;
  class Sink;
  void Send(bool fromStart);
  void Complete(const platform::http::HttpResult& result);
  void Report(DownloadEventKind kind, std::string error = {});

  static constinit inline base::NoDestructor<EventsType> _events;  // used until exit

 public:
  // The events of every download with a report; main thread.
  static constinit inline EventsType& Events = _events.Get();

 private:
  Options _options;
  std::shared_ptr<Shared> _shared;
  std::shared_ptr<platform::http::HttpTransfer> _transfer;
  bool _started = false;
  bool _done = false;
  bool _restarted = false;
  bool _succeeded = false;
  bool _lengthMismatch = false;
  int64_t _responseCode = 0;
  int64_t _resumedFrom = 0;
  std::string _error;
  platform::http::HttpHeaders _headers;
  bool _endPending = false;  // the body came whole; Commit or Discard reports the end
  int64_t _reportedBytes = -1;
  std::chrono::steady_clock::time_point _startedAt;
};

}  // namespace platform::engine
