#pragma once

// The engine's download of one bundle build into the bundle cache (a wait object): a version
// already cached is loaded from the cache, verified, with response code 0 and no request;
// otherwise the file is streamed to a part file in the cache folder (file_download.h: resumable,
// at most kMaxBytes, a stall limit), and only a body that passes the bundle file's checks, names
// the expected bundle, version key and bundle version and carries the expected digest (when one
// is given) enters the cache and is loaded. A body that does not is removed, and the request ends
// without error and without a bundle. Main thread only; disposal aborts the transfer and keeps
// its part for a resume.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/event_handlers.h"
#include "base/immortal.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/file_download.h"
#include "platform/engine/hash128.h"
#include "platform/engine/routines.h"
#include "platform/http/http_message.h"

namespace platform::engine {

class AssetBundle;

class BundleDownloadRequest final : public IWaitStep {
 public:
  using EventsType = base::MulticastEvent<const DownloadEvent&>;
  static constexpr int64_t kMaxBytes = int64_t{1} << 30;
  static constexpr int32_t kStallSeconds = 60;

  // `name` must be a plain bundle name (BundleCache::IsValidName): otherwise ArgumentException.
  BundleDownloadRequest(std::string url, std::string name, Hash128 hash, BundleFileHeader expected);
  ~BundleDownloadRequest() override;
  BundleDownloadRequest(const BundleDownloadRequest&) = delete;
  BundleDownloadRequest& operator=(const BundleDownloadRequest&) = delete;

  // Before sending; one header besides "Accept-Encoding", whose value replaces the download's
  // own. A name or value with CR, LF or NUL is ArgumentException.
  void SetRequestHeader(std::string_view name, std::string_view value);
  // The digest the body must carry (lower-case hex, BundleFileContents::DigestHex) to be cached;
  // empty: any. A body of another is refused as one that fails the bundle checks.
  void SetExpectedDigest(std::string digest) { _digest = std::move(digest); }
  // Whole seconds; 0 or less: 30.
  void SetTimeout(int32_t seconds);
  void SetCertificateHandler(std::shared_ptr<platform::http::CertificateHandler> handler);
  // Which attempt of how many this download is (from 1), for its events; 0 and 0 by default.
  void SetAttempt(int32_t attempt, int32_t attempts);

  // Once.
  void Send();
  void Dispose();

  bool IsDone();
  bool IsWaiting() override { return !IsDone(); }
  float Progress() const;
  int64_t DownloadedBytes() const;
  // "Content-Length" answers the whole file's length while it is known (also for a resumed
  // transfer); other names the reply's fields once it is done.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  int64_t ResponseCode() const;
  const std::string& Error() const;
  // Where a resumed transfer began (0: from the start).
  int64_t ResumedFrom() const;
  const std::shared_ptr<AssetBundle>& assetBundle() const noexcept { return _bundle; }

 private:
  void Settle();
  void Report(DownloadEventKind kind, std::string error = {});

  static constinit inline base::NoDestructor<EventsType> _events;  // used until exit

 public:
  // Every bundle download's events (DownloadSubject::Bundle; Failed "refused" for a body that
  // failed the bundle checks); main thread.
  static constinit inline EventsType& Events = _events.Get();

 private:
  std::string _url;
  std::string _name;
  Hash128 _hash;
  BundleFileHeader _expected;
  std::string _digest;
  platform::http::HttpHeaders _headers;
  std::string _acceptEncoding = "identity;q=1.0, *;q=0.0";
  int32_t _timeoutSeconds = 30;
  int32_t _attempt = 0;
  int32_t _attempts = 0;
  std::shared_ptr<platform::http::CertificateHandler> _certificateHandler;
  std::unique_ptr<FileDownload> _download;
  std::shared_ptr<AssetBundle> _bundle;
  bool _sent = false;
  bool _settled = false;
  bool _fromCache = false;
  std::string _noError;
  int64_t _reportedBytes = -1;
  std::chrono::steady_clock::time_point _started;
};

}  // namespace platform::engine
