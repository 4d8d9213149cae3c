/*
 * Runs bundle and asset requests as coroutines in three layers, stepped by one processing loop.
 * RequestBundle puts a request into the cached or network layer and wakes the loop, which picks
 * the first ready layer, turns queued work into active routines and steps them; the processor
 * passes the layers' request events on. A routine being stepped may reset its own layer, so the
 * stepping code walks copies of the active set and compares reset generations. Initialize must
 * come before bundle requests, and the state is shared without locks, on one thread.
 */
#include "bundles/asset_request_processor.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"

namespace bundles {
namespace {

logging::ILog& AssetRequestProcessorLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AssetRequestProcessor");
  return log;
}

// The error of the requests still pending when the processor unloads.
constexpr const char* kLoadingStoppedMessage = "Bundle loading was stopped";

LoadingFailedError ProcessorFailure(const BundleInfo& info, std::string message) {
  return LoadingFailedError{info.ClientVersionInfo().BundlePath, std::nullopt, std::move(message)};
}

}  // namespace

std::string LayerProcessor::ToString() const { return std::string(bundles::ToString(LayerId)); }

// The size is cast to signed so that a limit of 0 or below leaves no room. With a limit of 10,
// four active routines and one queued request give true; ten active give false, whatever waits.
bool LayerProcessor::IsIdling() const {
  return HasRequestsInQueue() && static_cast<int64_t>(_active.size()) < MaxInProcessing;
}

// Each NextProcessing takes work off the queue: with a limit of 10, four active and eight queued,
// six are started and two stay. Started is raised once for the call, not once per routine.
void LayerProcessor::Start() {
  while (IsIdling()) {
    LayerRoutine next = NextProcessing();
    const bool held = std::any_of(_active.begin(), _active.end(),
                                  [&](const LayerRoutine& r) { return r.Routine == next.Routine; });
    if (held) break;
    _active.push_back(std::move(next));
  }
  Started.Raise();
}

bool LayerProcessor::Proceed() {
  const uint64_t generation = _resetGeneration;
  const std::vector<LayerRoutine> stepped = _active;  // keeps each routine alive for its step
  for (const LayerRoutine& entry : stepped) {
    // The routines left in the copy after a reset are dropped work and must not be stepped again.
    if (_resetGeneration != generation) break;
    if (entry.Routine->MoveNext()) continue;
    if (_resetGeneration != generation) break;
    DropEnded(entry.Routine);
  }
  return ReadyToProcess();
}

void LayerProcessor::DropEnded(const std::shared_ptr<platform::engine::IRoutine>& routine) {
  std::erase_if(_active, [&](const LayerRoutine& r) { return r.Routine == routine; });
}

void LayerProcessor::Finish() {
  _active.clear();
  Finished.Raise();
}

std::deque<std::shared_ptr<BundleRequest>>& LoadBundleLayerProcessor::PickQueue(
    DownloadPriority priority) {
  switch (priority) {
    case DownloadPriority::Regular:
      return _normalPriorityRequests;
    case DownloadPriority::High:
      return _highPriorityRequests;
    case DownloadPriority::Low:
      return _lowPriorityRequests;
  }
  throw base::ArgumentOutOfRangeException("priority");
}

// Also finds a request that is already running. The pointer leads into the map and holds only
// until that entry is erased or the layer is reset.
const LoadBundleLayerProcessor::QueuedRequest* LoadBundleLayerProcessor::QueuedRequestBy(
    const BundleInfo& info) const {
  const auto found = _queueCache.find(&info);
  return found == _queueCache.end() ? nullptr : &found->second;
}

std::shared_ptr<BundleRequest> LoadBundleLayerProcessor::TakeOrEnqueue(
    const BundleInfoPtr& bundleInfo, DownloadPriority priority, std::optional<bool> isDownloaded) {
  auto& target = PickQueue(priority);  // an unknown priority fails before anything changes
  const auto found = _queueCache.find(bundleInfo.get());
  if (found != _queueCache.end()) {
    QueuedRequest& queued = found->second;
    // Asked for at Low and then at High, a waiting request goes behind those already in the high
    // list; a later call at Regular leaves it there.
    if (static_cast<int32_t>(queued.Priority) < static_cast<int32_t>(priority)) {
      auto& old = PickQueue(queued.Priority);
      const auto at = std::find(old.begin(), old.end(), queued.Request);
      // A request missing from its list has been dequeued and is running, so it is shared as it is
      // and keeps its recorded priority.
      if (at != old.end()) {
        old.erase(at);
        queued.Priority = priority;
        target.push_back(queued.Request);
      }
    }
    return queued.Request;
  }
  auto request = std::make_shared<BundleRequest>(bundleInfo);
  request->IsDownloaded =
      isDownloaded ? *isDownloaded : RequestProcessor.Storage->HasDownloaded(*bundleInfo);
  target.push_back(request);
  _queueCache.emplace(bundleInfo.get(), QueuedRequest{request, priority});
  return request;
}

// A low request is taken only when the high and normal lists are both empty. The entry in
// _queueCache stays, so calls for the bundle made while it runs still find this request.
std::shared_ptr<BundleRequest> LoadBundleLayerProcessor::Dequeue() {
  auto& queue = !_highPriorityRequests.empty()     ? _highPriorityRequests
                : !_normalPriorityRequests.empty() ? _normalPriorityRequests
                                                   : _lowPriorityRequests;
  if (queue.empty()) throw base::InvalidOperationException("Nothing to process");
  auto request = std::move(queue.front());
  queue.pop_front();
  return request;
}

LayerRoutine LoadBundleLayerProcessor::NextProcessing() {
  auto request = Dequeue();
  return LayerRoutine{std::make_shared<platform::engine::Routine>(ProcessRequest(request)),
                      request};
}

bool LoadBundleLayerProcessor::ReadyToProcess() const {
  return !IsPaused && (!_active.empty() || HasRequestsInQueue());
}

bool LoadBundleLayerProcessor::HasRequestsInQueue() const {
  return !_lowPriorityRequests.empty() || !_normalPriorityRequests.empty() ||
         !_highPriorityRequests.empty();
}

// Dropped requests are neither marked ready nor given an error here. Code that must end them
// gathers PendingRequests first, since the cleared lists can no longer name them.
void LoadBundleLayerProcessor::Reset() {
  IsPaused = false;
  ClearActive();
  _lowPriorityRequests.clear();
  _normalPriorityRequests.clear();
  _highPriorityRequests.clear();
  _queueCache.clear();
}

// Skipping the ready ones leaves out a request whose own routine is calling: it is still in the
// active set while it reports its failure.
std::vector<std::shared_ptr<BundleRequest>> LoadBundleLayerProcessor::PendingRequests() const {
  std::vector<std::shared_ptr<BundleRequest>> pending;
  const auto add = [&pending](const std::shared_ptr<BundleRequest>& request) {
    if (request && !request->Ready &&
        std::find(pending.begin(), pending.end(), request) == pending.end()) {
      pending.push_back(request);
    }
  };
  for (const LayerRoutine& entry : _active) add(entry.Request);
  for (const auto& request : _highPriorityRequests) add(request);
  for (const auto& request : _normalPriorityRequests) add(request);
  for (const auto& request : _lowPriorityRequests) add(request);
  return pending;
}

void LoadBundleLayerProcessor::EndPendingAndReset() {
  const auto pending = PendingRequests();
  Reset();  // drops the running routines, which aborts their downloads
  for (const auto& request : pending) {
    request->Error = ProcessorFailure(*request->BundleInfo(), kLoadingStoppedMessage);
    request->Ready = true;
  }
}

platform::engine::Routine LoadBundleLayerProcessor::ProcessRequest(
    std::shared_ptr<BundleRequest> request) {
  StartedRequest.Raise(*request);
  const int32_t maxAttempts = _failover ? _failover->MaxAttempts() : 0;
  // The bound is inclusive: an Attempt of 0 with a MaxAttempts of 2 allows three loads, for 0, 1
  // and 2; without a failover only the load for 0 runs.
  while (request->Attempt <= maxAttempts) {
    // An error left from the last attempt would make a successful retry count as a failure below.
    request->Error.reset();
    {
      platform::engine::Routine load = RequestProcessor.Loader->LoadAssetBundle(request);
      for (;;) {
        bool more = false;
        try {
          more = load.MoveNext();
        } catch (const std::exception& e) {
          // more is still false here, so a throw ends the attempt just as a normal end does; only
          // the error tells them apart.
          request->Error = ProcessorFailure(*request->BundleInfo(), e.what());
        }
        if (!more) break;
        // The loop paces the routine; a wait the loader yields (a retry's delay) holds it here.
        if (const auto wait = load.Current().Wait()) {
          while (wait->IsWaiting()) co_yield {};
        } else {
          co_yield {};
        }
      }
    }
    if (!request->Error) break;
    // A retry stays in this routine, so the request keeps its place in the active set and counts
    // against the limit through every attempt and delay.
    ++request->Attempt;
    if (request->Attempt > maxAttempts) break;
  }
  // Ready is set and the entry erased before the events, so a handler that asks for the same
  // bundle again does not get this ended request from the layer.
  request->Ready = true;
  _queueCache.erase(request->BundleInfo().get());
  if (request->Error) {
    const LoadingFailedError error = *request->Error;
    // Handlers run before the pending requests are gathered, so what they queue in this layer is
    // dropped with the rest. What the FinishedRequest handlers queue comes after the reset and
    // stays.
    RequestFailed.Raise(error);
    // Ends the requests this failure drops once the failing one is reported.
    const auto pending = PendingRequests();
    // This empties the active set that holds the running routine itself; the copy held by the code
    // stepping it keeps it alive for the events below.
    Reset();
    FinishedRequest.Raise(*request);
    // All dropped requests are ended before the first of their events, so a handler that looks at
    // another of them finds it ready too.
    for (const auto& dropped : pending) {
      dropped->Error = error;
      dropped->Ready = true;
    }
    for (const auto& dropped : pending) FinishedRequest.Raise(*dropped);
    co_return;
  }
  FinishedRequest.Raise(*request);
}

LayerRoutine LoadAssetLayerProcessor::NextProcessing() {
  return LayerRoutine{std::make_shared<platform::engine::Routine>(ProcessQueued()), nullptr};
}

bool LoadAssetLayerProcessor::ReadyToProcess() const {
  return !IsPaused && (!_active.empty() || !Requests.empty());
}

void LoadAssetLayerProcessor::Reset() {
  ClearActive();
  Requests.clear();
}

// Assets queued after the first step are not picked up here: they stay in Requests, and with the
// default limit of 1 another routine takes them once this one has ended.
platform::engine::Routine LoadAssetLayerProcessor::ProcessQueued() {
  std::vector<platform::engine::Routine> loads;
  while (!Requests.empty()) {
    loads.push_back(LoadQueuedAsset(std::move(Requests.front())));
    Requests.pop_front();
  }
  for (auto& load : loads) {
    while (load.MoveNext()) co_yield {};
  }
}

platform::engine::Routine LoadAssetLayerProcessor::LoadQueuedAsset(
    std::shared_ptr<EditableBundleAssetRequest> request) {
  // The bundle is looked up when the load's turn comes, not at queuing, so it must still be in
  // memory then or GetAssetBundle fails.
  const auto bundle = RequestProcessor.Storage->GetAssetBundle(*request->BundleInfo());
  const auto load = bundle->LoadAssetAsync(request->FullUrl(), request->AssetType());
  StartedRequest.Raise(*request);
  while (!load->IsDone()) co_yield {};
  request->SetAsset(load->asset());
  FinishedRequest.Raise(*request);
}

AssetRequestProcessor::AssetRequestProcessor()
    : _memoryLayer(LoadingLayer::Memory, *this),
      _cachedLayer(LoadingLayer::Cached, *this),
      _networkLayer(LoadingLayer::Network, *this),
      _prioritizedlayers{&_memoryLayer, &_cachedLayer, &_networkLayer} {}

AssetRequestProcessor::~AssetRequestProcessor() {
  if (_processingLoop) _processingLoop->Abort();
}

LayerProcessor& AssetRequestProcessor::Layer(LoadingLayer layer) {
  switch (layer) {
    case LoadingLayer::Memory:
      return _memoryLayer;
    case LoadingLayer::Cached:
      return _cachedLayer;
    case LoadingLayer::Network:
      return _networkLayer;
  }
  throw base::ArgumentOutOfRangeException("layer");
}

void AssetRequestProcessor::Initialize(platform::engine::Component& routineHolder,
                                       std::shared_ptr<IAssetBundleStorage> storage,
                                       std::shared_ptr<IAssetBundleLoader> loader,
                                       std::shared_ptr<BundlesFailover> failover,
                                       std::shared_ptr<ILoopingCoroutineFactory> loopFactory) {
  _cachedLayer.Initialize(failover);
  _networkLayer.Initialize(std::move(failover));
  Storage = std::move(storage);
  Loader = std::move(loader);
  // A second Initialize without an Unload between keeps the subscriptions; subscribing again would
  // raise each processor event twice for one layer event.
  if (!_subscribed) {
    for (std::size_t i = 0; i < _prioritizedlayers.size(); ++i) {
      Subscribe(*_prioritizedlayers[i], _subscriptions[i]);
    }
    _subscribed = true;
  }
  if (!loopFactory) loopFactory = std::make_shared<LoopingCoroutineFactory>();
  // The old loop stops before it is replaced, or two loops could step the same layers.
  if (_processingLoop) _processingLoop->Abort();
  _processingLoop = loopFactory->Create(routineHolder, [this] { return ProcessingLoop(); });
}

void AssetRequestProcessor::Subscribe(LayerProcessor& layer, LayerSubscription& subscription) {
  subscription.finished = layer.FinishedRequest.Subscribe(
      [this](BundleObjectRequest& r) { RequestProcessed.Raise(r); });
  subscription.started =
      layer.StartedRequest.Subscribe([this](BundleObjectRequest& r) { RequestStarted.Raise(r); });
  subscription.failed = layer.RequestFailed.Subscribe(
      [this](const LoadingFailedError& error) { RequestFailed.Raise(error); });
}

void AssetRequestProcessor::Unsubscribe(LayerProcessor& layer, LayerSubscription& subscription) {
  layer.FinishedRequest.Unsubscribe(subscription.finished);
  layer.StartedRequest.Unsubscribe(subscription.started);
  layer.RequestFailed.Unsubscribe(subscription.failed);
  subscription = {};
}

std::shared_ptr<BundleRequest> AssetRequestProcessor::RequestBundle(const BundleInfoPtr& bundleInfo,
                                                                    DownloadPriority priority) {
  _thread.Check();
  if (!bundleInfo) throw base::ArgumentNullException("bundleInfo");
  if (!Storage) throw base::InvalidOperationException("The request processor is not initialized.");
  std::shared_ptr<BundleRequest> request;
  // A bundle in memory skips the layers: each call gets its own request, ready on return, and no
  // event is raised for it. Callers have to look at Ready before they wait for one.
  if (Storage->HasInMemory(*bundleInfo)) {
    request = std::make_shared<BundleRequest>(bundleInfo);
    request->Ready = true;
    request->FromCache = true;
  } else if (const bool downloaded = Storage->HasDownloaded(*bundleInfo);
             bundleInfo->IsLocal() || downloaded) {
    request = _cachedLayer.TakeOrEnqueue(bundleInfo, priority, downloaded);
  } else {
    request = _networkLayer.TakeOrEnqueue(bundleInfo, priority, downloaded);
  }
  // Waking comes after queuing, as a loop that finds no ready layer ends at once.
  if (_processingLoop) _processingLoop->TryWake();
  return request;
}

std::vector<std::shared_ptr<BundleRequest>> AssetRequestProcessor::RequestBundles(
    const std::vector<BundleInfoPtr>& bundleInfos, DownloadPriority priority) {
  _thread.Check();
  std::vector<platform::engine::BundleCache::CachedVersion> cached;
  if (Storage) {
    // A version not cached costs the reader one failed open.
    for (const auto& info : bundleInfos) {
      // Null entries are skipped only for the read-ahead: RequestBundle throws on one below, and
      // the requests queued before it stay queued.
      if (info && !info->IsLocal() && !Storage->HasInMemory(*info)) {
        cached.push_back({info->Name(), info->GetHash128()});
      }
    }
  }
  // Not named again, but it must live until every bundle has been requested.
  const platform::engine::BundleCache::ReadAhead ahead(std::move(cached));
  std::vector<std::shared_ptr<BundleRequest>> requests;
  requests.reserve(bundleInfos.size());
  for (const auto& info : bundleInfos) requests.push_back(RequestBundle(info, priority));
  return requests;
}

void AssetRequestProcessor::RequestAssetLoad(EditableBundleAssetRequest& request) {
  _thread.Check();
  const BundleInfo& info = *request.BundleInfo();
  if (!Storage || !Storage->HasInMemory(info)) {
    AssetRequestProcessorLog().ErrorFormat(
        "Requested asset load ({0}) but the corresponding bundle was not loaded in memory. You "
        "are doing something wrong.",
        request.FullUrl());
    return;
  }
  const auto bundle = Storage->GetAssetBundle(info);
  // This path raises no events, and a null result leaves the request untouched.
  if (auto asset = bundle->LoadAsset(request.FullUrl(), request.AssetType())) {
    request.SetAsset(std::move(asset));
  }
}

// Storage, Loader and the handlers of the layers' own Started and Finished events are kept. Layer
// events reach the processor's events again only after another Initialize.
void AssetRequestProcessor::Unload() {
  if (_subscribed) {
    for (std::size_t i = 0; i < _prioritizedlayers.size(); ++i) {
      Unsubscribe(*_prioritizedlayers[i], _subscriptions[i]);
    }
    _subscribed = false;
  }
  _memoryLayer.Reset();
  _cachedLayer.EndPendingAndReset();
  _networkLayer.EndPendingAndReset();
  RequestProcessed.Clear();
  RequestStarted.Clear();
  RequestFailed.Clear();
  if (_processingLoop) _processingLoop->Abort();
}

// The loop may have ended with only paused work left, so clearing the flag alone would leave that
// work waiting for the next request.
void AssetRequestProcessor::Unpause(LoadingLayer layer) {
  Layer(layer).IsPaused = false;
  if (_processingLoop) _processingLoop->TryWake();
}

// Asked anew after each pass: cached work that arrives during a network pass goes ahead of the
// next one but does not interrupt the current one.
LayerProcessor* AssetRequestProcessor::PickReadyLayer() {
  for (LayerProcessor* layer : _prioritizedlayers) {
    if (layer->ReadyToProcess()) return layer;
  }
  return nullptr;
}

platform::engine::Routine AssetRequestProcessor::ProcessingLoop() {
  for (;;) {
    LayerProcessor* layer = PickReadyLayer();
    if (!layer) co_return;
    if (layer->IsIdling()) layer->Start();
    // Read after Start, since a Started handler may reset the layer; only later resets cut the
    // pass short.
    const uint64_t generation = layer->ResetGeneration();
    const bool ready = layer->Proceed();
    // After a reset the pass has nothing left to finish, so a layer is picked again and Finished
    // is not raised.
    if (layer->ResetGeneration() != generation) continue;
    if (!ready) {
      layer->Finish();
      continue;
    }
    // Proceed has stepped the whole set without yielding; this second round spends a frame on each
    // routine. Three active routines thus get up to two steps each over three frames.
    const std::vector<LayerRoutine> produced = layer->Active();
    if (produced.empty()) {
      co_yield false;  // work that cannot start (a limit of 0) waits a frame, not the loop
      continue;
    }
    for (const LayerRoutine& entry : produced) {
      // Checked before each step, because frames pass between them and a final failure may have
      // reset the layer. A pause is not checked here: it takes effect when a layer is next picked.
      if (layer->ResetGeneration() != generation) break;
      const bool more = entry.Routine->MoveNext();
      if (!more && layer->ResetGeneration() == generation) layer->DropEnded(entry.Routine);
      co_yield more;
    }
  }
}

}  // namespace bundles
