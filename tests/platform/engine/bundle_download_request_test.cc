/*
 * Runs BundleDownloadRequest against a loopback server and judges it by its outcome, the files
 * left in the data folder and the requests the server saw. The fixture serves one bundle file, and
 * each test scripts how the server misbehaves before it sends a request. Completion arrives
 * through the main-thread queue, so a test must drain that queue after Send unless the cache
 * answers at once. Bytes gather in a part file with a note beside it, and a later request for the
 * same bundle can resume from the two. The last two tests go below the request, to FileDownload
 * and to the protocol helpers.
 */
#include "platform/engine/bundle_download_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/file_download.h"
#include "platform/engine/main_thread_queue.h"
#include "support/bundle_fixture.h"
#include "support/certificate_der.h"
#include "support/loopback_server.h"

namespace platform::engine {
namespace {

using test_support::Behaviour;
using test_support::Drop;
using test_support::LoopbackServer;

constexpr const char* kIconsPath = "/cdn/ui_icons/1.89.0/7/Linux-ETC2/ui_icons_1.89.0.bundle";

// Used both to write the served file and as the header a request expects; the two must agree, or
// the downloaded file is refused.
BundleFileHeader DownloadedHeader() {
  BundleFileHeader header;
  header.Name = "ui_icons";
  header.VersionKey = "1.89.0";
  header.BundleVersion = 7;
  return header;
}

// Tests cut this file at 1000 and 5000 bytes and resume from there, so it has to stay longer than
// 5000 bytes.
std::vector<uint8_t> DownloadedFile() {
  std::vector<BundleFileAsset> assets;
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> rgba(64 * 64 * 4, static_cast<uint8_t>(i));
    assets.push_back({"assets/bundles/ui_icons/icon" + std::to_string(i) + ".png",
                      BundleAssetType::Sprite, AssetBundleFile::ImagePayload(64, 64, rgba)});
  }
  return AssetBundleFile::Write(DownloadedHeader(), assets);
}

// A file that cannot be opened gives an empty vector, so a missing cache file shows up as a failed
// comparison.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

class BundleDownloadRequestTest : public bundles::test::BundleFixture {
 protected:
  // The body runs after all members are initialised, so the file's bytes and the server exist by
  // now.
  BundleDownloadRequestTest() { server.PutFile(kIconsPath, file); }

  std::unique_ptr<BundleDownloadRequest> Request(const std::string& path = kIconsPath) {
    auto request = std::make_unique<BundleDownloadRequest>(server.BaseUrl() + path, "ui_icons",
                                                           hash, DownloadedHeader());
    // Asks for the body unencoded and rules out other codings, so the bytes received, their count
    // and the resume offsets are those of the file itself.
    request->SetRequestHeader("Accept-Encoding", "identity;q=1.0, *;q=0.0");
    request->SetTimeout(10);
    return request;
  }

  // Drains the main-thread queue until the request is done; waits for loopback I/O only.
  static bool RunUntilDone(BundleDownloadRequest& request) {
    // The limit turns a request that never finishes into a false result, which the callers assert
    // on, instead of a hanging test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!request.IsDone()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      // Waits in short slices so that the limit is checked even while nothing is queued.
      MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(100));
      MainThreadQueue::Shared().Drain();
    }
    return true;
  }

  std::filesystem::path CachePath() const { return *BundleCache::PathOf("ui_icons", hash); }
  std::filesystem::path PartPath() const { return CachePath().string() + ".part"; }
  // Records the address, the total size and the server's validator of the part file; without it
  // the kept bytes cannot be resumed.
  std::filesystem::path NotePath() const { return CachePath().string() + ".part.note"; }

  const std::vector<uint8_t> file = DownloadedFile();
  // The words appear in the cached file's name as eight hex digits each: 156021 is 0x26175, so the
  // name ends in 0002617500000007.
  const Hash128 hash{0, 0, 156021, 7};
  LoopbackServer server{{}};
};

TEST_F(BundleDownloadRequestTest, ADownloadIsVerifiedCachedAndThenServedFromTheCache) {
  auto request = Request();
  request->Send();
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->ResponseCode(), 200);
  ASSERT_TRUE(request->assetBundle());
  EXPECT_EQ(request->DownloadedBytes(), static_cast<int64_t>(file.size()));
  EXPECT_EQ(request->GetResponseHeader("Content-Length"), std::to_string(file.size()));
  EXPECT_EQ(request->Progress(), 1.0f);
  EXPECT_EQ(FileBytes(CachePath()), file);
  EXPECT_FALSE(std::filesystem::exists(PartPath()));
  EXPECT_FALSE(std::filesystem::exists(NotePath()));
  const auto sent = server.Requests().back();
  EXPECT_EQ(sent.Header("Accept-Encoding"), "identity;q=1.0, *;q=0.0");

  // A bundle that is still loaded is not loaded a second time, so it has to go before the cached
  // file can answer.
  request->assetBundle()->Unload(true);
  auto cached = Request();
  cached->Send();
  // A cached file is served within Send: no draining is needed, the response code stays 0 and the
  // server's request count stays at 1.
  EXPECT_TRUE(cached->IsDone());
  EXPECT_EQ(cached->ResponseCode(), 0);
  EXPECT_TRUE(cached->assetBundle());
  EXPECT_EQ(server.FileRequestCount(kIconsPath), 1u);
  EXPECT_EQ(
      FilesInDataFolder(),
      std::vector<std::string>{"BundleCache/ui_icons/00000000000000000002617500000007.bundle"});
}

TEST_F(BundleDownloadRequestTest, ACutBodyResumesWithRangeAndIfRangeAndEndsByteIdentical) {
  // Integer arithmetic: a file of 1003 bytes would be cut after 401. The same expression gives the
  // expected part size below.
  server.ScriptFile(kIconsPath, {.cutAfter = file.size() * 4 / 10});
  auto first = Request();
  first->Send();
  ASSERT_TRUE(RunUntilDone(*first));
  // A body that breaks off counts as a failed transfer with response code 0, although the server
  // had begun to answer. The part file and its note stay for the next request.
  EXPECT_NE(first->Error(), "");
  EXPECT_EQ(first->ResponseCode(), 0);
  EXPECT_FALSE(first->assetBundle());
  ASSERT_TRUE(std::filesystem::exists(PartPath()));
  const auto note = DownloadNote::Parse(std::string([&] {
    auto b = FileBytes(NotePath());
    return std::string(b.begin(), b.end());
  }()));
  ASSERT_TRUE(note);
  EXPECT_EQ(note->url, server.BaseUrl() + kIconsPath);
  EXPECT_EQ(note->total, static_cast<int64_t>(file.size()));
  EXPECT_FALSE(note->validator.empty());
  const auto kept = static_cast<int64_t>(std::filesystem::file_size(PartPath()));
  EXPECT_EQ(kept, static_cast<int64_t>(file.size() * 4 / 10));

  auto second = Request();
  second->Send();
  // Read before the queue is drained: the kept bytes count from the start, so progress does not
  // fall back to zero.
  EXPECT_EQ(second->DownloadedBytes(), kept);
  ASSERT_TRUE(RunUntilDone(*second));
  EXPECT_EQ(second->Error(), "");
  EXPECT_EQ(second->ResponseCode(), 206);
  EXPECT_EQ(second->ResumedFrom(), kept);
  // A 206 carries just the missing bytes, yet the request reports the size of the whole file as
  // Content-Length.
  EXPECT_EQ(second->GetResponseHeader("Content-Length"), std::to_string(file.size()));
  ASSERT_TRUE(second->assetBundle());
  EXPECT_EQ(FileBytes(CachePath()), file);
  const auto asked = server.Requests().back();
  // Byte positions start at 0, so with 400 bytes kept, positions 0 to 399 are there and the range
  // begins at 400.
  EXPECT_EQ(asked.Header("Range"), "bytes=" + std::to_string(kept) + "-");
  // If-Range makes the server send the rest only while the file still matches the noted validator,
  // and the whole file otherwise; this keeps two builds from being joined.
  EXPECT_EQ(asked.Header("If-Range"), note->validator);
}

TEST_F(BundleDownloadRequestTest, AServerThatDoesNotResumeRestartsTheFileInTheSameDownload) {
  struct Case {
    const char* what;
    Behaviour resumed;
    // Requests the second download makes for the file. A 200 already brings the whole file, so one
    // is enough; a 206 from the wrong start cannot be joined to the part, so a second one fetches
    // the file from the beginning.
    std::size_t requests;
  };
  const std::vector<Case> cases = {
      {"a 200 to the range", {.ignoreRange = true}, 1},
      {"another start", {.rangeStartOverride = 1}, 2},
      // If-Range no longer matches: the server sends the whole file.
      {"a changed validator", {.etag = std::string("\"other\"")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto cut = Request();
    server.ScriptFile(kIconsPath, {.cutAfter = 1000});
    cut->Send();
    ASSERT_TRUE(RunUntilDone(*cut));
    ASSERT_TRUE(std::filesystem::exists(PartPath()));
    // The server's count runs on across the cases, so each case compares against its own starting
    // value.
    const auto before = server.FileRequestCount(kIconsPath);

    server.ScriptFile(kIconsPath, c.resumed);
    auto again = Request();
    again->Send();
    ASSERT_TRUE(RunUntilDone(*again));
    EXPECT_EQ(again->Error(), "");
    ASSERT_TRUE(again->assetBundle());
    EXPECT_EQ(FileBytes(CachePath()), file);
    EXPECT_EQ(server.FileRequestCount(kIconsPath) - before, c.requests);
    // Without the unload and the cleared cache, the next case would be answered from the cache and
    // its cut would not take place.
    again->assetBundle()->Unload(true);
    BundleCache::ClearAllCachedVersions("ui_icons");
  }
}

TEST_F(BundleDownloadRequestTest, ARefusedBodyLeavesNothingAndTheNextDownloadSucceeds) {
  struct Case {
    const char* what;
    std::vector<uint8_t> served;
    Behaviour behaviour;
    std::string digest;  // expected of the body; both requests expect it
  };
  // Each variant breaks one property: a changed byte, a shorter or longer length, or another
  // version in the header. The forged build has the right header but no assets, so the expected
  // digest is what tells it apart.
  auto truncated = file;
  truncated.resize(file.size() - 100);
  auto longer = file;
  longer.push_back(0);
  auto otherHeader = DownloadedHeader();
  otherHeader.BundleVersion = 8;
  const std::vector<Case> cases = {
      {"one flipped byte", file, {.flipAt = file.size() / 2}, ""},
      {"a truncated file", truncated, {}, ""},
      {"a longer file", longer, {}, ""},
      {"another version", AssetBundleFile::Write(otherHeader, {}), {}, ""},
      // Well-formed, its own trailer made for it, but not the build the manifest names.
      {"a forged build",
       AssetBundleFile::Write(DownloadedHeader(), {}),
       {},
       AssetBundleFile::Read(file, nullptr)->DigestHex()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.PutFile(kIconsPath, c.served);
    server.ScriptFile(kIconsPath, c.behaviour);
    auto refused = Request();
    refused->SetExpectedDigest(c.digest);
    refused->Send();
    ASSERT_TRUE(RunUntilDone(*refused));
    // A refused body is no transfer error: the error is empty and the code is 200, so callers must
    // look at the missing bundle to notice it.
    EXPECT_EQ(refused->Error(), "");
    EXPECT_EQ(refused->ResponseCode(), 200);
    EXPECT_FALSE(refused->assetBundle());
    // Unlike after a cut transfer, the part and its note go too; resuming from refused bytes would
    // fail again.
    EXPECT_TRUE(FilesInDataFolder().empty());

    // Nothing here clears the scripted flip, so the test relies on the refused request having used
    // it up.
    server.PutFile(kIconsPath, file);
    auto fresh = Request();
    fresh->SetExpectedDigest(c.digest);
    fresh->Send();
    ASSERT_TRUE(RunUntilDone(*fresh));
    ASSERT_TRUE(fresh->assetBundle());
    fresh->assetBundle()->Unload(true);
    BundleCache::ClearAllCachedVersions("ui_icons");
  }
}

// Each hop is held to the download address rule: another loopback address than the allowed ones
// is never asked.
TEST_F(BundleDownloadRequestTest, ARedirectIsFollowedOnlyToAnAddressTheRuleAllows) {
  // The substring drops the scheme and host and keeps the port, so the two addresses differ in the
  // host alone.
  const std::string named = server.BaseUrl();
  const std::string other =
      "http://127.0.0.2" + named.substr(std::string("http://127.0.0.1").size());
  server.PutFile("/cdn/far.bundle", {});
  server.ScriptFile("/cdn/far.bundle", {.redirectTo = other + std::string(kIconsPath)});
  auto far = Request("/cdn/far.bundle");
  far->Send();
  ASSERT_TRUE(RunUntilDone(*far));
  EXPECT_NE(far->Error().find("redirect"), std::string::npos) << far->Error();
  EXPECT_FALSE(far->assetBundle());

  // The target is a bare path, so it resolves to the same server and stays within the rule.
  server.ScriptFile("/cdn/moved.bundle", {.redirectTo = std::string(kIconsPath)});
  server.PutFile("/cdn/moved.bundle", {});
  auto moved = Request("/cdn/moved.bundle");
  moved->Send();
  ASSERT_TRUE(RunUntilDone(*moved));
  EXPECT_EQ(moved->Error(), "");
  EXPECT_TRUE(moved->assetBundle());
  // The one request comes from the allowed redirect; the refused one added none.
  EXPECT_EQ(server.FileRequestCount(kIconsPath), 1u);
}

TEST_F(BundleDownloadRequestTest, AnHttpsCdnLoadsWithItsCertificateAndNeverRedirectsToHttp) {
  class PinnedTestCertificate : public platform::http::CertificateHandler {
   public:
    explicit PinnedTestCertificate(std::vector<std::uint8_t> der) : _der(std::move(der)) {}
    // The four-iterator form of std::equal compares lengths as well, so a certificate that merely
    // begins with the pinned bytes does not match.
    bool ValidateCertificate(std::span<const std::uint8_t> der) override {
      return std::equal(der.begin(), der.end(), _der.begin(), _der.end());
    }

   private:
    std::vector<std::uint8_t> _der;
  };
  LoopbackServer tls({.tls = true});
  tls.PutFile(kIconsPath, file);
  tls.PutFile("/cdn/down.bundle", {});
  tls.ScriptFile("/cdn/down.bundle", {.redirectTo = server.BaseUrl() + kIconsPath});
  const auto pinned =
      std::make_shared<PinnedTestCertificate>(test_support::CertificateDer(tls.CertificatePem()));

  // Built by hand because Request() puts the plain server's address before the path.
  auto down = std::make_unique<BundleDownloadRequest>(tls.BaseUrl() + "/cdn/down.bundle",
                                                      "ui_icons", hash, DownloadedHeader());
  down->SetCertificateHandler(pinned);
  down->Send();
  ASSERT_TRUE(RunUntilDone(*down));
  EXPECT_NE(down->Error(), "");
  EXPECT_FALSE(down->assetBundle());
  // The plain server counts no request, so the redirect was refused before it was followed, not
  // after an answer came.
  EXPECT_EQ(server.FileRequestCount(kIconsPath), 0u);

  auto secure = std::make_unique<BundleDownloadRequest>(tls.BaseUrl() + kIconsPath, "ui_icons",
                                                        hash, DownloadedHeader());
  secure->SetCertificateHandler(pinned);
  secure->Send();
  ASSERT_TRUE(RunUntilDone(*secure));
  EXPECT_EQ(secure->Error(), "");
  EXPECT_TRUE(secure->assetBundle());
}

TEST_F(BundleDownloadRequestTest, ErrorStatusesAndTimeouts) {
  // An empty folder behind the prefix makes the server answer 404 for a path that has no file.
  test_support::TempFolder empty;
  server.ServeFiles("/cdn", empty.Path());
  auto missing = Request("/cdn/missing.bundle");
  missing->Send();
  ASSERT_TRUE(RunUntilDone(*missing));
  EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing->ResponseCode(), 404);
  EXPECT_FALSE(missing->assetBundle());
  EXPECT_FALSE(std::filesystem::exists(PartPath()));  // nothing came to resume from

  server.ScriptFile(kIconsPath, {.stall = true});
  auto slow = Request();
  slow->SetTimeout(1);
  slow->Send();
  ASSERT_TRUE(RunUntilDone(*slow));
  // Released after the request has ended, so that the stalled answer cannot arrive before the
  // timeout.
  server.Release();
  EXPECT_EQ(slow->Error(), "The operation has timed out.");
  EXPECT_EQ(slow->ResponseCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
  EXPECT_FALSE(std::filesystem::exists(PartPath()));
  EXPECT_FALSE(std::filesystem::exists(NotePath()));
}

TEST_F(BundleDownloadRequestTest, WithoutContentLengthTheTotalStaysUnknownWhileBytesGrow) {
  server.ScriptFile(kIconsPath, {.noContentLength = true});
  auto request = Request();
  request->Send();
  EXPECT_EQ(request->GetResponseHeader("Content-Length"), std::nullopt);
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_TRUE(request->assetBundle());
  EXPECT_EQ(request->DownloadedBytes(), static_cast<int64_t>(file.size()));
}

TEST_F(BundleDownloadRequestTest, EventsReportStartResumeBytesAndTheEnd) {
  std::vector<DownloadEvent> events;
  // Declared after the list its handler writes to, so it is destroyed first and no event reaches a
  // dead list.
  auto subscription = BundleDownloadRequest::Events.SubscribeScoped(
      [&](const DownloadEvent& event) { events.push_back(event); });
  // Folds runs of equal kinds into one, since the number of Bytes events depends on how the body
  // arrives: Started, Bytes, Bytes, Failed becomes Started, Bytes, Failed. It also empties the
  // list, so single events must be checked before the call.
  const auto kinds = [&] {
    std::vector<DownloadEventKind> list;
    for (const auto& event : events) {
      if (list.empty() || list.back() != event.kind) list.push_back(event.kind);
    }
    events.clear();
    return list;
  };
  using Kind = DownloadEventKind;

  server.ScriptFile(kIconsPath, {.cutAfter = 5000});
  auto cut = Request();
  cut->Send();
  ASSERT_TRUE(RunUntilDone(*cut));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().error, cut->Error());
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Started, Kind::Bytes, Kind::Failed}));

  auto resumed = Request();
  resumed->Send();
  // Started and Resumed are both raised within Send, before any draining. Started already has the
  // offset and the total, though no answer has been handled yet.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].offset, 5000);
  EXPECT_EQ(events[0].total, static_cast<int64_t>(file.size()));
  EXPECT_EQ(events[0].name, "ui_icons");
  EXPECT_EQ(events[0].versionKey, "1.89.0");
  EXPECT_EQ(events[0].bundleVersion, 7u);
  ASSERT_TRUE(RunUntilDone(*resumed));
  // The received count includes the kept 5000 bytes, so it ends at the full size even though less
  // was sent this time.
  EXPECT_EQ(events.back().received, static_cast<int64_t>(file.size()));
  int64_t last = 0;
  for (const auto& event : events) {
    EXPECT_GE(event.received, last);  // never backwards
    last = event.received;
  }
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Started, Kind::Resumed, Kind::Bytes, Kind::Done}));

  resumed->assetBundle()->Unload(true);
  auto cached = Request();
  cached->Send();
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Cached});
}

TEST_F(BundleDownloadRequestTest, AFileDownloadAboveItsCapIsCutAndLeavesNothing) {
  for (const bool declared : {true, false}) {
    SCOPED_TRACE(declared ? "with Content-Length" : "without Content-Length");
    // With a declared length the excess can be seen from the headers; without one it shows only as
    // the bytes are counted. Both ways must end in the same error.
    if (!declared) server.ScriptFile(kIconsPath, {.noContentLength = true});
    FileDownload::Options options;
    options.url = server.BaseUrl() + kIconsPath;
    options.target = dataFolder / "capped.bin";
    options.maxBytes = 1000;
    FileDownload download(options);
    download.Start();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // RunUntilDone takes a bundle request, so this lower-level download needs its own draining
    // loop.
    while (!download.IsDone() && std::chrono::steady_clock::now() < limit) {
      MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(100));
      MainThreadQueue::Shared().Drain();
    }
    ASSERT_TRUE(download.IsDone());
    EXPECT_FALSE(download.Succeeded());
    EXPECT_EQ(download.Error(), "The download is larger than its limit");
    EXPECT_TRUE(FilesInDataFolder().empty());
  }
}

TEST(FileDownloadProtocolTest, RangesNotesAndResumeOffsets) {
  EXPECT_EQ(ContentRange::Parse("bytes 100-199/200")->start, 100);
  EXPECT_EQ(ContentRange::Parse("bytes 100-199/200")->total, 200);
  // In turn: no range given, an end before the start, a last position of 199 where a total of 199
  // allows at most 198, another unit, and no total.
  for (const char* bad :
       {"bytes */200", "bytes 5-4/200", "bytes 0-199/199", "items 0-1/2", "bytes 1-2"}) {
    EXPECT_FALSE(ContentRange::Parse(bad)) << bad;
  }
  const DownloadNote note{"http://127.0.0.1:1/a.bundle", "\"abc\"", 500};
  EXPECT_EQ(DownloadNote::Parse(note.ToText())->validator, "\"abc\"");
  EXPECT_FALSE(DownloadNote::Parse("only one line\n"));
  // Resuming needs a note for the same address and a part shorter than the total: 120 of 500
  // continues at 120. Another address, a part already at 500 or a missing note gives 0, a start
  // from the beginning.
  EXPECT_EQ(ResumeOffset(note, note.url, 120), 120);
  EXPECT_EQ(ResumeOffset(note, "http://127.0.0.1:1/b.bundle", 120), 0);
  EXPECT_EQ(ResumeOffset(note, note.url, 500), 0);
  EXPECT_EQ(ResumeOffset(std::nullopt, note.url, 120), 0);
}

}  // namespace
}  // namespace platform::engine
