#include "game/view_models/common/native_popup_navigation.h"

#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "logging/log_manager.h"

namespace game {

// One shown box: the button texts fixed at Open, the first flag of each text to report for it.
class NativePopupNavigation::NativePopupRequest final : public INativePopupRequest {
 public:
  explicit NativePopupRequest(std::shared_ptr<NativePopupNavigation> navigation)
      : _navigation(std::move(navigation)) {
    for (DialogButton button : DialogButtonExtensions::Separate(_navigation->Buttons)) {
      auto text =
          _navigation->_localization->Localize(DialogButtonExtensions::ToLocalizationKey(button));
      if (!_buttonNameToButton.ContainsKey(text)) _buttonNameToButton.Add(text, button);
      _buttons.push_back(std::move(text));
    }
  }

  void Opened() override {
    if (_navigation->_onOpenHandler) _navigation->_onOpenHandler(*_navigation);
  }

  void Clicked(const std::string& button) override {
    DialogButton flag = DialogButton::None;
    if (!_buttonNameToButton.TryGetValue(button, flag)) {
      // The platform answered with a text this box never showed: nothing to report.
      static logging::ILog& log = logging::LogManager::GetLogger("NativePopupNavigation");
      log.WarnFormat("Unknown button clicked: {0}", button);
      return;
    }
    if (_navigation->_onClickHandler) _navigation->_onClickHandler(*_navigation, flag);
  }

  std::string Caption() const override { return _navigation->Caption; }
  std::string Message() const override { return _navigation->Message; }
  const std::vector<std::string>& Buttons() const override { return _buttons; }
  bool Cancelable() const override { return _navigation->Cancelable; }

 private:
  std::vector<std::string> _buttons;
  const std::shared_ptr<NativePopupNavigation> _navigation;
  base::Dictionary<std::string, DialogButton> _buttonNameToButton;
};

NativePopupNavigation::NativePopupNavigation(std::string caption, std::string message,
                                             DialogButton buttons, bool cancelable)
    : Caption(std::move(caption)),
      Message(std::move(message)),
      Buttons(buttons),
      Cancelable(cancelable) {}

NativePopupNavigation& NativePopupNavigation::IfOpen(OpenHandler handler) {
  if (_onOpenHandler) throw base::InvalidOperationException("Handler already set");
  _onOpenHandler = std::move(handler);
  return *this;
}

NativePopupNavigation& NativePopupNavigation::IfClick(ClickHandler handler) {
  if (_onClickHandler) throw base::InvalidOperationException("Handler already set");
  _onClickHandler = std::move(handler);
  return *this;
}

void NativePopupNavigation::Open() {
  // The plugin holds an open box's answer, the answer its request and the request this
  // navigation: the navigation lets go of the service as it hands the box over, so a box left
  // unanswered (open when the application stops) holds no cycle back through the service.
  core::Dep<INativePopupService> service = _nativePopupService;
  _nativePopupService.Reset();
  if (!service) service = core::PullRequired<INativePopupService>();
  service->Open(std::make_shared<NativePopupRequest>(shared_from_this()));
}

}  // namespace game
