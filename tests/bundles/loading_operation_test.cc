/*
 * Checks how a batch of bundle requests behaves as one operation: its progress, completion and
 * errors, how it combines with another, and how a routine waits on it. The fixture declares five
 * bundles in a manifest, puts one of them in memory and wires storage, a scripted loader and
 * failover into one processor. Load requests bundles by name and wraps the requests in an
 * operation. Loader scripts have to be set before Load, since the first request may start inside
 * it, and frames have to run before the remaining work moves on.
 */
#include "bundles/loading_operation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bundles/asset_request_processor.h"
#include "platform/engine/game_object.h"
#include "support/bundle_fixture.h"
#include "support/scripted_bundle_loader.h"

namespace bundles {
namespace {

using test::MakeBundleEntry;
using test::MakeManifest;

class LoadingOperationTest : public test::BundleFixture {
 protected:
  LoadingOperationTest() {
    storage->Initialize(AppVersion::Parse("1.89.0"));
    std::vector<BundleEntry> remote;
    for (const char* name : {"op_a", "op_b", "op_c", "op_d", "op_memory"}) {
      remote.push_back(MakeBundleEntry(name, {{"1.89.0", 1}}));
    }
    auto manifest = MakeManifest(std::move(remote));
    storage->ProcessRemoteManifest(
        manifest, std::make_shared<BundleUrlBuilderWrapper>("http://127.0.0.1:1/cdn",
                                                            TextureCompressionType::ETC2));
    // The entry comes from the manifest, so this has to follow ProcessRemoteManifest.
    test::PutInMemory(*storage, *storage->FindBundleInfo("op_memory"));
    processor->Initialize(*holder, storage, loader, failover);
    // With one network slot, bundles load one after another. The tests rely on this to know which
    // bundle is current and which still waits.
    processor->SetMaxInProcessingFor(LoadingLayer::Network, 1);
  }

  // Each name makes its own RequestBundle call, so a repeated name counts twice in the operation's
  // total.
  std::shared_ptr<BundlesLoadingOperation> Load(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<BundleRequest>> requests;
    for (const auto& name : names) {
      requests.push_back(
          processor->RequestBundle(storage->FindBundleInfo(name), DownloadPriority::Regular));
    }
    return BundlesLoadingOperation::Create(std::move(requests), processor);
  }

  std::shared_ptr<platform::engine::Component> holder =
      host->CreateObject("Bundles")->AddComponent<platform::engine::Component>();
  std::shared_ptr<AssetBundleStorage> storage = std::make_shared<AssetBundleStorage>();
  std::shared_ptr<test::ScriptedBundleLoader> loader =
      std::make_shared<test::ScriptedBundleLoader>();
  std::shared_ptr<BundlesFailover> failover = std::make_shared<BundlesFailover>();
  std::shared_ptr<AssetRequestProcessor> processor = std::make_shared<AssetRequestProcessor>();
};

TEST_F(LoadingOperationTest, AnOperationOfReadyRequestsIsDoneAtCreationAndWatchesNothing) {
  // Both lists have nothing left to load. The empty one has a total of 0, yet its TotalProgress
  // has to be 1, not the result of 0 / 0.
  for (const auto& names :
       {std::vector<std::string>{}, std::vector<std::string>{"op_memory", "op_memory"}}) {
    const auto operation = Load(names);
    int progressEvents = 0;
    operation->OnProgressChanged.Subscribe([&](LoadingOperation&) { ++progressEvents; });
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->IsWaiting());
    EXPECT_EQ(operation->TotalProgress(), 1.0f);
    EXPECT_EQ(operation->TotalBundles, static_cast<int32_t>(names.size()));
    int completions = 0;
    // The handler runs inside the call, so there is nothing to remove later and the returned id is
    // 0.
    EXPECT_EQ(operation->AddOnComplete([&](LoadingOperation&) { ++completions; }), 0u);
    EXPECT_EQ(completions, 1);  // at the moment it is added
    EXPECT_EQ(progressEvents, 0);
    EXPECT_TRUE(processor->RequestProcessed.IsEmpty());
  }
}

TEST_F(LoadingOperationTest, ProgressComesOncePerFinishedBundleAndCompletionAfterTheLast) {
  // The first request starts inside the call, before the operation watches: it is seen done.
  loader->scripts["op_a"] = {.steps = 3};
  // More steps than op_a, so that a frame can be observed in which op_b is partly loaded.
  loader->scripts["op_b"] = {.steps = 6};
  const auto operation = Load({"op_a", "op_b", "op_c", "op_d"});
  // Shares the processor with the first operation but is already complete, so the first one's
  // pending work must not affect it.
  const auto other = Load({"op_memory"});
  std::vector<std::string> events;
  operation->OnProgressChanged.Subscribe([&](LoadingOperation& op) {
    events.push_back("progress " + std::to_string(op.LoadedBundles));
  });
  operation->AddOnComplete([&](LoadingOperation& op) {
    events.push_back("complete " + std::to_string(op.LoadedBundles));
  });
  const auto removed =
      operation->AddOnComplete([&](LoadingOperation&) { events.emplace_back("removed"); });
  operation->RemoveOnComplete(removed);

  EXPECT_EQ(operation->CurrentBundleProgress(), 0.0f);
  while (operation->LoadedBundles < 1) RunFrame();
  // One finished bundle of four gives 1 / 4 = 0.25.
  EXPECT_EQ(operation->TotalProgress(), 0.25f);
  RunFrame();  // op_b runs: it is the current bundle
  EXPECT_GT(operation->CurrentBundleProgress(), 0.0f);
  EXPECT_LT(operation->CurrentBundleProgress(), 1.0f);
  RunFrames(20);

  EXPECT_TRUE(operation->IsDone());
  // LoadedBundles is raised before the handlers run, so the last progress event and the completion
  // both read 4. The removed handler leaves no entry.
  EXPECT_EQ(events, (std::vector<std::string>{"progress 1", "progress 2", "progress 3",
                                              "progress 4", "complete 4"}));
  // Once its last request ends, the operation must have dropped its subscriptions to both
  // processor events.
  EXPECT_TRUE(processor->RequestProcessed.IsEmpty());
  EXPECT_TRUE(processor->RequestStarted.IsEmpty());
  EXPECT_TRUE(other->IsDone());
}

TEST_F(LoadingOperationTest, AFailedBundleAndTheRequestsItDropsCountAsLoadedWithTheError) {
  loader->scripts["op_b"] = {.steps = 1, .failingAttempts = 1};
  const auto operation = Load({"op_a", "op_b", "op_c"});  // op_c waits behind the limit of 1
  bool completed = false;
  operation->AddOnComplete([&](LoadingOperation&) { completed = true; });
  RunFrames(10);
  EXPECT_TRUE(completed);
  // The count covers finished requests, not successes: op_a loaded, op_b failed and op_c was
  // dropped. Errors() is what tells them apart.
  EXPECT_EQ(operation->LoadedBundles, 3);
  const auto errors = operation->Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].ResponseCode, 404);
  EXPECT_EQ(errors[0].Path, "assets/bundles/op_b");
  // The dropped op_c carries op_b's error unchanged, including op_b's path, so the path does not
  // identify the request that was dropped.
  EXPECT_EQ(errors[1], errors[0]);
  EXPECT_EQ(loader->Attempts("op_c"), 0);
}

TEST_F(LoadingOperationTest, ACombinedOperationCompletesWithItsLastPartAndShowsTheLargerFigures) {
  loader->scripts["op_c"] = {.steps = 3};
  loader->scripts["op_a"] = {.steps = 8, .failingAttempts = 1};
  const auto done = Load({"op_memory"});
  const auto open = Load({"op_c", "op_a"});
  const auto combined = LoadingOperationExtensions::Concat(done, open);
  EXPECT_FALSE(combined->IsDone());
  // Bundle counts are sums over the parts: 1 + 2 in total, and 1 + 0 loaded so far.
  EXPECT_EQ(combined->TotalBundles, 3);
  EXPECT_EQ(combined->LoadedBundles, 1);
  int progressEvents = 0;
  int completions = 0;
  combined->OnProgressChanged.Subscribe([&](LoadingOperation&) { ++progressEvents; });
  combined->AddOnComplete([&](LoadingOperation&) { ++completions; });

  // Runs until op_a, the second request, shows progress. The limit of ten frames makes a stalled
  // loader fail the checks below rather than hang the test.
  for (int frame = 0; frame < 10 && open->CurrentBundleProgress() == 0.0f; ++frame) RunFrame();
  // Current progress is the larger of the two parts' values, not a sum or an average.
  EXPECT_EQ(combined->CurrentBundleProgress(), open->CurrentBundleProgress());
  EXPECT_GT(combined->CurrentBundleProgress(), done->CurrentBundleProgress());
  RunFrames(20);
  EXPECT_TRUE(combined->IsDone());
  EXPECT_EQ(completions, 1);
  // One event for op_c and one for the failed op_a; the part that was already done adds none.
  EXPECT_EQ(progressEvents, 2);
  EXPECT_EQ(combined->LoadedBundles, 3);
  EXPECT_EQ(combined->Errors(), open->Errors());
  EXPECT_EQ(combined->Errors().size(), 1u);
}

TEST_F(LoadingOperationTest, ARoutineYieldingAnOperationGoesOnWhenItIsDone) {
  loader->scripts["op_a"] = {.steps = 5};
  const auto operation = Load({"op_a"});
  bool resumed = false;
  // The operation and the flag are parameters, not captures: parameters live in the coroutine
  // frame, while captures would die with the temporary lambda at the end of this statement.
  holder->StartRoutine(
      [](std::shared_ptr<BundlesLoadingOperation> op, bool& flag) -> platform::engine::Routine {
        co_yield op;
        flag = true;
      }(operation, resumed));
  while (!operation->IsDone()) {
    EXPECT_FALSE(resumed);
    RunFrame();
  }
  // One more frame lets the routine notice the completion, which may come after its own turn in
  // the last frame.
  RunFrame();
  EXPECT_TRUE(resumed);
}

}  // namespace
}  // namespace bundles
