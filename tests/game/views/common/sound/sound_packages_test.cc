/*
 * Tests how sound packages are chosen, downloaded, handed to the audio engine and removed.
 * Initialize turns settings into a package list and picks a version for each, so it has to come
 * before Load. Load is a routine that registers the data folder, clears old versions, fetches what
 * is missing and loads each file, reporting to a progress handler on the way. The fixture joins a
 * loopback server, a temporary data folder, an audio engine that records its calls and a journal
 * of progress calls, so the tests can compare all four after a run.
 */
#include "game/views/common/sound/sound_packages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/file_download.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"

namespace game {
namespace {

using logging::LoggingLevel;
using platform::engine::AudioResult;
using ::testing::ElementsAre;

// What a progress handler was told, in order; the per-frame download progress only counted.
class SoundPackagesProgressJournal final : public IAssetBundleLoadingProgressHandler {
 public:
  // None of the expected call lists contains "start", so a load that called this would fail the
  // exact comparisons.
  void OnStart() override { calls.push_back("start"); }
  void OnProgressChanged(int32_t progress, int32_t maxValue) override {
    calls.push_back("progress " + std::to_string(progress) + "/" + std::to_string(maxValue));
  }
  void OnLoadingProgressChanged(float progress) override {
    ++loadingProgressCalls;
    lastLoadingProgress = progress;
  }
  void OnOk() override { calls.push_back("ok"); }
  void OnError(const bundles::LoadingFailedError& error) override {
    // A missing response code is written as -1, which keeps it apart from the 0 reported for an
    // address that was refused before any request.
    calls.push_back("error " + error.Path + " " + std::to_string(error.ResponseCode.value_or(-1)));
    errors.push_back(error);
  }

  std::vector<std::string> calls;
  std::vector<bundles::LoadingFailedError> errors;
  int loadingProgressCalls = 0;
  float lastLoadingProgress = -1.0f;
};

// Has no behaviour of its own. It exists because a routine needs a component to run on.
class SoundPackagesRunner final : public platform::engine::Component {};

SoundPackageInfo SoundPackageInfoOf(std::string name, std::vector<std::string> versions) {
  SoundPackageInfo info;
  info.Name = std::move(name);
  info.Versions = std::move(versions);
  return info;
}

// The pattern repeats every 256 bytes and differs inside that span, so a wrongly joined resume is
// visible: byte 2000 is 14000 mod 256 = 176, while a restart from the beginning would put 0 there.
const std::vector<uint8_t>& AmbientPackageBytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> data(6000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    return data;
  }();
  return bytes;
}

class SoundPackagesTest : public bundles::test::BundleFixture {
 protected:
  SoundPackagesTest() {
    runner = host->CreateObject("Sound")->AddComponent<SoundPackagesRunner>();
    // The path follows the address a package builds: base, package name, platform, then file name
    // with version.
    server.PutFile("/sounds/ambient/Linux/ambient_1.89.pck", AmbientPackageBytes());
  }

  SoundPackageSettings Settings(std::vector<SoundPackageInfo> packages) const {
    SoundPackageSettings settings;
    settings.SoundPackageDownloadUrl = server.BaseUrl() + "/sounds";
    settings.SoundPackages = std::move(packages);
    return settings;
  }

  platform::engine::LinuxAudioEngine& audio() { return host->Audio(); }

  // Starts the load and runs frames until it has finished, waiting for loopback I/O between.
  void LoadAndFinish(SoundPackages& packages) {
    bool finished = false;
    runner->StartRoutine(packages.Load(journal, [&] {
      finished = true;
      // Goes into the same journal as the handler's calls, so the tests can see that the callback
      // comes before OnOk. The loop below ends with the frame in which the flag is set, so OnOk
      // must arrive within that frame too.
      journal->calls.push_back("finished");
    }));
    // A steady clock is not moved by changes to the system time, so the limit holds. It turns a
    // load that hangs into a test failure.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!finished) {
      if (std::chrono::steady_clock::now() > limit) {
        ADD_FAILURE() << "the load did not end";
        return;
      }
      // Sleeps until the main thread has work or 20 ms have passed, so the loop neither spins nor
      // stalls when no action arrives.
      platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(20));
      RunFrame();
    }
  }

  void PutInDataFolder(const std::string& name, const std::string& text = "old") const {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load looks for the file. The default text differs from the served bytes.
    std::ofstream(dataFolder.Path() / name, std::ios::binary) << text;
  }

  // The middleware's calls as "op name".
  std::vector<std::string> AudioOps() {
    std::vector<std::string> ops;
    for (const auto& call : audio().Calls()) {
      // Init is left out, so the expected lists name just the path and package operations.
      if (call.op != "Init") ops.push_back(call.op + " " + call.name);
    }
    return ops;
  }

  test_support::LoopbackServer server{{}};
  test_support::LogCapture logs;
  std::shared_ptr<SoundPackagesRunner> runner;
  std::shared_ptr<SoundPackagesProgressJournal> journal =
      std::make_shared<SoundPackagesProgressJournal>();
};

TEST(SoundPackageTargetVersionTest, TakesTheNewestVersionNotAboveTheClient) {
  struct Case {
    std::vector<std::string> versions;
    std::string client;
    std::string target;
  };
  const Case cases[] = {
      {{"1.80", "1.89", "1.95"}, "1.90", "1.89"},
      {{"1.80", "1.89", "1.95"}, "1.89.1", "1.89"},
      {{"1.89", "1.80"}, "1.90", "1.89"},        // the server's order does not matter
      {{"1.89.2", "1.89"}, "1.89.2", "1.89.2"},  // a patch counts
      {{"1.89.0", "1.89"}, "1.90", "1.89"},      // equal numbers: the last in the list
      {{"1.89", "1.89.0"}, "1.90", "1.89.0"},
      {{"1.80", "x.y", "1.85"}, "1.90", "1.85"},  // a text that is no version is passed over
      {{"1.80", "1.80.1.2", "1.70"}, "1.90", "1.80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SoundPackages::SoundPackage::GetTargetVersion(c.versions, c.client), c.target)
        << c.client;
  }
}

// Covers a list with only newer versions, one with no readable version, an empty one and a version
// with a path in front. The last must not be read as 1.80, because the chosen text becomes part of
// a file name.
TEST(SoundPackageTargetVersionTest, NoFittingVersionFails) {
  for (const auto& versions :
       std::vector<std::vector<std::string>>{{"1.95", "2.00"}, {"abc"}, {}, {"../1.80"}}) {
    EXPECT_THROW(SoundPackages::SoundPackage::GetTargetVersion(versions, "1.90"),
                 base::InvalidOperationException);
  }
}

TEST_F(SoundPackagesTest, DerivedNamesAndAddress) {
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.80", "1.89"})}), nullptr);
  ASSERT_EQ(packages.Packages().size(), 1u);
  const auto& package = packages.Packages()[0];
  EXPECT_EQ(package.FileName(), "ambient_1.89.pck");
  EXPECT_EQ(package.FilePath(), dataFolder.Path() / "ambient_1.89.pck");
  EXPECT_EQ(package.Address("https://cdn.example/sounds"),
            "https://cdn.example/sounds/ambient/Linux/ambient_1.89.pck");
  // The id is given by the audio engine and stays unset until the package has been loaded.
  EXPECT_FALSE(package.PackageId);
}

TEST_F(SoundPackagesTest, InitializeKeepsThePreviousListWithoutOneAndSkipsHostileNames) {
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89"})}), nullptr);
  // Neither missing settings nor settings without a list may clear what an earlier call set up.
  packages.Initialize(std::nullopt, nullptr);
  SoundPackageSettings withoutList;
  packages.Initialize(withoutList, nullptr);
  ASSERT_EQ(packages.Packages().size(), 1u);

  std::vector<SoundPackageInfo> hostile;
  // The length is passed for the name with a zero byte, since the literal alone would end at that
  // byte and become a plain "a".
  for (const std::string& name : std::vector<std::string>{
           "../x", "a/b", "..", "/abs", std::string("a\0b", 3), std::string(200, 'a'), "", "_x"}) {
    // Each entry has a version that fits, so the name is the only reason to skip it.
    hostile.push_back(SoundPackageInfoOf(name, {"1.89"}));
  }
  hostile.push_back(SoundPackageInfoOf("music_2-b", {"1.89"}));
  packages.Initialize(Settings(hostile), nullptr);
  // Here a list was given, so it replaces the old one: "ambient" is gone and the one acceptable
  // name remains.
  ASSERT_EQ(packages.Packages().size(), 1u);
  EXPECT_EQ(packages.Packages()[0].Name, "music_2-b");
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "Sound package skipped"));

  // A bad name is skipped with a warning, but a package without a fitting version makes the whole
  // call throw.
  EXPECT_THROW(packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.95"})}), nullptr),
               base::InvalidOperationException);
}

TEST_F(SoundPackagesTest, DownloadsLoadsAndReportsInOrder) {
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.80", "1.89", "1.95"})}), nullptr);
  LoadAndFinish(packages);

  // Progress is reported before a download with the number of packages already done, so one
  // package gives 0/1 and no 1/1 follows.
  EXPECT_THAT(journal->calls, ElementsAre("progress 0/1", "finished", "ok"));
  EXPECT_GT(journal->loadingProgressCalls, 0);
  // The engine receives a bare file name, so the folder has to be registered before the package is
  // loaded.
  EXPECT_THAT(AudioOps(), ElementsAre("AddBasePath " + dataFolder.Path().string(),
                                      "LoadFilePackage ambient_1.89.pck"));
  ASSERT_TRUE(packages.Packages()[0].PackageId);
  EXPECT_EQ(audio().LoadedPackages().at(*packages.Packages()[0].PackageId), "ambient_1.89.pck");
  EXPECT_THAT(FilesInDataFolder(), ElementsAre("ambient_1.89.pck"));
  std::ifstream in(dataFolder.Path() / "ambient_1.89.pck", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), AmbientPackageBytes());

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/sounds/ambient/Linux/ambient_1.89.pck");
  // Asks for the file unencoded and rules out other encodings, so the received bytes are the
  // file's own and offsets for a resume count in them.
  EXPECT_EQ(requests[0].Header("Accept-Encoding"), "identity;q=1.0, *;q=0.0");
  EXPECT_TRUE(
      logs.Contains(LoggingLevel::Info, "Start downloading sound package: " + server.BaseUrl() +
                                            "/sounds/ambient/Linux/ambient_1.89.pck"));

  // Unloading clears both the engine's entry and the stored id, but keeps the package in the list.
  packages.Unload();
  EXPECT_FALSE(packages.Packages()[0].PackageId);
  EXPECT_TRUE(audio().LoadedPackages().empty());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info,
                            "Unloading sound package from sound engine: ambient_1.89.pck."));
}

TEST_F(SoundPackagesTest, OldVersionsGoBeforeTheNewOneAndOnlyThePackagesOwnFiles) {
  server.PutFile("/sounds/ambient/Linux/ambient_1.90.pck", AmbientPackageBytes());
  // The first three belong to older versions of "ambient", two of them remains of a broken
  // download. The others must stay: "ambient_night" is another package although its name begins
  // alike, and the text file is no package.
  for (const char* name :
       {"ambient_1.89.pck", "ambient_1.80.pck.part", "ambient_1.80.pck.part.note",
        "ambient_night_1.89.pck", "ambient_notes.txt", "other_1.89.pck"}) {
    PutInDataFolder(name);
  }
  // Must come before Initialize, which picks the target version by the client's version. With 1.90
  // the file of 1.89 becomes an old one.
  platform::engine::Application::SetVersion("1.90");
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89", "1.90"})}), nullptr);
  LoadAndFinish(packages);

  EXPECT_THAT(FilesInDataFolder(), ElementsAre("ambient_1.90.pck", "ambient_night_1.89.pck",
                                               "ambient_notes.txt", "other_1.89.pck"));
  EXPECT_TRUE(logs.Contains(
      LoggingLevel::Info,
      "Deleting old version package: " + (dataFolder.Path() / "ambient_1.89.pck").string()));
  EXPECT_EQ(server.FileRequestCount("/sounds/ambient/Linux/ambient_1.90.pck"), 1u);
}

TEST_F(SoundPackagesTest, APackageOnDiskIsNotDownloadedNorReported) {
  PutInDataFolder("ambient_1.89.pck");
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89"})}), nullptr);
  LoadAndFinish(packages);

  EXPECT_THAT(journal->calls, ElementsAre("finished", "ok"));
  // A file with the target name is enough to skip the download. Its content here is just "old", so
  // neither size nor bytes are compared with the server's.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(packages.Packages()[0].PackageId);
}

TEST_F(SoundPackagesTest, AFailedDownloadReportsOnceAndTheNextPackagesGoOn) {
  server.ScriptFile("/sounds/ambient/Linux/ambient_1.89.pck", {.status = 404});
  server.PutFile("/sounds/music/Linux/music_1.89.pck", AmbientPackageBytes());
  SoundPackages packages(audio());
  packages.Initialize(
      Settings({SoundPackageInfoOf("ambient", {"1.89"}), SoundPackageInfoOf("music", {"1.89"})}),
      nullptr);
  LoadAndFinish(packages);

  // The failed package counts as done, so the second one starts at 1/2. The closing "ok" says that
  // the run has ended, not that each package was loaded.
  EXPECT_THAT(journal->calls,
              ElementsAre("progress 0/2", "error ambient 404", "progress 1/2", "finished", "ok"));
  EXPECT_EQ(journal->errors[0].Message, "HTTP/1.1 404 Not Found");
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "Sound package download failed: Code: 404, Url: " + server.BaseUrl() +
                                "/sounds/ambient/Linux/ambient_1.89.pck"));
  // Loading is still tried after the failed download, and the engine reports the missing file,
  // which gives a second log entry but no second call to the handler.
  EXPECT_TRUE(
      logs.Contains(LoggingLevel::Error,
                    "LoadFilePackage failed for ambient_1.89.pck with result: FileNotFound"));
  EXPECT_FALSE(packages.Packages()[0].PackageId);
  EXPECT_TRUE(packages.Packages()[1].PackageId);
  EXPECT_THAT(FilesInDataFolder(), ElementsAre("music_1.89.pck"));
}

TEST_F(SoundPackagesTest, ACutTransferResumesAtTheNextLoad) {
  // The script is used up by the first request, so the second load gets the remaining 4000 of the
  // 6000 bytes.
  server.ScriptFile("/sounds/ambient/Linux/ambient_1.89.pck", {.cutAfter = 2000});
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89"})}), nullptr);
  LoadAndFinish(packages);
  ASSERT_EQ(journal->errors.size(), 1u);
  EXPECT_FALSE(packages.Packages()[0].PackageId);
  // The partial file and its note stay under their own names, so the next load does not take a cut
  // file for a complete package.
  EXPECT_THAT(FilesInDataFolder(),
              ElementsAre("ambient_1.89.pck.part", "ambient_1.89.pck.part.note"));

  journal->calls.clear();
  LoadAndFinish(packages);
  EXPECT_THAT(journal->calls, ElementsAre("progress 0/1", "finished", "ok"));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The range starts at the number of bytes already on disk. The comparison below then proves that
  // both parts were joined at the right place.
  EXPECT_EQ(requests[1].Header("Range"), "bytes=2000-");
  EXPECT_THAT(FilesInDataFolder(), ElementsAre("ambient_1.89.pck"));
  std::ifstream in(dataFolder.Path() / "ambient_1.89.pck", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), AmbientPackageBytes());
  EXPECT_TRUE(packages.Packages()[0].PackageId);
}

TEST_F(SoundPackagesTest, APackageDownloadRaisesItsProgressEventsThroughAResume) {
  using Kind = platform::engine::DownloadEventKind;
  std::vector<platform::engine::DownloadEvent> events;
  // The event source is static and outlives the test. The scoped subscription ends with it, before
  // the list captured by reference is destroyed.
  auto subscription = platform::engine::FileDownload::Events.SubscribeScoped(
      [&](const platform::engine::DownloadEvent& event) { events.push_back(event); });
  // The kinds in order, repeated Bytes once.
  const auto kinds = [&] {
    std::vector<Kind> list;
    for (const auto& event : events) {
      EXPECT_EQ(event.subject, platform::engine::DownloadSubject::Package);
      EXPECT_EQ(event.name, "ambient");
      EXPECT_EQ(event.versionKey, "1.89");
      // The number of Bytes events depends on how the transfer is split, so runs of one kind are
      // merged and only the order is compared.
      if (list.empty() || list.back() != event.kind) list.push_back(event.kind);
    }
    return list;
  };
  server.ScriptFile("/sounds/ambient/Linux/ambient_1.89.pck", {.cutAfter = 2000});
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89"})}), nullptr);
  LoadAndFinish(packages);
  EXPECT_THAT(kinds(), ElementsAre(Kind::Started, Kind::Bytes, Kind::Failed));
  EXPECT_FALSE(events.back().error.empty());

  // The helper walks the whole list, so events of the first load would otherwise appear in the
  // second result.
  events.clear();
  LoadAndFinish(packages);
  EXPECT_THAT(kinds(), ElementsAre(Kind::Started, Kind::Resumed, Kind::Bytes, Kind::Done));
  EXPECT_EQ(events.front().offset, 2000);
  // The final count covers the whole file, 6000 bytes, and not just the 4000 fetched after the
  // resume.
  EXPECT_EQ(events.back().received, static_cast<int64_t>(AmbientPackageBytes().size()));
  EXPECT_EQ(events.back().total, static_cast<int64_t>(AmbientPackageBytes().size()));
}

TEST_F(SoundPackagesTest, ARefusedAddressEndsThroughOnErrorWithoutARequest) {
  SoundPackages packages(audio());
  SoundPackageSettings settings = Settings({SoundPackageInfoOf("ambient", {"1.89"})});
  // The three bases fail for different reasons: the host, the scheme and a space in the path. Each
  // must end in code 0 before anything is sent, so the server sees no request and no partial file
  // is left.
  for (const std::string& base : std::vector<std::string>{
           "http://example.com/sounds", "ftp://127.0.0.1/sounds", server.BaseUrl() + "/so unds"}) {
    journal->calls.clear();
    settings.SoundPackageDownloadUrl = base;
    packages.Initialize(settings, nullptr);
    LoadAndFinish(packages);
    EXPECT_THAT(journal->calls, ElementsAre("progress 0/1", "error ambient 0", "finished", "ok"))
        << base;
  }
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(FilesInDataFolder().empty());
}

TEST_F(SoundPackagesTest, AFileTheMiddlewareRefusesIsDeletedForTheNextStart) {
  PutInDataFolder("ambient_1.89.pck");
  // The failure is tied to this operation and this file name. The file itself is present, so no
  // download comes before it.
  audio().ScriptFailure("LoadFilePackage", AudioResult::Fail, "ambient_1.89.pck");
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89"})}), nullptr);
  LoadAndFinish(packages);

  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "LoadFilePackage failed for ambient_1.89.pck with result: Fail"));
  // Were the file kept, its name would stop the download at each later start and the package would
  // never recover. The handler is not told, as only the log carries the error.
  EXPECT_TRUE(FilesInDataFolder().empty());
  EXPECT_FALSE(packages.Packages()[0].PackageId);
  EXPECT_THAT(journal->calls, ElementsAre("finished", "ok"));
}

TEST_F(SoundPackagesTest, NothingToLoadOrBasePathRefusedStillFinishes) {
  {
    SoundPackages packages(audio());
    // An empty list ends before the engine is touched, so not even the base path is registered,
    // yet both closing calls still come.
    packages.Initialize(Settings({}), nullptr);
    LoadAndFinish(packages);
    EXPECT_THAT(journal->calls, ElementsAre("finished", "ok"));
    EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "Sound package settings not valid."));
    EXPECT_TRUE(AudioOps().empty());
  }
  journal->calls.clear();
  audio().ScriptFailure("AddBasePath", AudioResult::Fail);
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89"})}), nullptr);
  LoadAndFinish(packages);
  EXPECT_THAT(journal->calls, ElementsAre("finished", "ok"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Sound engine add base path failed."));
  // The package is not on disk, so a load that went on after the refused path would have sent a
  // request.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SoundPackagesTest, WithoutAHandlerTheLoadStillRuns) {
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89"})}), nullptr);
  // LoadAndFinish writes to the journal, so this test passes null to Load and runs its own loop
  // with the same waiting pattern.
  journal = nullptr;
  bool finished = false;
  runner->StartRoutine(packages.Load(nullptr, [&] { finished = true; }));
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!finished && std::chrono::steady_clock::now() < limit) {
    platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(20));
    RunFrame();
  }
  EXPECT_TRUE(finished);
  EXPECT_TRUE(packages.Packages()[0].PackageId);
}

TEST_F(SoundPackagesTest, DeleteAllRemovesEveryVersionOfEveryPackage) {
  for (const char* name : {"ambient_1.89.pck", "ambient_1.80.pck", "ambient_1.89.pck.part",
                           "ambient_night_1.89.pck"}) {
    PutInDataFolder(name);
  }
  SoundPackages packages(audio());
  packages.Initialize(Settings({SoundPackageInfoOf("ambient", {"1.89"})}), nullptr);
  packages.DeleteAll();
  // The current version goes as well as the old and the partial one. The remaining file belongs to
  // a package that is not in the settings.
  EXPECT_THAT(FilesInDataFolder(), ElementsAre("ambient_night_1.89.pck"));
}

}  // namespace
}  // namespace game
