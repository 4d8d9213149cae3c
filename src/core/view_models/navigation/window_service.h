#pragma once

// The window services of the view side. Each keeps a chain of the requests it shows and works on
// the main thread: Open and Close queue their step for the next main-thread turn.

#include <memory>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/app_contracts.h"
#include "core/view_models/navigation/window_request.h"

namespace core {

class IWindowService {
 public:
  virtual ~IWindowService() = default;

  // The top request of the chain, or empty.
  virtual std::shared_ptr<IWindowRequest> Current() const = 0;
  // The requests held, from the top one down.
  virtual std::vector<std::shared_ptr<IWindowRequest>> Chain() const = 0;
  // A request with an Id is ArgumentException "request already opened". The opening
  // step skips a request that is cancelled by then, shows the window, adds the request to the
  // chain and calls its Opened with an id counting up from 1.
  virtual void Open(std::shared_ptr<IWindowRequest> request) = 0;
  // A request without an Id is ArgumentException "request not opened". The closing step
  // hides the window, removes the request from the chain and calls its Closed.
  virtual void Close(std::shared_ptr<IWindowRequest> request) = 0;
  // Raised after each open and close the service carried out.
  virtual base::MulticastEvent<>& ChainChanged() = 0;
};

// Forms: a stack; opening a form hides the one below, closing the top one shows the next.
class IFormService : public virtual IWindowService, public virtual IService {};

// Opening hides all others; a request whose name is open already is ignored.
class ISingleFormService : public virtual IWindowService, public virtual IService {};

// Stacked popups; the top one takes input.
class IPopupService : public virtual IWindowService, public virtual IService {};

// Windows side by side (the HUD and Tooltips layers).
class INotificationWindowService : public virtual IWindowService, public virtual IService {};

}  // namespace core
