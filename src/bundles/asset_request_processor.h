#pragma once

// Turns requests for bundles into loads and decides which run when. Three layers in a fixed
// order of precedence: memory (asset loads from bundles in memory), cached (local bundles and
// those in the engine's bundle cache) and network (downloads). Each bundle layer keeps three
// first-in-first-out lists by DownloadPriority and shares one BundleRequest among every request
// for the same bundle while it waits or runs. One processing loop (a LoopingCoroutine on the
// manager's component) runs passes: the first ready layer fills its active set up to its limit,
// every active routine is stepped once, then each is stepped once more, one per frame; the loop
// ends when no layer is ready and the next request wakes it.
//
// A bundle that fails its last attempt resets its layer; the requests the reset drops are ended
// with the failing request's error, so no operation waits for ever. Unload ends the pending
// requests with an error without events. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/creator_thread.h"
#include "base/event_handlers.h"
#include "bundles/asset_bundle_loader.h"
#include "bundles/asset_bundle_storage.h"
#include "bundles/bundle_manifest.h"
#include "bundles/bundle_requests.h"
#include "bundles/bundles_failover.h"
#include "bundles/looping_coroutine.h"
#include "platform/engine/component.h"
#include "platform/engine/routines.h"

namespace bundles {

class AssetRequestProcessor;

// One routine of a layer's active set, with the bundle request it carries (none in memory).
struct LayerRoutine {
  std::shared_ptr<platform::engine::IRoutine> Routine;
  std::shared_ptr<BundleRequest> Request;
};

class LayerProcessor {
 public:
  LayerProcessor(LoadingLayer layerId, AssetRequestProcessor& requestProcessor)
      : LayerId(layerId), RequestProcessor(requestProcessor) {}
  virtual ~LayerProcessor() = default;
  LayerProcessor(const LayerProcessor&) = delete;
  LayerProcessor& operator=(const LayerProcessor&) = delete;

  // "Memory", "Cached" or "Network".
  std::string ToString() const;
  virtual int32_t MaxInProcessingDefault() const { return 10; }
  virtual LayerRoutine NextProcessing() = 0;
  virtual bool ReadyToProcess() const = 0;
  virtual bool HasRequestsInQueue() const = 0;
  virtual void Reset() = 0;

  // Work is queued and the active set has room.
  bool IsIdling() const;
  // Fills the active set from the queue while idling, then raises Started.
  void Start();
  // Steps every active routine once, dropping those that ended; answers ReadyToProcess().
  bool Proceed();
  // Empties the active set and raises Finished.
  void Finish();
  // Takes a routine that ended out of the active set.
  void DropEnded(const std::shared_ptr<platform::engine::IRoutine>& routine);
  void SetMaxInProcessing(int32_t max) { MaxInProcessing = max; }
  void ResetMaxInProcessing() { MaxInProcessing = MaxInProcessingDefault(); }

  // The active routines in start order.
  const std::vector<LayerRoutine>& Active() const noexcept { return _active; }
  // Moves on at every Reset, so a pass can tell its layer was reset under it.
  uint64_t ResetGeneration() const noexcept { return _resetGeneration; }

  const LoadingLayer LayerId;
  AssetRequestProcessor& RequestProcessor;
  base::MulticastEvent<BundleObjectRequest&> StartedRequest;
  base::MulticastEvent<BundleObjectRequest&> FinishedRequest;
  base::MulticastEvent<const LoadingFailedError&> RequestFailed;
  base::MulticastEvent<> Started;
  base::MulticastEvent<> Finished;
  bool IsPaused = false;
  int32_t MaxInProcessing = 10;

 protected:
  void ClearActive() {
    _active.clear();
    ++_resetGeneration;
  }

  std::vector<LayerRoutine> _active;

 private:
  uint64_t _resetGeneration = 0;
};

// The cached and the network layer.
class LoadBundleLayerProcessor final : public LayerProcessor {
 public:
  struct QueuedRequest {
    std::shared_ptr<BundleRequest> Request;
    DownloadPriority Priority;
  };

  using LayerProcessor::LayerProcessor;

  void Initialize(std::shared_ptr<BundlesFailover> failover) { _failover = std::move(failover); }

  // The one request of the bundle in this layer: a waiting one moves to the end of a higher
  // priority's list (never lower, never once started); a new one is queued.
  std::shared_ptr<BundleRequest> TakeOrEnqueue(const BundleInfoPtr& bundleInfo,
                                               DownloadPriority priority) {
    return TakeOrEnqueue(bundleInfo, priority, std::nullopt);
  }
  // The same, a new request's IsDownloaded being `isDownloaded` when given (the storage's answer
  // of the same moment), else the storage's.
  std::shared_ptr<BundleRequest> TakeOrEnqueue(const BundleInfoPtr& bundleInfo,
                                               DownloadPriority priority,
                                               std::optional<bool> isDownloaded);
  // The queued request of the bundle, or none.
  const QueuedRequest* QueuedRequestBy(const BundleInfo& info) const;

  LayerRoutine NextProcessing() override;
  bool ReadyToProcess() const override;
  bool HasRequestsInQueue() const override;
  // Clears the pause, the active set, the lists and the queued requests.
  void Reset() override;
  // Resets the layer and ends every request it still held, waiting or running, with the error
  // "Bundle loading was stopped", without events.
  void EndPendingAndReset();

  std::size_t QueuedCount() const noexcept { return _queueCache.size(); }

 private:
  std::deque<std::shared_ptr<BundleRequest>>& PickQueue(DownloadPriority priority);
  std::shared_ptr<BundleRequest> Dequeue();
  platform::engine::Routine ProcessRequest(std::shared_ptr<BundleRequest> request);
  std::vector<std::shared_ptr<BundleRequest>> PendingRequests() const;

  // Every request from its queuing until its routine ends, by bundle info identity.
  std::unordered_map<const BundleInfo*, QueuedRequest> _queueCache;
  std::deque<std::shared_ptr<BundleRequest>> _lowPriorityRequests;
  std::deque<std::shared_ptr<BundleRequest>> _normalPriorityRequests;
  std::deque<std::shared_ptr<BundleRequest>> _highPriorityRequests;
  std::shared_ptr<BundlesFailover> _failover;
};

// The memory layer: asset loads from bundles in memory, one routine that takes every queued
// request at its first step and loads them one after another.
class LoadAssetLayerProcessor final : public LayerProcessor {
 public:
  LoadAssetLayerProcessor(LoadingLayer layerId, AssetRequestProcessor& requestProcessor)
      : LayerProcessor(layerId, requestProcessor) {
    MaxInProcessing = 1;
  }

  int32_t MaxInProcessingDefault() const override { return 1; }
  LayerRoutine NextProcessing() override;
  bool HasRequestsInQueue() const override { return !Requests.empty(); }
  bool ReadyToProcess() const override;
  // Clears the active set and the queue; the pause stays.
  void Reset() override;

  std::deque<std::shared_ptr<EditableBundleAssetRequest>> Requests;

 private:
  platform::engine::Routine ProcessQueued();
  platform::engine::Routine LoadQueuedAsset(std::shared_ptr<EditableBundleAssetRequest> request);
};

class AssetRequestProcessor {
 public:
  AssetRequestProcessor();
  ~AssetRequestProcessor();
  AssetRequestProcessor(const AssetRequestProcessor&) = delete;
  AssetRequestProcessor& operator=(const AssetRequestProcessor&) = delete;

  // Gives the failover to the bundle layers, subscribes every layer and creates the processing
  // loop over `routineHolder` (not started); no factory: a LoopingCoroutineFactory.
  void Initialize(platform::engine::Component& routineHolder,
                  std::shared_ptr<IAssetBundleStorage> storage,
                  std::shared_ptr<IAssetBundleLoader> loader,
                  std::shared_ptr<BundlesFailover> failover,
                  std::shared_ptr<ILoopingCoroutineFactory> loopFactory = nullptr);
  // The bundle's one request: ready at once from memory, else shared in the cached layer (local
  // or downloaded bundles) or the network layer; then wakes the loop. Both requests are for the
  // thread that made the processor (the main thread): another one's is an
  // InvalidOperationException.
  std::shared_ptr<BundleRequest> RequestBundle(const BundleInfoPtr& bundleInfo,
                                               DownloadPriority priority);
  // RequestBundle of each in turn, while the cache files of the remote ones not in memory are
  // read ahead (platform::engine::BundleCache::ReadAhead): those the call loads from the cache
  // are read on a second thread while the ones before them are checked.
  std::vector<std::shared_ptr<BundleRequest>> RequestBundles(
      const std::vector<BundleInfoPtr>& bundleInfos, DownloadPriority priority);
  // Loads the asset at once from its bundle in memory; without the bundle in memory logs an
  // error and leaves the request without asset.
  void RequestAssetLoad(EditableBundleAssetRequest& request);
  // Unsubscribes and resets every layer (pending requests end with an error, without events),
  // drops the handlers of the processor's events and stops the loop.
  void Unload();

  void Pause(LoadingLayer layer) { Layer(layer).IsPaused = true; }
  void Unpause(LoadingLayer layer);
  void SetMaxInProcessingFor(LoadingLayer layer, int32_t max) {
    Layer(layer).SetMaxInProcessing(max);
  }
  void ResetsetMaxInProcessing(LoadingLayer layer) { Layer(layer).ResetMaxInProcessing(); }
  base::HandlerId SubscribeStart(LoadingLayer layer, std::function<void()> handler) {
    return Layer(layer).Started.Subscribe(std::move(handler));
  }
  base::HandlerId SubscribeFinished(LoadingLayer layer, std::function<void()> handler) {
    return Layer(layer).Finished.Subscribe(std::move(handler));
  }

  // The layer of that id; another value is an ArgumentOutOfRangeException.
  LayerProcessor& Layer(LoadingLayer layer);
  LoadAssetLayerProcessor& MemoryLayer() noexcept { return _memoryLayer; }
  LoadBundleLayerProcessor& CachedLayer() noexcept { return _cachedLayer; }
  LoadBundleLayerProcessor& NetworkLayer() noexcept { return _networkLayer; }

  base::MulticastEvent<BundleObjectRequest&> RequestProcessed;
  base::MulticastEvent<BundleObjectRequest&> RequestStarted;
  base::MulticastEvent<const LoadingFailedError&> RequestFailed;

  std::shared_ptr<IAssetBundleStorage> Storage;
  std::shared_ptr<IAssetBundleLoader> Loader;

 private:
  struct LayerSubscription {
    base::HandlerId finished = 0;
    base::HandlerId started = 0;
    base::HandlerId failed = 0;
  };

  platform::engine::Routine ProcessingLoop();
  LayerProcessor* PickReadyLayer();
  void Subscribe(LayerProcessor& layer, LayerSubscription& subscription);
  void Unsubscribe(LayerProcessor& layer, LayerSubscription& subscription);

  LoadAssetLayerProcessor _memoryLayer;
  LoadBundleLayerProcessor _cachedLayer;
  LoadBundleLayerProcessor _networkLayer;
  std::array<LayerProcessor*, 3> _prioritizedlayers;
  std::array<LayerSubscription, 3> _subscriptions;
  bool _subscribed = false;
  // The thread that made the processor, the only one its requests may come from.
  base::CreatorThread _thread;
  // Last, so it goes first and stops its routine before the layers go.
  std::shared_ptr<ILoopingCoroutine> _processingLoop;
};

}  // namespace bundles
