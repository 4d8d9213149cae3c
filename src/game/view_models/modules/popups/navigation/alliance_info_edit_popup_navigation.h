#pragma once

// The alliance leadership's edit of the alliance's settings: the popup "AllianceInfoEditPopup" on
// the Popups layer, made with the current description, status (any value but 0 is open to new
// members) and minimum member level; the apply handler runs once the server has taken a change.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class AllianceInfoEditPopupNavigation final
    : public core::PopupNavigation<AllianceInfoEditPopupNavigation> {
 public:
  AllianceInfoEditPopupNavigation(std::string description, int32_t status, int32_t level)
      : PopupNavigation("AllianceInfoEditPopup", core::LayerId::Popups),
        Description(std::move(description)),
        Status(status),
        MinLevel(level) {}

  // A second handler is InvalidOperationException "Click handler already set"; the first stays.
  AllianceInfoEditPopupNavigation& IfApply(std::function<void()> handler) {
    if (_onApply) throw base::InvalidOperationException("Click handler already set");
    _onApply = std::move(handler);
    return *this;
  }

  // Runs the apply handler, if any.
  void Apply() {
    if (_onApply) _onApply();
  }

  std::string Description;
  int32_t Status;
  int32_t MinLevel;

 private:
  std::function<void()> _onApply;
};

}  // namespace game
