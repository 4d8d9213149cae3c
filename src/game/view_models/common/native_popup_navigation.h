#pragma once

// A system message box to show: caption, message, a set of buttons and whether the system may
// dismiss it without one. The navigation keeps no state of its own: each Open builds a new
// request (button texts localised then) and shows another box. Made with make_shared; a request
// keeps its navigation alive until the platform lets the box go.
//
// Threads: set the fields and handlers, then call Open on any thread; the handlers run on the
// main thread (the hand-off publishes what was set before Open). Caption, Message and
// Cancelable are read when the box is shown, so they are not changed after Open.

#include <functional>
#include <memory>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/native_popup_service.h"

namespace game {

class NativePopupNavigation : public std::enable_shared_from_this<NativePopupNavigation> {
 public:
  using OpenHandler = std::function<void(NativePopupNavigation&)>;
  using ClickHandler = std::function<void(NativePopupNavigation&, DialogButton)>;

  NativePopupNavigation(std::string caption, std::string message, DialogButton buttons,
                        bool cancelable);
  NativePopupNavigation(const NativePopupNavigation&) = delete;
  NativePopupNavigation& operator=(const NativePopupNavigation&) = delete;
  virtual ~NativePopupNavigation() = default;

  // Store the handler once; a second call is InvalidOperationException "Handler already set".
  NativePopupNavigation& IfOpen(OpenHandler handler);
  NativePopupNavigation& IfClick(ClickHandler handler);

  // Localises the set buttons in ascending flag order and hands the request to the service.
  void Open();

  std::string Caption;
  std::string Message;
  DialogButton Buttons;
  bool Cancelable;

 private:
  class NativePopupRequest;

  OpenHandler _onOpenHandler;
  ClickHandler _onClickHandler;
  core::Dep<INativePopupService> _nativePopupService = core::PullRequired<INativePopupService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
