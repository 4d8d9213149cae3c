/*
 * Follows a set of bundle loads to its end. BundlesLoadingOperation recounts its ready requests
 * when the processor reports one processed, raises progress if the count changed, and at the full
 * count unsubscribes and calls the completion handlers. CombinedOperation listens to its parts in
 * the same way and adds up their counts. Both subscribe only once a shared_ptr owns them, and
 * their destructors take back what is still subscribed.
 */
#include "bundles/loading_operation.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"

namespace bundles {

float LoadingOperation::TotalProgress() const {
  // Asked first, so that an operation over no bundles, which is done from the start, answers 1 and
  // not 0.
  if (IsDone()) return 1.0f;
  if (TotalBundles == 0) return 0.0f;
  return static_cast<float>(LoadedBundles) / static_cast<float>(TotalBundles);
}

base::HandlerId LoadingOperation::AddOnComplete(CompleteHandler handler) {
  // An id of 0 means that nothing was kept, so there is nothing to remove later.
  if (!handler) return 0;
  if (IsDone()) {
    handler(*this);
    return 0;
  }
  const base::HandlerId id = base::NextHandlerId();
  _onComplete.push_back(CompleteEntry{id, std::move(handler)});
  return id;
}

void LoadingOperation::RemoveOnComplete(base::HandlerId id) {
  std::erase_if(_onComplete, [id](const CompleteEntry& entry) { return entry.id == id; });
}

const platform::engine::RoutineValue& LoadingOperation::Current() const {
  static const platform::engine::RoutineValue kNoOperationValue;
  return kNoOperationValue;
}

void LoadingOperation::RaiseComplete() {
  // The list is emptied before the calls, so a handler may add or remove others without disturbing
  // this loop. One removed during the loop is still called.
  const auto handlers = std::exchange(_onComplete, {});
  for (const auto& entry : handlers) entry.handler(*this);
}

BundlesLoadingOperation::BundlesLoadingOperation(
    std::vector<std::shared_ptr<BundleRequest>> bundlesRequests,
    std::shared_ptr<AssetRequestProcessor> processor)
    : _bundlesRequests(std::move(bundlesRequests)), _processor(std::move(processor)) {
  TotalBundles = static_cast<int32_t>(_bundlesRequests.size());
  LoadedBundles = CountReady();
  _isDone = LoadedBundles == TotalBundles;
}

std::shared_ptr<BundlesLoadingOperation> BundlesLoadingOperation::Create(
    std::vector<std::shared_ptr<BundleRequest>> bundlesRequests,
    std::shared_ptr<AssetRequestProcessor> processor) {
  if (!processor) throw base::ArgumentNullException("processor");
  auto operation =
      std::make_shared<BundlesLoadingOperation>(std::move(bundlesRequests), std::move(processor));
  if (operation->_isDone) return operation;
  // The operation owns the processor, so a strong pointer in the processor's events would form a
  // cycle and keep both alive. The lock inside each handler holds the operation until the call
  // returns, even if a completion handler drops its last other owner.
  std::weak_ptr<BundlesLoadingOperation> weak = operation;
  operation->_processedId =
      operation->_processor->RequestProcessed.Subscribe([weak](BundleObjectRequest&) {
        if (auto self = weak.lock()) self->OnRequestProcessed();
      });
  operation->_startedId =
      operation->_processor->RequestStarted.Subscribe([weak](BundleObjectRequest& request) {
        if (auto self = weak.lock()) self->OnRequestStarted(request);
      });
  return operation;
}

BundlesLoadingOperation::~BundlesLoadingOperation() { Unsubscribe(); }

void BundlesLoadingOperation::Unsubscribe() {
  // The id is zeroed as it is used, so the destructor does not unsubscribe again after a normal
  // completion.
  if (_processedId != 0) _processor->RequestProcessed.Unsubscribe(std::exchange(_processedId, 0));
  if (_startedId != 0) _processor->RequestStarted.Unsubscribe(std::exchange(_startedId, 0));
}

int32_t BundlesLoadingOperation::CountReady() const {
  return static_cast<int32_t>(
      std::count_if(_bundlesRequests.begin(), _bundlesRequests.end(),
                    [](const std::shared_ptr<BundleRequest>& r) { return r->IsReady(); }));
}

void BundlesLoadingOperation::OnRequestStarted(BundleObjectRequest& request) {
  for (const auto& own : _bundlesRequests) {
    // A request that is not in this list leaves the current one as it was.
    if (own.get() == &request) {
      _currentRequest = own;
      return;
    }
  }
}

void BundlesLoadingOperation::OnRequestProcessed() {
  if (_isDone) return;
  const int32_t ready = CountReady();
  if (ready == LoadedBundles) return;
  LoadedBundles = ready;
  OnProgressChanged.Raise(*this);
  // Both values are read again because a progress handler may lead back into this method. With 3
  // bundles, an outer call at 2 may find that a nested one reached 3 and completed; it must not
  // complete a second time.
  if (LoadedBundles != TotalBundles || _isDone) return;
  // Set before the handlers run, so they see a done operation and whatever they add to it runs at
  // once.
  _isDone = true;
  Unsubscribe();
  RaiseComplete();
}

float BundlesLoadingOperation::CurrentBundleProgress() const {
  return _currentRequest ? _currentRequest->Progress : 0.0f;
}

int64_t BundlesLoadingOperation::CurrentBundleBytes() const {
  return _currentRequest ? _currentRequest->DownloadedBytes : 0;
}

int64_t BundlesLoadingOperation::CurrentBundleTotalBytes() const {
  return _currentRequest ? _currentRequest->TotalBytes : 0;
}

std::vector<LoadingFailedError> BundlesLoadingOperation::Errors() const {
  std::vector<LoadingFailedError> errors;
  for (const auto& request : _bundlesRequests) {
    if (request->Error) errors.push_back(*request->Error);
  }
  return errors;
}

using CombinedOperation = LoadingOperationExtensions::CombinedOperation;

CombinedOperation::~CombinedOperation() {
  for (std::size_t i = 0; i < _combinedOperations.size(); ++i) {
    // Ids share the index of their part. The size tests cover a Watch that did not run or stopped
    // halfway, and a complete id of 0 stands for a part that was already done.
    if (i < _completeIds.size() && _completeIds[i] != 0) {
      _combinedOperations[i]->RemoveOnComplete(_completeIds[i]);
    }
    if (i < _progressIds.size())
      _combinedOperations[i]->OnProgressChanged.Unsubscribe(_progressIds[i]);
  }
}

void CombinedOperation::Watch() {
  // Throws std::bad_weak_ptr unless a shared_ptr owns the object, which is why this is not done in
  // the constructor.
  std::weak_ptr<CombinedOperation> weak = shared_from_this();
  for (const auto& part : _combinedOperations) {
    // A part already done calls back inside AddOnComplete. If every part is done, the whole
    // completes here, before a caller can add a handler; one added later then runs at once.
    _completeIds.push_back(part->AddOnComplete([weak](LoadingOperation&) {
      if (auto self = weak.lock()) self->OnOperationComplete();
    }));
    _progressIds.push_back(part->OnProgressChanged.Subscribe([weak](LoadingOperation&) {
      if (auto self = weak.lock()) {
        self->UpdateProgress();
        self->OnProgressChanged.Raise(*self);
      }
    }));
  }
  // Takes in what the parts had loaded before they were watched.
  UpdateProgress();
}

void CombinedOperation::UpdateProgress() {
  // Summed anew each time, so repeated calls do no harm: 2 of 3 and 1 of 5 give 3 of 8.
  int32_t total = 0;
  int32_t loaded = 0;
  for (const auto& part : _combinedOperations) {
    total += part->TotalBundles;
    loaded += part->LoadedBundles;
  }
  TotalBundles = total;
  LoadedBundles = loaded;
}

void CombinedOperation::OnOperationComplete() {
  // Each part reports its end, and the earlier ones stop here while another is pending. The flag
  // keeps completion single when several reports find every part done, as when both are done
  // before Watch.
  if (_completed || !IsDone()) return;
  _completed = true;
  UpdateProgress();
  RaiseComplete();
}

bool CombinedOperation::IsDone() const {
  return std::all_of(_combinedOperations.begin(), _combinedOperations.end(),
                     [](const std::shared_ptr<LoadingOperation>& part) { return part->IsDone(); });
}

float CombinedOperation::CurrentBundleProgress() const {
  float most = 0.0f;
  for (const auto& part : _combinedOperations) most = std::max(most, part->CurrentBundleProgress());
  return most;
}

int64_t CombinedOperation::CurrentBundleBytes() const {
  int64_t most = 0;
  for (const auto& part : _combinedOperations) most = std::max(most, part->CurrentBundleBytes());
  return most;
}

int64_t CombinedOperation::CurrentBundleTotalBytes() const {
  int64_t most = 0;
  for (const auto& part : _combinedOperations) {
    most = std::max(most, part->CurrentBundleTotalBytes());
  }
  return most;
}

std::vector<LoadingFailedError> CombinedOperation::Errors() const {
  std::vector<LoadingFailedError> errors;
  for (const auto& part : _combinedOperations) {
    for (auto& error : part->Errors()) errors.push_back(std::move(error));
  }
  return errors;
}

std::shared_ptr<LoadingOperation> LoadingOperationExtensions::Concat(
    std::shared_ptr<LoadingOperation> first, std::shared_ptr<LoadingOperation> second) {
  if (!first) throw base::ArgumentNullException("first");
  if (!second) throw base::ArgumentNullException("second");
  // The combination shares ownership of its parts, and being an operation itself it can be a part
  // of another.
  auto combined = std::make_shared<CombinedOperation>(
      std::vector<std::shared_ptr<LoadingOperation>>{std::move(first), std::move(second)});
  combined->Watch();
  return combined;
}

}  // namespace bundles
