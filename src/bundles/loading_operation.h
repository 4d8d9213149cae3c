#pragma once

// The awaitable progress of a set of bundle loads: counts, the current bundle's progress and
// bytes, the errors, a progress event (once per finished bundle) and completion handlers. A
// routine that yields an operation waits until it is done; run as a routine of its own it lasts
// until then. Errors are never thrown: an operation with errors still completes. Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/event_handlers.h"
#include "bundles/asset_request_processor.h"
#include "bundles/bundle_manifest.h"
#include "bundles/bundle_requests.h"
#include "platform/engine/routines.h"

namespace bundles {

class LoadingOperation : public platform::engine::IWaitStep, public platform::engine::IRoutine {
 public:
  using CompleteHandler = std::function<void(LoadingOperation&)>;

  LoadingOperation() = default;
  LoadingOperation(const LoadingOperation&) = delete;
  LoadingOperation& operator=(const LoadingOperation&) = delete;

  bool IsWaiting() override { return !IsDone(); }
  virtual bool IsDone() const = 0;
  virtual float CurrentBundleProgress() const { return 0.0f; }
  virtual int64_t CurrentBundleBytes() const { return 0; }
  virtual int64_t CurrentBundleTotalBytes() const { return 0; }
  virtual std::vector<LoadingFailedError> Errors() const = 0;

  // 1 when done, else LoadedBundles / TotalBundles.
  float TotalProgress() const;

  // Added to a done operation the handler runs at once and is not kept (the answer is then 0).
  base::HandlerId AddOnComplete(CompleteHandler handler);
  void RemoveOnComplete(base::HandlerId id);

  // As a routine: lasts while the operation is not done, one frame at a time.
  bool MoveNext() override { return !IsDone(); }
  const platform::engine::RoutineValue& Current() const override;
  void Reset() override {}

  int32_t TotalBundles = 0;
  int32_t LoadedBundles = 0;
  int64_t LoadedBytes = 0;  // kept for callers; nothing sets them
  int64_t TotalBytes = 0;
  base::MulticastEvent<LoadingOperation&> OnProgressChanged;

 protected:
  // Calls the kept handlers in the order added, then lets them go.
  void RaiseComplete();

 private:
  struct CompleteEntry {
    base::HandlerId id;
    CompleteHandler handler;
  };
  std::vector<CompleteEntry> _onComplete;
};

// The operation over the requests of one load, watching the processor's events.
class BundlesLoadingOperation final : public LoadingOperation,
                                      public std::enable_shared_from_this<BundlesLoadingOperation> {
 public:
  // Done from the start when every request is ready (then it watches nothing).
  static std::shared_ptr<BundlesLoadingOperation> Create(
      std::vector<std::shared_ptr<BundleRequest>> bundlesRequests,
      std::shared_ptr<AssetRequestProcessor> processor);
  ~BundlesLoadingOperation() override;

  bool IsDone() const override { return _isDone; }
  float CurrentBundleProgress() const override;
  int64_t CurrentBundleBytes() const override;
  int64_t CurrentBundleTotalBytes() const override;
  // The error of each request that has one, in list order.
  std::vector<LoadingFailedError> Errors() const override;

  // Use Create.
  BundlesLoadingOperation(std::vector<std::shared_ptr<BundleRequest>> bundlesRequests,
                          std::shared_ptr<AssetRequestProcessor> processor);

 private:
  int32_t CountReady() const;
  void OnRequestStarted(BundleObjectRequest& request);
  void OnRequestProcessed();
  void Unsubscribe();

  bool _isDone = false;
  std::vector<std::shared_ptr<BundleRequest>> _bundlesRequests;
  std::shared_ptr<AssetRequestProcessor> _processor;
  std::shared_ptr<BundleRequest> _currentRequest;
  base::HandlerId _startedId = 0;
  base::HandlerId _processedId = 0;
};

struct LoadingOperationExtensions {
  // The parts together: done when every part is; the current bundle's figures are the largest
  // of the parts'; the errors part by part.
  class CombinedOperation final : public LoadingOperation,
                                  public std::enable_shared_from_this<CombinedOperation> {
   public:
    explicit CombinedOperation(std::vector<std::shared_ptr<LoadingOperation>> combinedOperations)
        : _combinedOperations(std::move(combinedOperations)) {}
    ~CombinedOperation() override;

    bool IsDone() const override;
    float CurrentBundleProgress() const override;
    int64_t CurrentBundleBytes() const override;
    int64_t CurrentBundleTotalBytes() const override;
    std::vector<LoadingFailedError> Errors() const override;

   private:
    friend struct LoadingOperationExtensions;
    void Watch();
    void UpdateProgress();
    void OnOperationComplete();

    std::vector<std::shared_ptr<LoadingOperation>> _combinedOperations;
    std::vector<base::HandlerId> _completeIds;
    std::vector<base::HandlerId> _progressIds;
    bool _completed = false;
  };

  static std::shared_ptr<LoadingOperation> Concat(std::shared_ptr<LoadingOperation> first,
                                                  std::shared_ptr<LoadingOperation> second);
};

}  // namespace bundles
