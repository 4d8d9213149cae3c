#pragma once

#include <memory>

#include "core/view_models/navigation/tooltip_request.h"

namespace core {

// The view side's tooltips: one at a time. It never calls back into a request. Main thread.
class ITooltipService {
 public:
  virtual ~ITooltipService() = default;

  // The shown request, or empty.
  virtual std::shared_ptr<ITooltipRequest> Current() const = 0;
  virtual bool IsPausedOpening() const = 0;
  // Pauses opening and closes the shown tooltip.
  virtual void StopOpening() = 0;
  virtual void ResumeOpening() = 0;
  // Closes the shown tooltip, then shows the request's template with its view config.
  virtual void Open(std::shared_ptr<ITooltipRequest> request) = 0;
  // Closes whatever tooltip is shown.
  virtual void Close() = 0;
};

}  // namespace core
