/*
 * Open and Close check the request's id and record the ask on the calling thread, then queue
 * OpenStep or CloseStep, which changes the chain, records the outcome and tells the request. The
 * mutex covers only the fields: it is released before the hook, the request's Opened and Closed
 * and ChainChanged run, because any of them may call back into this service and std::mutex is not
 * recursive.
 */
#include "support/view_models/recording_window_service.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"

namespace core::test {

RecordingWindowService::RecordingWindowService(Kind kind,
                                               std::shared_ptr<IMainThreadEvents> mainThreadEvents)
    : _kind(kind), _mainThreadEvents(std::move(mainThreadEvents)) {}

std::shared_ptr<IWindowRequest> RecordingWindowService::Current() const {
  std::lock_guard lock(_mutex);
  return _chain.empty() ? nullptr : _chain.front();
}

std::vector<std::shared_ptr<IWindowRequest>> RecordingWindowService::Chain() const {
  std::lock_guard lock(_mutex);
  return _chain;
}

void RecordingWindowService::Open(std::shared_ptr<IWindowRequest> request) {
  if (request->Id()) throw base::ArgumentException("request already opened", "request");
  {
    std::lock_guard lock(_mutex);
    Add("Open", *request);
  }
  // The queued step shares ownership of the request but holds a plain `this`, so the service must
  // outlive the steps still waiting.
  _mainThreadEvents->Enqueue("RecordingWindowService.Open", [this, request] { OpenStep(request); });
}

void RecordingWindowService::Close(std::shared_ptr<IWindowRequest> request) {
  if (!request->Id()) throw base::ArgumentException("request not opened", "request");
  {
    std::lock_guard lock(_mutex);
    Add("Close", *request);
  }
  _mainThreadEvents->Enqueue("RecordingWindowService.Close",
                             [this, request] { CloseStep(request); });
}

void RecordingWindowService::OpenStep(const std::shared_ptr<IWindowRequest>& request) {
  std::function<void()> beforeShow;
  {
    std::lock_guard lock(_mutex);
    if (_uninitialized) {
      logging::LogManager::GetLogger<RecordingWindowService>().Warn(
          "Window cannot be opened service is uninitialized");
      return;
    }
    if (request->IsCancelled()) {
      Add("Skip", *request);
      return;
    }
    // With "A" open, a second request named "A" ends here without an id or a change notice; the
    // other kinds would stack it on top.
    if (_kind == Kind::SingleForm &&
        std::any_of(_chain.begin(), _chain.end(),
                    [&](const auto& open) { return open->Name() == request->Name(); })) {
      Add("Ignore", *request);
      return;
    }
    // Copied under the lock and called outside it, so the hook may itself call Open, Close or
    // SetBeforeShow.
    beforeShow = _beforeShow;
  }
  if (beforeShow) beforeShow();
  int32_t id = 0;
  {
    std::lock_guard lock(_mutex);
    Add("Show", *request);
    // New windows go to the front, which Current returns: opening A then B gives ids 1 and 2 and
    // the chain B, A. Ids are not reused after a close.
    _chain.insert(_chain.begin(), request);
    id = ++_lastId;
  }
  request->Opened(id);
  _chainChanged.Raise();
}

void RecordingWindowService::CloseStep(const std::shared_ptr<IWindowRequest>& request) {
  {
    std::lock_guard lock(_mutex);
    auto found = std::find(_chain.begin(), _chain.end(), request);
    if (found == _chain.end()) throw base::InvalidOperationException("Request not found");
    Add("Hide", *request);
    _chain.erase(found);
  }
  request->Closed();
  _chainChanged.Raise();
}

void RecordingWindowService::Shutdown() {
  std::vector<std::shared_ptr<IWindowRequest>> chain;
  {
    std::lock_guard lock(_mutex);
    _uninitialized = true;
    // The swap empties the chain before any Closed runs, so a handler that asks for Current gets
    // null. A second Shutdown finds nothing to hide and raises no notice.
    chain.swap(_chain);
    for (const auto& request : chain) Add("Hide", *request);
  }
  for (const auto& request : chain) request->Closed();
  if (!chain.empty()) _chainChanged.Raise();
}

base::Task RecordingWindowService::OnUninitialize() {
  Shutdown();
  return Service::OnUninitialize();
}

std::vector<RecordingWindowService::Record> RecordingWindowService::Records() const {
  std::lock_guard lock(_mutex);
  return _records;
}

void RecordingWindowService::SetBeforeShow(std::function<void()> hook) {
  std::lock_guard lock(_mutex);
  _beforeShow = std::move(hook);
}

void RecordingWindowService::Add(const char* op, const IWindowRequest& request) {
  _records.push_back({op, request.Name(), request.LayerId()});
}

}  // namespace core::test
