#pragma once

// A window service that stands in for the views: it keeps the chain and ids as the real services
// do and records what it was asked and what it did, in order. One class serves each of the four
// window-service interfaces; the kind given to the constructor picks the single-form rule (a
// request whose name is open already is ignored). Open and Close queue their step on the main
// thread through the given IMainThreadEvents, as the view side does; the steps run the requests'
// Opened and Closed outside the lock. Any thread may call it and read the records.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/navigation/window_service.h"

namespace core::test {

class RecordingWindowService : public Service,
                               public IFormService,
                               public ISingleFormService,
                               public IPopupService,
                               public INotificationWindowService {
 public:
  enum class Kind { Form, SingleForm, Popup, Notification };

  // op: "Open" and "Close" when asked; "Show", "Hide" when a step carried it out; "Skip" for a
  // request cancelled before its opening step; "Ignore" for a single-form name open already.
  struct Record {
    std::string op;
    std::string name;
    int32_t layer = 0;
    friend bool operator==(const Record&, const Record&) = default;
  };

  RecordingWindowService(Kind kind, std::shared_ptr<IMainThreadEvents> mainThreadEvents);

  std::shared_ptr<IWindowRequest> Current() const override;
  std::vector<std::shared_ptr<IWindowRequest>> Chain() const override;
  void Open(std::shared_ptr<IWindowRequest> request) override;
  void Close(std::shared_ptr<IWindowRequest> request) override;
  base::MulticastEvent<>& ChainChanged() override { return _chainChanged; }

  // Closes every request of the chain at once, as a service does at shutdown; later opening
  // steps only warn "Window cannot be opened service is uninitialized". Main thread.
  void Shutdown();

  std::vector<Record> Records() const;
  // Runs in the opening step after the cancel check, before the window is shown (a race point).
  void SetBeforeShow(std::function<void()> hook);

 protected:
  base::Task OnUninitialize() override;

 private:
  void OpenStep(const std::shared_ptr<IWindowRequest>& request);
  void CloseStep(const std::shared_ptr<IWindowRequest>& request);
  void Add(const char* op, const IWindowRequest& request);  // with _mutex held

  const Kind _kind;
  const std::shared_ptr<IMainThreadEvents> _mainThreadEvents;
  base::MulticastEvent<> _chainChanged;
  mutable std::mutex _mutex;                            // guards the fields below
  std::vector<std::shared_ptr<IWindowRequest>> _chain;  // top first
  std::vector<Record> _records;
  std::function<void()> _beforeShow;
  int32_t _lastId = 0;
  bool _uninitialized = false;
};

}  // namespace core::test
