/*
 * Exercises LinuxAudioEngine through its result codes, the state it keeps and the call log it
 * records. The tests that need a working engine call Init first and compare results, queries and
 * the log afterwards. AudioCallOps flattens the log into strings, so a whole history can be
 * matched in one line. The last test uses the engine a host owns, where a logged call can also
 * name a game object and a frame.
 */
#include "platform/engine/audio_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"
#include "support/temp_folder.h"

namespace platform::engine {
namespace {

using ::testing::ElementsAre;

// Joins operation, name and result with single spaces, so a call without a name shows two spaces
// in a row, as in "Init  Success".
std::vector<std::string> AudioCallOps(const LinuxAudioEngine& engine) {
  std::vector<std::string> ops;
  for (const auto& call : engine.Calls()) {
    ops.push_back(call.op + " " + call.name + " " + std::string(ToString(call.result)));
  }
  return ops;
}

TEST(LinuxAudioEngineTest, EverythingBeforeInitIsRefused) {
  LinuxAudioEngine engine;
  uint32_t id = 0;
  EXPECT_EQ(engine.AddBasePath("/tmp"), AudioResult::NotInitialized);
  EXPECT_EQ(engine.LoadFilePackage("a_1.89.pck", id), AudioResult::NotInitialized);
  EXPECT_EQ(engine.LoadBank("Common", false), AudioResult::NotInitialized);
  // PostEvent returns a playing id, not a result code, so 0 stands for the refusal; accepted posts
  // count from 1.
  EXPECT_EQ(engine.PostEvent("click", nullptr), 0u);
  EXPECT_EQ(engine.SetRtpcValue("MusicVolume", 100), AudioResult::NotInitialized);
  EXPECT_EQ(engine.Suspend(), AudioResult::NotInitialized);
  EXPECT_FALSE(engine.IsInitialized());
  EXPECT_FALSE(engine.RtpcValue("MusicVolume"));
  // The six refused calls are logged too, while the queries IsInitialized and RtpcValue add no
  // entry.
  EXPECT_EQ(engine.Calls().size(), 6u);
}

// The engine answers only the thread that made it: another thread's call is refused before it
// changes or records anything.
TEST(LinuxAudioEngineTest, AnotherThreadsCallIsRefused) {
  LinuxAudioEngine engine;
  ASSERT_EQ(engine.Init(), AudioResult::Success);
  std::vector<std::string> refusals;
  std::thread worker([&] {
    // Catches just the expected exception type: another one would leave the thread's function and
    // end the process. A call that is accepted adds nothing, so the list comes out shorter than
    // five and the comparison fails.
    const auto refused = [&](auto call) {
      try {
        call();
      } catch (const base::InvalidOperationException& e) {
        refusals.push_back(e.Message());
      }
    };
    uint32_t id = 0;
    refused([&] { engine.PostEvent("click", nullptr); });
    refused([&] { engine.SetRtpcValue("MusicVolume", 0); });
    refused([&] { engine.LoadFilePackage("ambient_1.89.pck", id); });
    refused([&] { engine.Suspend(); });
    refused([&] { engine.Term(); });
  });
  // The worker fills the list without a lock, so it must be joined before the list is read.
  worker.join();
  EXPECT_EQ(refusals, std::vector<std::string>(5, "Method must be called on Main Thread"));
  EXPECT_TRUE(engine.IsInitialized());
  EXPECT_FALSE(engine.RtpcValue("MusicVolume"));
  EXPECT_THAT(AudioCallOps(engine), ElementsAre("Init  Success"));
}

TEST(LinuxAudioEngineTest, PackagesAreFoundThroughTheBasePaths) {
  test_support::TempFolder folder;
  std::ofstream(folder.Path() / "ambient_1.89.pck") << "x";
  LinuxAudioEngine engine;
  ASSERT_EQ(engine.Init(), AudioResult::Success);
  uint32_t id = 0;
  EXPECT_EQ(engine.LoadFilePackage("ambient_1.89.pck", id), AudioResult::FileNotFound);
  EXPECT_EQ(engine.AddBasePath(folder.Path()), AudioResult::Success);
  EXPECT_EQ(engine.LoadFilePackage("ambient_1.89.pck", id), AudioResult::Success);
  EXPECT_EQ(id, 1u);
  // A separate variable shows that a refused second load leaves the caller's id at 0 and does not
  // hand out the first id again.
  uint32_t again = 0;
  EXPECT_EQ(engine.LoadFilePackage("ambient_1.89.pck", again), AudioResult::AlreadyLoaded);
  EXPECT_EQ(again, 0u);
  EXPECT_EQ(engine.UnloadFilePackage(id), AudioResult::Success);
  EXPECT_EQ(engine.UnloadFilePackage(id), AudioResult::InvalidId);
  EXPECT_TRUE(engine.LoadedPackages().empty());
}

TEST(LinuxAudioEngineTest, KeepsStateAndScriptedFailures) {
  LinuxAudioEngine engine;
  engine.Init();
  // The failure is tied to an operation and a name: "Common" still loads through the same
  // LoadBank, and the failed "Broken" is not listed as loaded.
  engine.ScriptFailure("LoadBank", AudioResult::Fail, "Broken");
  EXPECT_EQ(engine.LoadBank("Common", false), AudioResult::Success);
  EXPECT_EQ(engine.LoadBank("Common", false), AudioResult::AlreadyLoaded);
  EXPECT_EQ(engine.LoadBank("Broken", false), AudioResult::Fail);
  EXPECT_THAT(engine.LoadedBanks(), ElementsAre("Common"));
  EXPECT_EQ(engine.UnloadBank("Common"), AudioResult::Success);
  EXPECT_TRUE(engine.LoadedBanks().empty());

  engine.SetRtpcValue("MusicVolume", 0);
  engine.SetRtpcValue("MusicVolume", 100);
  EXPECT_EQ(engine.RtpcValue("MusicVolume"), 100.0f);
  engine.Suspend();
  EXPECT_TRUE(engine.IsSuspended());
  engine.WakeupFromSuspend();
  EXPECT_FALSE(engine.IsSuspended());
  EXPECT_EQ(engine.PostEvent("a", nullptr), 1u);
  EXPECT_EQ(engine.PostEvent("b", nullptr), 2u);

  engine.Term();
  EXPECT_FALSE(engine.IsInitialized());
  // Term drops the stored values but keeps the log, whose last entry is Term itself.
  EXPECT_FALSE(engine.RtpcValue("MusicVolume"));
  EXPECT_EQ(AudioCallOps(engine).back(), "Term  Success");
}

class AudioEngineHostTest : public test::EngineFixture {};

TEST_F(AudioEngineHostTest, TheHostInitialisesItsEngineAndCallsNameTheirTargetFrameAndThread) {
  LinuxAudioEngine& engine = host->Audio();
  EXPECT_TRUE(engine.IsInitialized());
  EXPECT_EQ(CurrentAudioEngine(), &engine);
  auto object = host->CreateObject("Speaker");
  RunFrames(2);
  engine.PostEvent("click", object.get());
  engine.SetDefaultListener(object.get());
  // SetDefaultListener is logged after PostEvent, so the post is the entry before the last.
  const AudioCall& call = engine.Calls()[engine.Calls().size() - 2];
  EXPECT_EQ(call.op, "PostEvent");
  EXPECT_EQ(call.target, "Speaker#" + std::to_string(object->GetInstanceID()));
  // No frame runs between the post and this check, so the host's count is still the one logged.
  EXPECT_EQ(call.frame, host->FrameCount());
  EXPECT_EQ(call.thread, std::this_thread::get_id());
  EXPECT_EQ(engine.DefaultListener(), call.target);
}

}  // namespace
}  // namespace platform::engine
