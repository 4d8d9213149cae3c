/*
 * Fetches one version of a bundle, from the cache when it is there and otherwise by a download to
 * its cache path. Send picks the source; after that the caller polls IsDone, which reports new
 * bytes and, once the transfer has ended, settles the request by checking the downloaded part file
 * and committing or discarding it. Headers must be set before Send. Progress, sizes and errors are
 * read from the download, so they have plain defaults when the cache served the request.
 */
#include "platform/engine/bundle_download_request.h"

#include <utility>

#include "base/exceptions.h"
#include "base/files.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/file_download.h"

namespace platform::engine {
namespace {

// The length 3 is given explicitly because the literal holds a NUL, at which a plain conversion
// would stop.
bool HasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

BundleDownloadRequest::BundleDownloadRequest(std::string url, std::string name, Hash128 hash,
                                             BundleFileHeader expected)
    : _url(std::move(url)), _name(std::move(name)), _hash(hash), _expected(std::move(expected)) {
  // Checks the member, since the parameter has been moved from by now. Send relies on this check
  // when it dereferences PathOf, which has no path for an invalid name.
  if (!BundleCache::IsValidName(_name))
    throw base::ArgumentException("Invalid bundle name", "name");
}

BundleDownloadRequest::~BundleDownloadRequest() { Dispose(); }

void BundleDownloadRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (_sent) throw base::InvalidOperationException("The request has already been sent");
  if (name.empty() || HasLineBreakOrNul(name) || HasLineBreakOrNul(value)) {
    throw base::ArgumentException("A header holds a line break or NUL", "name");
  }
  // Kept apart from the other headers because the download takes it as an option of its own.
  if (platform::http::EqualsIgnoreCase(name, "Accept-Encoding")) {
    _acceptEncoding = std::string(value);
    return;
  }
  _headers.assign(1, {std::string(name), std::string(value)});
}

// Zero or a negative value selects 30 seconds.
void BundleDownloadRequest::SetTimeout(int32_t seconds) {
  _timeoutSeconds = seconds > 0 ? seconds : 30;
}

void BundleDownloadRequest::SetCertificateHandler(
    std::shared_ptr<platform::http::CertificateHandler> handler) {
  _certificateHandler = std::move(handler);
}

void BundleDownloadRequest::SetAttempt(int32_t attempt, int32_t attempts) {
  _attempt = attempt;
  _attempts = attempts;
}

void BundleDownloadRequest::Send() {
  if (_sent) throw base::InvalidOperationException("The request has already been sent");
  // Set before any work, so a Send that throws cannot be repeated on the same object.
  _sent = true;
  if (BundleCache::IsVersionCached(_name, _hash)) {
    // LoadVerified removes a damaged file, so the second IsVersionCached answers false for one and
    // the code goes on to download it again.
    _bundle = BundleCache::LoadVerified(_name, _hash, _expected);
    // Still cached without a bundle: a bundle of the name is loaded already.
    if (_bundle || BundleCache::IsVersionCached(_name, _hash)) {
      _fromCache = true;
      _settled = true;
      Report(DownloadEventKind::Cached);
      return;
    }
  }
  FileDownload::Options options;
  options.url = _url;
  options.target = *BundleCache::PathOf(_name, _hash);
  options.maxBytes = kMaxBytes;
  options.timeoutSeconds = _timeoutSeconds;
  options.stallSeconds = kStallSeconds;
  options.headers = _headers;
  options.acceptEncoding = _acceptEncoding;
  options.certificateHandler = _certificateHandler;
  _download = std::make_unique<FileDownload>(std::move(options));
  _started = std::chrono::steady_clock::now();
  _download->Start();
  Report(DownloadEventKind::Started);
  if (_download->ResumedFrom() > 0) Report(DownloadEventKind::Resumed);
  // Bytes already present at the start, such as a resumed part, are not reported as Bytes: with
  // 4096 here, the first such event comes when the count differs from 4096.
  _reportedBytes = _download->DownloadedBytes();
}

void BundleDownloadRequest::Report(DownloadEventKind kind, std::string error) {
  if (Events.IsEmpty()) return;
  DownloadEvent event;
  event.kind = kind;
  event.subject = DownloadSubject::Bundle;
  event.attempt = _attempt;
  event.attempts = _attempts;
  event.name = _name;
  event.versionKey = _expected.VersionKey;
  event.bundleVersion = _expected.BundleVersion;
  event.error = std::move(error);
  // For a cached bundle there is no download, and the event keeps its default sizes and time.
  if (_download) {
    event.offset = _download->ResumedFrom();
    event.received = _download->DownloadedBytes();
    event.total = _download->TotalBytes();
    event.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
  }
  Events.Raise(event);
}

void BundleDownloadRequest::Dispose() {
  if (_download && !_download->IsDone()) _download->Abort();
}

// Moves the request forward as well as answering, so it has to be polled: without a call after the
// transfer ends, the file is neither checked nor committed.
bool BundleDownloadRequest::IsDone() {
  if (_settled) return true;
  if (!_download) return false;
  if (const int64_t received = _download->DownloadedBytes(); received != _reportedBytes) {
    _reportedBytes = received;
    Report(DownloadEventKind::Bytes);
  }
  if (!_download->IsDone()) return false;
  Settle();
  return true;
}

void BundleDownloadRequest::Settle() {
  // Set first, so an event handler that calls IsDone gets true and does not settle a second time.
  _settled = true;
  if (!_download->Succeeded()) {
    Report(DownloadEventKind::Failed,
           _download->Error().empty() ? std::string("refused") : _download->Error());
    return;
  }
  std::optional<BundleFileContents> contents;
  try {
    std::string reason;
    contents = AssetBundleFile::Read(
        base::ReadFile(_download->PartPath(), AssetBundle::kMaxFileBytes), &reason);
  } catch (const std::exception&) {
    // A file that cannot be read is handled like one that fails its checks: discarded and reported
    // as refused.
    contents.reset();
  }
  // The header must equal the expected one; the digest is compared only when one is set.
  if (!contents || contents->Header != _expected ||
      (!_digest.empty() && contents->DigestHex() != _digest)) {
    _download->Discard();
    Report(DownloadEventKind::Failed, "refused");
    return;
  }
  _download->Commit();
  Report(DownloadEventKind::Done);
  _bundle = AssetBundle::LoadFromContents(std::move(*contents));
}

float BundleDownloadRequest::Progress() const {
  // Also 1 after a failure, so full progress does not mean that there is a bundle.
  if (_fromCache || _settled) return 1.0f;
  return _download ? _download->Progress() : 0.0f;
}

int64_t BundleDownloadRequest::DownloadedBytes() const {
  return _download ? _download->DownloadedBytes() : 0;
}

std::optional<std::string> BundleDownloadRequest::GetResponseHeader(std::string_view name) const {
  if (!_download) return std::nullopt;
  if (platform::http::EqualsIgnoreCase(name, "Content-Length")) {
    const int64_t total = _download->TotalBytes();
    // A negative total means the size is not known; the response's own header is then consulted,
    // but only once the download is done.
    if (total >= 0) return std::to_string(total);
    if (!_download->IsDone()) return std::nullopt;
  }
  return platform::http::FindHeader(_download->ResponseHeaders(), name);
}

int64_t BundleDownloadRequest::ResponseCode() const {
  return _download ? _download->ResponseCode() : 0;
}

const std::string& BundleDownloadRequest::Error() const {
  return _download ? _download->Error() : _noError;
}

int64_t BundleDownloadRequest::ResumedFrom() const {
  return _download ? _download->ResumedFrom() : 0;
}

}  // namespace platform::engine
