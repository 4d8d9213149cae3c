// Runs of the client in this process, on simulated time.

#include "apps/headless_client/client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/headless_client/data_folder.h"
#include "apps/headless_client/signals.h"
#include "core/models/guards/guard_config.h"
#include "game/models/login/auth_data.h"
#include "platform/engine/application.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace apps {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Not yet made: the client makes it. Under a fresh folder, so runs of the suite side by side
    // keep apart.
    dataDir = tempRoot / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    SignalFlags::quit = false;
    platform::engine::Application::ResetForTesting();
    core::GuardConfig::DisableValidation = false;
    std::filesystem::remove_all(dataDir);
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", dataDir.string(), "--fixed-step"});
    return RunClient(ParseOptions(args, "1.89"), output);
  }

  bool Logged(std::string_view text) const {
    for (const auto& entry : logs.Logs()) {
      if (entry.Message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  test_support::TempFolder tempRoot;
  std::filesystem::path dataDir;
  std::ostringstream out;
  ConsoleOutput output{out};
  test_support::LogCapture logs;
};

// The status lines without those of the loading road (its bar, dialogs, windows, downloads and
// scenes) and the banners of what the sign-in's catch-up completes, whose number depends on how
// far each start got.
std::vector<std::string> ClientTestRunLines(const ConsoleOutput& output) {
  std::vector<std::string> lines;
  for (const std::string& line : output.Lines()) {
    bool road = false;
    for (std::string_view prefix :
         {"loading ", "dialog ", "window ", "download ", "bundle ", "loaded after ", "first scene ",
          "timing ", "scene ", "opened ", "start ", "banner "}) {
      road = road || line.starts_with(prefix);
    }
    if (!road) lines.push_back(line);
  }
  return lines;
}

TEST_F(ClientTest, TheScenarioStartsRestartsPausesResumesAndQuitsOnItsFrameLimit) {
  // The restart's stop and start take real time on the app's thread while the fixed-step frames
  // go on (a millisecond each while a chain runs): the run leaves them 550 frames, and either
  // start may be the one that shows the consent.
  EXPECT_EQ(Run({"--frames", "600", "--at", "50:restart", "--at", "500:pause=2", "--answer",
                 "native=Accept*2"}),
            kExitOk);
  const auto lines = ClientTestRunLines(output);
  ASSERT_EQ(lines.size(), 10u) << out.str();
  EXPECT_THAT(lines[0], ::testing::StartsWith("version 1.89 (1890), data "));
  EXPECT_THAT(lines[1], ::testing::MatchesRegex("local server at http://127.0.0.1:[0-9]+/auth"));
  EXPECT_THAT(lines[2], ::testing::MatchesRegex("started in [0-9]+ frames, [0-9]+ services"));
  EXPECT_EQ(lines[3], "restart requested at frame 50");
  // The restart's stop and its new start are reported from the app's own thread: before, between
  // or after the pause at frame 500 and its resume, as the machine's load decides. The stop comes
  // before the start, and the scripted lines keep their order.
  const std::vector<std::string> rest(lines.begin() + 4, lines.end() - 2);
  std::vector<std::string> restart;
  std::vector<std::string> scripted;
  for (const std::string& line : rest) {
    if (line.starts_with("started in ")) {
      restart.emplace_back("started");
    } else if (line == "stopped") {
      restart.push_back(line);
    } else {
      scripted.push_back(line);
    }
  }
  EXPECT_THAT(restart, ElementsAre("stopped", "started")) << out.str();
  EXPECT_THAT(scripted, ElementsAre("paused at frame 500", "resumed after 2.0 s")) << out.str();
  EXPECT_EQ(lines[8], "stopped");
  EXPECT_EQ(lines[9], "quit after 600 frames, 22.0 s, exit 0");
  EXPECT_FALSE(Logged("App error"));
  EXPECT_EQ(std::filesystem::status(dataDir).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(ClientTest, UntilLoopSucceedsOnceTheLoopStateIsReached) {
  EXPECT_EQ(Run({"--until", "loop", "--frames", "300"}), kExitOk);
  EXPECT_THAT(output.Lines().back(), ::testing::StartsWith("quit after 1 frames"));
}

// A folder without the English texts every other language falls back to stops the start before
// the application starts (no dialog would have a button), naming the file.
TEST_F(ClientTest, TheResourcesFolderMustExistAndWithoutEnglishTheStartFails) {
  EXPECT_EQ(Run({"--resources", (dataDir / "no-such-folder").string(), "--frames", "3"}),
            kExitUsage);
  const auto empty = dataDir.parent_path() / (dataDir.filename().string() + "-resources");
  std::filesystem::create_directories(empty);
  EXPECT_EQ(Run({"--resources", empty.string(), "--until", "loop"}), kExitStartFailed);
  std::filesystem::remove_all(empty);
  EXPECT_FALSE(Logged("App error"));
}

TEST_F(ClientTest, TheShippedResourcesStartLocalizationWithoutAnError) {
  EXPECT_EQ(Run({"--until", "loop"}), kExitOk);
  EXPECT_FALSE(Logged("App error"));
}

TEST_F(ClientTest, AQuitBeforeTheUntilTargetIsAMiss) {
  SignalFlags::quit = true;  // as SIGTERM before the first frame
  EXPECT_EQ(Run({"--until", "loop"}), kExitUntilMissed);
  EXPECT_FALSE(Logged("App error"));
}

TEST_F(ClientTest, UntilSignedInIsMissedWhenTheFramesEndFirst) {
  EXPECT_EQ(Run({"--until", "signed-in", "--frames", "1"}), kExitUntilMissed);
  EXPECT_FALSE(Logged("App error"));
  // The local server kept its world owner-only in the data folder.
  EXPECT_EQ(std::filesystem::status(dataDir / "local-server-world.json").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ClientTest, AQuitDuringARestartQuitsCleanly) {
  // A slow run may see the sign-in ask for the consent before the restart: it is answered.
  EXPECT_EQ(Run({"--at", "5:restart", "--at", "6:quit", "--answer", "native=Accept*1"}), kExitOk);
  EXPECT_THAT(output.Lines().back(), ::testing::EndsWith("exit 0"));
  EXPECT_FALSE(Logged("App error"));
}

TEST_F(ClientTest, AHeldDataFolderIsRefusedWithItsOwnExitCode) {
  PrepareDataFolder(dataDir);
  std::optional<DataFolderLock> other = DataFolderLock::TryAcquire(dataDir);
  ASSERT_TRUE(other);
  EXPECT_EQ(Run({"--frames", "1"}), kExitDataFolderInUse);
  EXPECT_TRUE(output.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(dataDir / "local-server-world.json"));
  other.reset();
  EXPECT_EQ(Run({"--frames", "1"}), kExitOk);
}

TEST_F(ClientTest, AnExistingDataFolderKeepsItsModeAndTheSecretsAreOwnerOnly) {
  namespace fs = std::filesystem;
  fs::create_directories(dataDir);
  const fs::perms shared = fs::perms::all | fs::perms::sticky_bit;
  fs::permissions(dataDir, shared);
  EXPECT_EQ(Run({"--frames", "30", "--answer", "native=Accept*1"}), kExitOk);
  EXPECT_EQ(fs::status(dataDir).permissions() & fs::perms::mask, shared);
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
    const fs::perms mode = entry.status().permissions() & fs::perms::mask;
    EXPECT_EQ(mode, entry.is_directory() ? fs::perms::owner_all : ownerOnly) << entry.path();
  }
  EXPECT_TRUE(fs::exists(dataDir / "local-server-world.json"));
}

// JSON of another shape in the world file fails the local server's start; the file is kept.
TEST_F(ClientTest, AWorldFileOfAnotherShapeFailsTheStartAndIsKept) {
  std::filesystem::create_directories(dataDir);
  const auto world = dataDir / "local-server-world.json";
  std::ofstream(world) << R"({"accounts":[]})";
  EXPECT_EQ(Run({"--frames", "1"}), kExitStartFailed);
  std::ifstream in(world);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"accounts":[]})");
}

// The device's login records without the local server's world they name: the start is refused
// with exit 5 naming both, and nothing is made or removed; without the records a new world starts.
TEST_F(ClientTest, LoginRecordsWithoutTheLocalWorldRefuseTheStartNamingBoth) {
  namespace fs = std::filesystem;
  const std::string name(game::DeviceAuthState::kSettingName);
  const fs::path world = dataDir / "local-server-world.json";
  for (const fs::path& record : {dataDir / "settings" / name, dataDir / "cloud" / name}) {
    SCOPED_TRACE(record.string());
    fs::create_directories(record.parent_path());
    std::ofstream(record) << "{}";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--frames", "1"}), kExitStartFailed);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("the local server's world " + world.string() + " is gone"));
    EXPECT_THAT(said, HasSubstr(record.string()));
    EXPECT_TRUE(fs::exists(record));
    EXPECT_FALSE(fs::exists(world));
    fs::remove(record);
  }
  EXPECT_EQ(Run({"--frames", "1"}), kExitOk);
  EXPECT_TRUE(fs::exists(world));
}

TEST_F(ClientTest, RunTimeIsSimulatedWithFixedStep) {
  EXPECT_EQ(Run({"--run-time", "1", "--answer", "native=Accept*1"}), kExitOk);
  EXPECT_THAT(output.Lines().back(), ::testing::StartsWith("quit after 31 frames, 1.0 s"));
}

}  // namespace
}  // namespace apps
