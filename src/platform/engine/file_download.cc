#include "platform/engine/file_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/exceptions.h"
#include "base/files.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/http/http_client.h"

namespace platform::engine {
namespace {

constexpr std::size_t kMaxNoteBytes = 64 * 1024;

// Creates the missing folders of `folder`, each owner-only, as the files in them are.
void CreateDownloadFolders(const std::filesystem::path& folder, std::error_code& error) {
  if (folder.empty() || std::filesystem::exists(folder, error)) return;
  CreateDownloadFolders(folder.parent_path(), error);
  if (std::filesystem::create_directory(folder, error)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
}

std::optional<int64_t> DownloadNumber(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string DownloadValidator(const http::HttpHeaders& headers) {
  if (auto etag = http::FindHeader(headers, "ETag")) return *etag;
  return http::FindHeader(headers, "Last-Modified").value_or("");
}

std::optional<DownloadNote> ReadDownloadNote(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
    return std::nullopt;
  }
  try {
    const auto bytes = base::ReadFile(path, kMaxNoteBytes);
    return DownloadNote::Parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool WriteAllToFile(int fd, const uint8_t* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string DownloadNote::ToText() const {
  return url + "\n" + validator + "\n" + std::to_string(total) + "\n";
}

std::optional<DownloadNote> DownloadNote::Parse(std::string_view text) {
  DownloadNote note;
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    parts[i] = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  if (!text.empty() || parts[0].empty()) return std::nullopt;
  const auto total = DownloadNumber(parts[2]);
  if (!total || *total < -1) return std::nullopt;
  note.url = std::string(parts[0]);
  note.validator = std::string(parts[1]);
  note.total = *total;
  return note;
}

std::optional<ContentRange> ContentRange::Parse(std::string_view value) {
  if (!value.starts_with("bytes ")) return std::nullopt;
  value.remove_prefix(6);
  const auto dash = value.find('-');
  const auto slash = value.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) {
    return std::nullopt;
  }
  const auto start = DownloadNumber(value.substr(0, dash));
  const auto end = DownloadNumber(value.substr(dash + 1, slash - dash - 1));
  const auto total = DownloadNumber(value.substr(slash + 1));
  if (!start || !end || !total || *start < 0 || *end < *start || *total <= *end) {
    return std::nullopt;
  }
  return ContentRange{*start, *end, *total};
}

bool IsAllowedDownloadAddress(std::string_view url) noexcept {
  if (url.find_first_of(std::string_view(" \t\r\n\0", 5)) != std::string_view::npos) return false;
  const auto lowerPrefix = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != prefix[i]) return false;
    }
    return true;
  };
  const bool https = lowerPrefix("https://");
  if (!https && !lowerPrefix("http://")) return false;
  std::string_view rest = url.substr(https ? 8 : 7);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (host.starts_with("[")) {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return false;
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty()) return false;
  if (https) return true;
  std::string lower(host);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower == "127.0.0.1" || lower == "localhost" || lower == "[::1]";
}

int64_t ResumeOffset(const std::optional<DownloadNote>& note, std::string_view url,
                     int64_t partSize) {
  if (!note || note->url != url || partSize <= 0) return 0;
  if (note->total >= 0 && partSize >= note->total) return 0;
  return partSize;
}

// Between the main thread and the client's IO thread.
struct FileDownload::Shared {
  std::mutex syncObject;
  FileDownload* owner = nullptr;  // main thread only
  uint64_t generation = 0;        // main thread only: a restart ignores older completions
  std::string url;
  std::filesystem::path partPath;
  std::filesystem::path notePath;
  int64_t maxBytes = 0;
  std::atomic<int64_t> received{0};
  std::atomic<int64_t> total{-1};
  // Under the lock.
  int fd = -1;
  int64_t offset = 0;
  std::optional<DownloadNote> note;
  bool begun = false;
  bool mismatch = false;
  bool capExceeded = false;
  bool writeFailed = false;

  void CloseFile() {
    std::lock_guard lock(syncObject);
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

class FileDownload::Sink final : public http::IHttpBodySink {
 public:
  explicit Sink(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {}

  bool Begin(const http::HttpResponseMessage& head) override {
    auto& s = *_shared;
    std::lock_guard lock(s.syncObject);
    s.begun = true;
    if (s.fd < 0) return false;
    const std::string validator = DownloadValidator(head.headers);
    int64_t start = 0;
    int64_t total = head.contentLength;
    if (head.statusCode == 206) {
      const auto range =
          ContentRange::Parse(http::FindHeader(head.headers, "Content-Range").value_or(""));
      const bool same =
          range && range->start == s.offset && s.note &&
          (s.note->total < 0 || range->total == s.note->total) &&
          (s.note->validator.empty() || validator.empty() || s.note->validator == validator);
      if (!same) {
        s.mismatch = true;
        return false;
      }
      start = s.offset;
      total = range->total;
    } else if (::ftruncate(s.fd, 0) != 0) {
      s.writeFailed = true;
      return false;
    }
    if (::lseek(s.fd, start, SEEK_SET) != start) {
      s.writeFailed = true;
      return false;
    }
    if (total > s.maxBytes) {
      s.capExceeded = true;
      return false;
    }
    s.received.store(start);
    s.total.store(total);
    try {
      const DownloadNote note{s.url, validator, total};
      base::WriteFileReplacing(s.notePath, base::BytesOf(note.ToText()));
    } catch (const std::exception&) {
      s.writeFailed = true;
      return false;
    }
    return true;
  }

  bool Write(std::span<const std::uint8_t> bytes) override {
    auto& s = *_shared;
    std::lock_guard lock(s.syncObject);
    const int64_t received = s.received.load();
    if (static_cast<int64_t>(bytes.size()) > s.maxBytes - received) {
      s.capExceeded = true;
      return false;
    }
    if (s.fd < 0 || !WriteAllToFile(s.fd, bytes.data(), bytes.size())) {
      s.writeFailed = true;
      return false;
    }
    s.received.store(received + static_cast<int64_t>(bytes.size()));
    return true;
  }

 private:
  std::shared_ptr<Shared> _shared;
};

FileDownload::FileDownload(Options options)
    : _options(std::move(options)), _shared(std::make_shared<Shared>()) {
  _shared->owner = this;
  _shared->url = _options.url;
  _shared->partPath = PartPath();
  _shared->notePath = NotePath();
  _shared->maxBytes = _options.maxBytes;
}

FileDownload::~FileDownload() {
  _shared->owner = nullptr;
  Abort();
}

std::filesystem::path FileDownload::PartPath() const {
  auto path = _options.target;
  path += ".part";
  return path;
}

std::filesystem::path FileDownload::NotePath() const {
  auto path = _options.target;
  path += ".part.note";
  return path;
}

int64_t FileDownload::DownloadedBytes() const noexcept { return _shared->received.load(); }
int64_t FileDownload::TotalBytes() const noexcept { return _shared->total.load(); }

float FileDownload::Progress() const noexcept {
  if (_done) return 1.0f;
  const int64_t received = DownloadedBytes();
  const int64_t total = TotalBytes();
  if (total > 0)
    return static_cast<float>(static_cast<double>(received) / static_cast<double>(total));
  return received > 0 ? 0.5f : 0.0f;
}

void FileDownload::Start() {
  if (_started) throw base::InvalidOperationException("The download has already started");
  _started = true;
  _startedAt = std::chrono::steady_clock::now();
  Send(false);
  Report(DownloadEventKind::Started);
  if (_resumedFrom > 0) Report(DownloadEventKind::Resumed);
  _reportedBytes = DownloadedBytes();
  if (_done) Report(DownloadEventKind::Failed, _error);
}

bool FileDownload::IsDone() {
  if (_options.report && !_done) {
    if (const int64_t received = DownloadedBytes(); received != _reportedBytes) {
      _reportedBytes = received;
      Report(DownloadEventKind::Bytes);
    }
  }
  return _done;
}

void FileDownload::Report(DownloadEventKind kind, std::string error) {
  if (!_options.report || Events.IsEmpty()) return;
  if (kind == DownloadEventKind::Done || kind == DownloadEventKind::Failed) {
    // The last bytes before the end, also when they came after the last poll.
    if (const int64_t received = DownloadedBytes(); received > _reportedBytes) {
      _reportedBytes = received;
      Report(DownloadEventKind::Bytes);
    }
  }
  DownloadEvent event = *_options.report;
  event.kind = kind;
  event.error = std::move(error);
  event.offset = _resumedFrom;
  event.received = DownloadedBytes();
  event.total = TotalBytes();
  event.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - _startedAt).count();
  Events.Raise(event);
}

void FileDownload::Abort() {
  if (_transfer) _transfer->Abort();
  _transfer.reset();
  _shared->CloseFile();
}

void FileDownload::Send(bool fromStart) {
  std::error_code error;
  CreateDownloadFolders(_options.target.parent_path(), error);
  const auto note = ReadDownloadNote(NotePath());
  const auto partSize = std::filesystem::is_regular_file(PartPath(), error)
                            ? static_cast<int64_t>(std::filesystem::file_size(PartPath(), error))
                            : 0;
  const int64_t offset = fromStart ? 0 : ResumeOffset(note, _options.url, partSize);
  if (offset == 0) Discard();
  {
    std::lock_guard lock(_shared->syncObject);
    _shared->fd = ::open(PartPath().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    _shared->offset = offset;
    _shared->note = offset > 0 ? note : std::nullopt;
    _shared->begun = false;
    _shared->mismatch = false;
    _shared->capExceeded = false;
    _shared->writeFailed = false;
  }
  _shared->received.store(offset);
  _shared->total.store(offset > 0 ? note->total : -1);
  _resumedFrom = offset;
  const uint64_t generation = ++_shared->generation;

  http::HttpRequestMessage message;
  message.url = _options.url;
  message.headers = _options.headers;
  if (offset > 0) {
    message.headers.emplace_back("Range", "bytes=" + std::to_string(offset) + "-");
    if (!note->validator.empty()) message.headers.emplace_back("If-Range", note->validator);
  }
  message.acceptEncoding = _options.acceptEncoding;
  message.decodeGzip = false;
  message.bodySink = std::make_shared<Sink>(_shared);
  message.acceptPartialContent = offset > 0;
  message.stallTimeout = std::chrono::seconds(std::max(0, _options.stallSeconds));
  message.maxRedirects = _options.maxRedirects;
  // Every hop is held to the rule the first address met.
  message.allowRedirectTo = &IsAllowedDownloadAddress;
  message.timeout =
      std::chrono::seconds(_options.timeoutSeconds > 0 ? _options.timeoutSeconds : 30);
  message.certificateHandler = _options.certificateHandler;
  try {
    _transfer = http::HttpClient::Shared().Send(
        std::move(message), [weak = std::weak_ptr(_shared), generation](http::HttpResult result) {
          MainThreadQueue::Shared().Post([weak, generation, result = std::move(result)] {
            const auto shared = weak.lock();
            if (shared && shared->owner && shared->generation == generation) {
              shared->owner->Complete(result);
            }
          });
        });
  } catch (const std::exception& e) {
    _shared->CloseFile();
    if (offset == 0) Discard();
    _error = e.what();
    _done = true;
  }
}

void FileDownload::Complete(const http::HttpResult& result) {
  _transfer.reset();
  _shared->CloseFile();
  bool mismatch, capExceeded, writeFailed, begun;
  {
    std::lock_guard lock(_shared->syncObject);
    mismatch = _shared->mismatch;
    capExceeded = _shared->capExceeded;
    writeFailed = _shared->writeFailed;
    begun = _shared->begun;
  }
  const auto& response = result.response;
  _responseCode = response ? response->statusCode : 0;
  if (response) _headers = response->headers;
  if ((mismatch || _responseCode == 416) && !_restarted) {
    // The part is not the start of this file: once more from byte 0.
    _restarted = true;
    Discard();
    Send(true);
    return;
  }
  _done = true;
  if (mismatch || _responseCode == 416 || capExceeded || writeFailed) {
    Discard();
    _error = capExceeded   ? "The download is larger than its limit"
             : writeFailed ? "The download could not be written"
                           : "The server did not resume the download";
    Report(DownloadEventKind::Failed, _error);
    return;
  }
  if (result.error) {
    if (response && _responseCode >= 400) {
      _error = "HTTP/1.1 " + std::to_string(_responseCode) + " " + response->statusDescription;
    } else {
      _error = base::ExceptionMessage(result.error);
      _responseCode = 0;
    }
    // The part stays for a resume only when it holds bytes to resume from.
    std::error_code sizeError;
    if (std::filesystem::file_size(PartPath(), sizeError) == 0 && !sizeError) Discard();
    Report(DownloadEventKind::Failed, _error);
    return;
  }
  std::error_code error;
  if (!begun) {
    // No body byte came: the reply is the empty file.
    std::filesystem::resize_file(PartPath(), 0, error);
    _shared->received.store(0);
    _shared->total.store(response ? response->contentLength : -1);
  }
  const int64_t total = _shared->total.load();
  const auto size = static_cast<int64_t>(std::filesystem::file_size(PartPath(), error));
  if (error || (total >= 0 && size != total)) {
    Discard();
    _lengthMismatch = true;
    Report(DownloadEventKind::Failed, "incomplete");
    return;
  }
  _shared->total.store(size);
  _succeeded = true;
  _endPending = true;
}

void FileDownload::Commit(const std::filesystem::path& destination) {
  const auto to = destination.empty() ? _options.target : destination;
  const int fd = ::open(PartPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw base::IOException("Cannot open " + PartPath().string());
  const int flushed = ::fsync(fd);
  ::close(fd);
  if (flushed != 0) throw base::IOException("Cannot flush " + PartPath().string());
  std::error_code error;
  CreateDownloadFolders(to.parent_path(), error);
  if (error) throw std::filesystem::filesystem_error("Cannot create the folder", to, error);
  std::filesystem::rename(PartPath(), to);
  std::filesystem::remove(NotePath(), error);
  if (_endPending) {
    _endPending = false;
    Report(DownloadEventKind::Done);
  }
}

void FileDownload::Discard() {
  std::error_code error;
  std::filesystem::remove(PartPath(), error);
  std::filesystem::remove(NotePath(), error);
  if (_endPending) {
    _endPending = false;
    Report(DownloadEventKind::Failed, "refused");
  }
}

}  // namespace platform::engine
