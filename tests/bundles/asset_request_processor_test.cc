/*
 * Tests the processor that queues loads in a memory, a cached and a network layer and steps them
 * from a loop, frame by frame. A bundle that is already downloaded goes to the cached layer and
 * another to the network layer, while one in memory is ready at once. The engine and the network
 * are kept out by a scripted loader that counts steps, attempts and aborts by bundle name. Scripts
 * are set before the request, because the first request wakes the loop and steps the loader inside
 * the call. The fixture records the names and errors from the processor's events in the order they
 * are raised.
 */
#include "bundles/asset_request_processor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/scripted_bundle_loader.h"

namespace bundles {
namespace {

using test::MakeBundleEntry;
using test::MakeManifest;

class AssetRequestProcessorTest : public test::BundleFixture {
 protected:
  AssetRequestProcessorTest() {
    storage->Initialize(AppVersion::Parse("1.89.0"));
    // Local bundles count as downloaded, so requests for them go to the cached layer.
    auto local = MakeManifest({
        MakeBundleEntry("local_a", {{"1.89.0", 1, {"a.txt"}}}, true, true),
        MakeBundleEntry("local_b", {{"1.89.0", 1}}, true, true),
    });
    storage->ProcessLocalManifest(local);
    std::vector<BundleEntry> remote;
    for (const char* name : {"net_a", "net_b", "net_c", "net_d", "net_e", "net_f", "net_g"}) {
      remote.push_back(MakeBundleEntry(name, {{"1.89.0", 1}}));
    }
    auto manifest = MakeManifest(std::move(remote));
    // Without a remote builder no bundle would count as cached, and the seven net bundles are in
    // neither memory nor cache, so their requests go to the network layer.
    storage->ProcessRemoteManifest(
        manifest, std::make_shared<BundleUrlBuilderWrapper>("http://127.0.0.1:1/cdn",
                                                            TextureCompressionType::ETC2));
    // The storage is filled before this call, and the handlers follow it. Unload drops the
    // handlers, so a test that initialises again records no further events.
    processor.Initialize(*holder, storage, loader, failover);
    processor.RequestStarted.Subscribe(
        [this](BundleObjectRequest& r) { started.push_back(r.BundleInfo()->Name()); });
    processor.RequestProcessed.Subscribe(
        [this](BundleObjectRequest& r) { processed.push_back(r.BundleInfo()->Name()); });
    processor.RequestFailed.Subscribe(
        [this](const LoadingFailedError& e) { failures.push_back(e); });
  }

  std::shared_ptr<BundleRequest> Request(const std::string& name,
                                         DownloadPriority priority = DownloadPriority::Regular) {
    // The request object returned may be one that is already queued for the same bundle.
    return processor.RequestBundle(storage->FindBundleInfo(name), priority);
  }
  void Script(const std::string& name, test::ScriptedBundleLoader::Script script) {
    loader->scripts[name] = std::move(script);
  }

  std::shared_ptr<platform::engine::Component> holder =
      host->CreateObject("Bundles")->AddComponent<platform::engine::Component>();
  std::shared_ptr<AssetBundleStorage> storage = std::make_shared<AssetBundleStorage>();
  std::shared_ptr<test::ScriptedBundleLoader> loader =
      std::make_shared<test::ScriptedBundleLoader>();
  std::shared_ptr<BundlesFailover> failover = std::make_shared<BundlesFailover>();
  AssetRequestProcessor processor;
  std::vector<std::string> started;
  std::vector<std::string> processed;
  std::vector<LoadingFailedError> failures;
};

// A pass of the loop first steps each active routine in Proceed, then hands them out one per
// frame, and handing one out steps it again. With two loads a pass therefore takes two frames and
// gives each load two steps. The counts run 2, 4, 4, 6 for net_a and 0, 1, 2, 3 for net_b. The
// scripts are long so that neither load ends during the test.
TEST_F(AssetRequestProcessorTest, TheLoopStepsEachRoutineInProceedAndOnceMoreOnePerFrame) {
  Script("net_a", {.steps = 100});
  Script("net_b", {.steps = 100});
  Request("net_a");
  // Woken inside the call: A started, stepped by Proceed, then produced and stepped again.
  EXPECT_EQ(loader->Steps("net_a"), 2);
  Request("net_b");
  EXPECT_EQ(loader->Steps("net_b"), 0);
  RunFrame();  // B started, both stepped, A produced
  EXPECT_EQ(loader->Steps("net_a"), 4);
  EXPECT_EQ(loader->Steps("net_b"), 1);
  RunFrame();  // B produced
  EXPECT_EQ(loader->Steps("net_a"), 4);
  EXPECT_EQ(loader->Steps("net_b"), 2);
  RunFrame();  // a new pass: both in Proceed, A produced
  EXPECT_EQ(loader->Steps("net_a"), 6);
  EXPECT_EQ(loader->Steps("net_b"), 3);
}

TEST_F(AssetRequestProcessorTest, RepeatedRequestsShareOneRequestAndOnlyAWaitingOneIsRaised) {
  // With one slot, net_a runs and the other five wait, which makes their order visible.
  processor.SetMaxInProcessingFor(LoadingLayer::Network, 1);
  Script("net_a", {.steps = 10});
  const auto running = Request("net_a");
  const auto low = Request("net_b", DownloadPriority::Low);
  const auto regular = Request("net_c");
  const auto high = Request("net_d", DownloadPriority::High);
  const auto raised = Request("net_e");
  const auto notLowered = Request("net_f");

  // A repeated request gives back the same object. Its priority can only go up, and only while it
  // waits: net_e rises to High, net_f stays Regular when Low is asked, and net_a is already
  // running.
  EXPECT_EQ(Request("net_e", DownloadPriority::High), raised);
  EXPECT_EQ(Request("net_f", DownloadPriority::Low), notLowered);
  EXPECT_EQ(Request("net_a", DownloadPriority::High), running);
  auto& layer = processor.NetworkLayer();
  EXPECT_EQ(layer.QueuedRequestBy(*raised->BundleInfo())->Priority, DownloadPriority::High);
  EXPECT_EQ(layer.QueuedRequestBy(*notLowered->BundleInfo())->Priority, DownloadPriority::Regular);
  EXPECT_EQ(layer.QueuedRequestBy(*running->BundleInfo())->Priority, DownloadPriority::Regular);
  // The count includes the running request: net_a and five waiting ones.
  EXPECT_EQ(layer.QueuedCount(), 6u);

  RunFrames(40);
  // The oldest High first, a raised request at the end of the High list, then Regular, Low.
  EXPECT_EQ(started,
            (std::vector<std::string>{"net_a", "net_d", "net_e", "net_c", "net_f", "net_b"}));
  EXPECT_EQ(processed, started);
  for (const auto& request : {running, low, regular, high, raised, notLowered}) {
    EXPECT_TRUE(request->Ready);
    EXPECT_FALSE(request->Error.has_value());
    // Asking twice for net_a, net_e and net_f still loads each of them once.
    EXPECT_EQ(loader->Attempts(request->BundleInfo()->Name()), 1);
  }
  EXPECT_EQ(layer.QueuedCount(), 0u);
}

// The layers are not stepped side by side: while the cached layer has work, the network load keeps
// its place but gets no steps.
TEST_F(AssetRequestProcessorTest, CachedWorkSuspendsTheNetworkLayerWhichGoesOnInTheSameFrame) {
  Script("net_a", {.steps = 100});
  Script("local_a", {.steps = 3});
  std::vector<std::string> layerEvents;
  processor.SubscribeFinished(LoadingLayer::Cached,
                              [&] { layerEvents.emplace_back("cached done"); });
  processor.SubscribeStart(LoadingLayer::Cached, [&] { layerEvents.emplace_back("cached start"); });
  Request("net_a");
  RunFrame();
  // Taken before the cached request so that the later checks do not depend on how many steps net_a
  // has had.
  const int before = loader->Steps("net_a");
  EXPECT_EQ(Request("local_a")->IsDownloaded, true);  // a local bundle counts as downloaded
  EXPECT_EQ(loader->Steps("net_a"), before);          // queued; the loop was running
  RunFrame();                                         // the cached pass: local_a steps 1, 2
  EXPECT_EQ(loader->Steps("net_a"), before);
  RunFrame();  // local_a ends in Proceed; the layer finishes and the network pass runs
  EXPECT_EQ(loader->Steps("local_a"), 3);
  EXPECT_EQ(layerEvents, (std::vector<std::string>{"cached start", "cached done"}));
  // net_a was not started afresh: it gets its two steps of a pass in the very frame in which the
  // cached layer finished.
  EXPECT_EQ(loader->Steps("net_a"), before + 2);
}

TEST_F(AssetRequestProcessorTest, APausedLayerIsSkippedFromTheNextPassUntilUnpaused) {
  Script("net_a", {.steps = 100});
  Request("net_a");
  // Pausing does not cut off a pass that is under way, so two frames go by before the count is
  // taken as settled.
  processor.Pause(LoadingLayer::Network);
  RunFrames(2);
  const int paused = loader->Steps("net_a");
  RunFrames(5);
  EXPECT_EQ(loader->Steps("net_a"), paused);  // the loop ended: no layer is ready
  processor.Unpause(LoadingLayer::Network);   // starts the loop at once
  EXPECT_EQ(loader->Steps("net_a"), paused + 2);
  RunFrame();
  EXPECT_GT(loader->Steps("net_a"), paused + 2);
}

struct AttemptCase {
  // Also becomes the suffix of the test's name, where GoogleTest allows only letters, digits and
  // underscores.
  const char* name;
  // The number of timeouts sets the number of attempts: two entries allow one retry, while one
  // entry or none allows a single attempt.
  std::vector<int32_t> timeouts;
  int failingAttempts;
  // The loader throws instead of reporting a failed load; the processor has to treat both alike.
  bool throwInstead;
  // Attempts the loader sees, counting the successful one if there is one.
  int expectedAttempts;
  bool fails;
  std::string message;
};

class AssetRequestProcessorAttemptTest : public AssetRequestProcessorTest,
                                         public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(AssetRequestProcessorAttemptTest, AttemptsFollowTheFailoverAndTheLastErrorStays) {
  const AttemptCase& c = GetParam();
  failover->SetSettings({std::nullopt, c.timeouts, 0, 10});
  Script("net_a",
         {.steps = 1, .failingAttempts = c.failingAttempts, .throwInstead = c.throwInstead});
  const auto request = Request("net_a");
  RunFrames(5);
  EXPECT_EQ(loader->Attempts("net_a"), c.expectedAttempts);
  EXPECT_TRUE(request->Ready);
  // Attempt counts the failures so far. RetriedOnce fails once and then loads, so the loader sees
  // 2 attempts and the field holds 1; FailsTwice ends with 2 in both.
  EXPECT_EQ(request->Attempt, c.fails ? c.expectedAttempts : c.expectedAttempts - 1);
  ASSERT_EQ(request->Error.has_value(), c.fails);
  // A failure that is retried raises no RequestFailed; only the last one does.
  EXPECT_EQ(failures.size(), c.fails ? 1u : 0u);
  if (c.fails) {
    EXPECT_EQ(request->Error->Message, c.message);
    EXPECT_EQ(failures[0], *request->Error);
  }
  // RequestProcessed comes once for the request, not for each attempt, and comes for a failed
  // request as well.
  EXPECT_EQ(processed, (std::vector<std::string>{"net_a"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetRequestProcessorAttemptTest,
    ::testing::Values(
        AttemptCase{"RetriedOnce", {180, 300}, 1, false, 2, false, ""},
        AttemptCase{"FailsTwice", {180, 300}, 2, false, 2, true, "HTTP/1.1 404 Not Found"},
        AttemptCase{"OneTimeoutOneAttempt", {180}, 1, false, 1, true, "HTTP/1.1 404 Not Found"},
        AttemptCase{"NoTimeoutsOneAttempt", {}, 1, false, 1, true, "HTTP/1.1 404 Not Found"},
        AttemptCase{"AThrowIsAnError", {180, 300}, 2, true, 2, true, "scripted throw"}),
    [](const ::testing::TestParamInfo<AttemptCase>& info) { return info.param.name; });

TEST_F(AssetRequestProcessorTest, AFailureForGoodEndsEveryRequestItsLayerDrops) {
  failover->SetSettings({std::nullopt, std::vector<int32_t>{180, 300}, 0, 10});
  Script("net_a", {.steps = 3, .failingAttempts = 2});
  Script("net_b", {.steps = 100});
  // Two slots give one request of each kind: net_a fails, net_b runs beside it and net_c waits.
  processor.SetMaxInProcessingFor(LoadingLayer::Network, 2);
  const auto failing = Request("net_a");
  const auto running = Request("net_b");
  const auto waiting = Request("net_c", DownloadPriority::Low);
  RunFrames(10);

  // RequestFailed is raised once for the layer, although three requests end with that error.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].ResponseCode, 404);
  for (const auto& request : {failing, running, waiting}) {
    EXPECT_TRUE(request->Ready);
    ASSERT_TRUE(request->Error.has_value());
    EXPECT_EQ(*request->Error, failures[0]);
  }
  // The failing request first, then the running one, then the waiting list.
  EXPECT_EQ(processed, (std::vector<std::string>{"net_a", "net_b", "net_c"}));
  // The running load is aborted so that its routine gets no more steps, and the waiting one never
  // reaches the loader.
  EXPECT_EQ(loader->Aborted("net_b"), 1);
  EXPECT_EQ(loader->Attempts("net_c"), 0);
  EXPECT_EQ(processor.NetworkLayer().QueuedCount(), 0u);
  EXPECT_TRUE(processor.NetworkLayer().Active().empty());

  // A later request is queued afresh and loads.
  Script("net_b", {});
  const auto again = Request("net_b");
  // The dropped request stays finished with its error and is not used again; the bundle gets a new
  // request object.
  EXPECT_NE(again, running);
  RunFrames(5);
  EXPECT_TRUE(again->Ready);
  EXPECT_FALSE(again->Error.has_value());
}

TEST_F(AssetRequestProcessorTest, ALowerLimitLetsRunningLoadsFinishAndStartsNewOnesOneAtATime) {
  for (const char* name : {"net_a", "net_b", "net_c", "net_d", "net_e"}) {
    Script(name, {.steps = 4});
  }
  Request("net_a");
  Request("net_b");
  Request("net_c");
  // The default limit leaves room for all three, so they are running before the limit falls to 1.
  RunFrame();
  processor.SetMaxInProcessingFor(LoadingLayer::Network, 1);
  Request("net_d");
  Request("net_e");
  int mostActive = 0;
  for (int frame = 0; frame < 40; ++frame) {
    RunFrame();
    // Counting begins when net_d starts. A maximum of 1 then means that net_a, net_b and net_c had
    // all left the layer by that time and that net_e did not run beside net_d.
    if (loader->Attempts("net_d") > 0) {
      mostActive = std::max(mostActive, static_cast<int>(processor.NetworkLayer().Active().size()));
    }
  }
  EXPECT_EQ(processed, (std::vector<std::string>{"net_a", "net_b", "net_c", "net_d", "net_e"}));
  EXPECT_EQ(mostActive, 1);
  // Each layer has its own default, 10 for the network layer and 1 for the memory layer.
  processor.ResetsetMaxInProcessing(LoadingLayer::Network);
  EXPECT_EQ(processor.NetworkLayer().MaxInProcessing, 10);
  EXPECT_EQ(processor.MemoryLayer().MaxInProcessing, 1);
}

TEST_F(AssetRequestProcessorTest, ABundleInMemoryIsReadyAtOnceAndItsAssetsLoadAtOnce) {
  const auto info = storage->FindBundleInfo("local_a");
  std::string error;
  // The asset is stored under its full path, the bundle path plus "/icon.png", while the requests
  // below name it relative to the bundle. The image is 2 by 2 pixels of 4 bytes, which makes the
  // 16 bytes of the payload.
  auto contents = platform::engine::AssetBundleFile::Read(
      test::BundleFileFor(
          "local_a", "1.89.0", 1,
          {{info->ClientVersionInfo().BundlePath + "/icon.png",
            platform::engine::BundleAssetType::Sprite,
            platform::engine::AssetBundleFile::ImagePayload(2, 2, std::vector<uint8_t>(16, 255))}}),
      &error);
  ASSERT_TRUE(contents) << error;
  storage->RegisterLoadedBundle(*info, platform::engine::AssetBundle::LoadFromContents(*contents));

  const auto request = Request("local_a");
  EXPECT_TRUE(request->Ready);
  EXPECT_TRUE(request->FromCache);
  // The request never enters a queue, so no RequestStarted is raised for it.
  EXPECT_EQ(processor.CachedLayer().QueuedCount(), 0u);
  EXPECT_TRUE(started.empty());

  EditableBundleAssetRequestOf<platform::engine::Sprite> sprite("icon.png", info);
  processor.RequestAssetLoad(sprite);
  ASSERT_TRUE(sprite.IsReady());
  EXPECT_NE(dynamic_cast<platform::engine::Sprite*>(sprite.Asset().get()), nullptr);
  // The asset exists but is a Sprite, so asking for a Texture leaves the request without a result.
  EditableBundleAssetRequestOf<platform::engine::Texture> wrongType("icon.png", info);
  processor.RequestAssetLoad(wrongType);
  EXPECT_FALSE(wrongType.IsReady());

  // The memory layer's queue loads one after another once the loop runs.
  auto first =
      std::make_shared<EditableBundleAssetRequestOf<platform::engine::Sprite>>("icon.png", info);
  // Asking for the base type Object accepts the same Sprite.
  auto second =
      std::make_shared<EditableBundleAssetRequestOf<platform::engine::Object>>("icon.png", info);
  // The requests are pushed into the layer directly because RequestAssetLoad would load them at
  // once. Pushing does not wake the loop, so Unpause is called to start it.
  processor.MemoryLayer().Requests.push_back(first);
  processor.MemoryLayer().Requests.push_back(second);
  processor.Unpause(LoadingLayer::Memory);
  RunFrames(4);
  EXPECT_TRUE(first->IsReady());
  EXPECT_TRUE(second->IsReady());
  // Five requests were made for this bundle, one for the bundle and four for its asset, but only
  // two RequestProcessed events arrive.
  EXPECT_EQ(processed, (std::vector<std::string>{"local_a", "local_a"}));
}

TEST_F(AssetRequestProcessorTest, AnAssetOfABundleNotInMemoryIsRefusedWithTheError) {
  test_support::LogCapture logs;
  EditableBundleAssetRequestOf<platform::engine::Sprite> sprite("icon.png",
                                                                storage->FindBundleInfo("net_a"));
  // The processor does not load the missing bundle on its own: it logs an error and leaves the
  // request unready, without throwing.
  processor.RequestAssetLoad(sprite);
  EXPECT_FALSE(sprite.IsReady());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Requested asset load (assets/bundles/net_a/icon.png) but the "
                            "corresponding bundle was not loaded in memory. You are doing "
                            "something wrong."));
}

TEST_F(AssetRequestProcessorTest, UnloadEndsPendingRequestsWithoutEventsAndStopsTheLoop) {
  Script("net_a", {.steps = 100});
  const auto running = Request("net_a");
  // The loop is already busy with net_a, so this request is only queued and gets no step before
  // Unload.
  const auto waiting = Request("local_b");
  // From here the list can hold only events raised by Unload or after it.
  processed.clear();
  processor.Unload();
  for (const auto& request : {running, waiting}) {
    // Waiters poll Ready, so stopping has to finish the requests with an error; otherwise they
    // would wait without end.
    EXPECT_TRUE(request->Ready);
    ASSERT_TRUE(request->Error.has_value());
    EXPECT_EQ(request->Error->Message, "Bundle loading was stopped");
  }
  const int steps = loader->Steps("net_a");
  RunFrames(3);
  EXPECT_EQ(loader->Steps("net_a"), steps);
  EXPECT_EQ(loader->Aborted("net_a"), 1);
  EXPECT_TRUE(processed.empty());
  EXPECT_TRUE(processor.RequestProcessed.IsEmpty());
  // An enum value outside the known layers or priorities throws instead of picking a default, and
  // this holds after Unload too.
  EXPECT_THROW(processor.Layer(static_cast<LoadingLayer>(7)), base::ArgumentOutOfRangeException);
  EXPECT_THROW(processor.NetworkLayer().TakeOrEnqueue(storage->FindBundleInfo("net_a"),
                                                      static_cast<DownloadPriority>(5)),
               base::ArgumentOutOfRangeException);

  // Initialised again, it loads.
  processor.Initialize(*holder, storage, loader, failover);
  Script("net_a", {});
  const auto again = Request("net_a");
  RunFrames(3);
  EXPECT_TRUE(again->Ready);
  EXPECT_FALSE(again->Error.has_value());
}

// Requests come from the thread that made the processor only: another thread's is refused and
// queues nothing.
TEST_F(AssetRequestProcessorTest, AnotherThreadsRequestIsRefusedAndQueuesNothing) {
  const auto info = storage->FindBundleInfo("net_a");
  std::vector<std::string> refusals;
  // Exceptions are caught inside the thread, because one that leaves a thread function ends the
  // process.
  std::thread worker([&] {
    try {
      processor.RequestBundle(info, DownloadPriority::Regular);
    } catch (const base::InvalidOperationException& e) {
      refusals.push_back(e.Message());
    }
    EditableBundleAssetRequestOf<platform::engine::Sprite> sprite("icon.png", info);
    try {
      // net_a is not in memory, which alone would only log an error. The exception shows that the
      // thread is checked first.
      processor.RequestAssetLoad(sprite);
    } catch (const base::InvalidOperationException& e) {
      refusals.push_back(e.Message());
    }
  });
  // The join comes before reading refusals and the layer, so the two threads never touch them at
  // the same time.
  worker.join();
  EXPECT_EQ(refusals, std::vector<std::string>(2, "Method must be called on Main Thread"));
  EXPECT_EQ(processor.NetworkLayer().QueuedCount(), 0u);
  EXPECT_TRUE(processor.NetworkLayer().Active().empty());
  EXPECT_EQ(loader->Steps("net_a"), 0);
}

}  // namespace
}  // namespace bundles
