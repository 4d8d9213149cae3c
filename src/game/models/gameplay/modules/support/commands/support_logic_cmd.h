#pragma once

// The bases of the support commands: local commands that check that support is available, hand
// their help-desk work to the main thread under a tag and complete from the help desk's
// callbacks there. A help-desk failure is kept as Error and reported through the error and
// finished callbacks only (never an exception, so nothing reaches the command error service).
// A failure of the work itself ends the command the same way, with code 0 and its message.
//
// SupportLogicCmd<> has neither input nor output, SupportLogicCmd<TInput, TOutput> both,
// SupportOutputLogicCmd<TOutput> an output, in the pattern of core::WrapperLogicCmd<>.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/commands/base_wrapper_logic_cmd.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/gameplay/modules/support/support_error.h"
#include "game/models/gameplay/modules/support/support_service.h"
#include "platform/helpdesk/help_desk_error.h"

namespace game {

template <class TCmd>
class BaseSupportLogicCmd : public core::BaseWrapperLogicCmd<TCmd> {
 public:
  // The help desk's refusal; none until one is stored.
  const std::optional<SupportError>& Error() const noexcept { return _error; }

 protected:
  explicit BaseSupportLogicCmd(std::string commandName)
      : core::BaseWrapperLogicCmd<TCmd>(std::move(commandName)) {}

  ISupportService& SupportService() const { return *_supportService; }
  // The help desk of the support service; InvalidOperationException once it has stopped (a step
  // queued before the application's stop runs after the service let go of it), which Guarded
  // turns into the command's error.
  std::shared_ptr<plugins::IZendeskWrapper> Zendesk() const {
    auto zendesk = SupportService().Zendesk();
    if (!zendesk) throw base::InvalidOperationException("The help desk has stopped");
    return zendesk;
  }
  core::IMainThreadEvents& MainThreadEventsService() const { return *_mainThreadEvents; }

  // Starting; then, without support, error and finished at once; otherwise `work` on the main
  // thread under `tag`, the command kept alive until it completes.
  void StartOnMainThread(std::string_view tag, std::function<void()> work) {
    this->Notifier().OnStarting();
    if (!SupportService().IsSupportAvailable()) {
      ReportError();
      return;
    }
    auto self = this->shared_from_this();
    MainThreadEventsService().DispatchOrEnqueue(
        tag, [self, work = std::move(work)] { self->Guarded(work); });
  }

  // Runs a step of the work; a failure of it ends the command with that failure's message.
  void Guarded(const std::function<void()>& step) {
    try {
      step();
    } catch (const std::exception& e) {
      Fail(SupportError{0, e.what()});
    } catch (...) {
      Fail(SupportError{0, "unknown failure"});
    }
  }
  // A step the help desk's callbacks run later, holding the command and guarded as above.
  template <class F>
  auto Later(F step) {
    auto self = this->shared_from_this();
    return [self, step = std::move(step)](const auto&... args) {
      self->Guarded([&] { step(args...); });
    };
  }
  // The failure handler given to every help-desk command.
  std::function<void(const platform::helpdesk::HelpDeskError&)> FailureHandler() {
    auto self = this->shared_from_this();
    return [self](const platform::helpdesk::HelpDeskError& error) { self->OnError(error); };
  }

  void OnError(const platform::helpdesk::HelpDeskError& error) {
    Fail(SupportError::FromZendeskError(error));
  }
  void ReportOk() {
    if (_finished) return;
    _finished = true;
    this->Notifier().OnOk();
    this->Notifier().OnFinished();
  }

 private:
  void Fail(SupportError error) {
    if (_finished) return;
    _error = std::move(error);
    ReportError();
  }
  void ReportError() {
    if (_finished) return;
    _finished = true;
    this->Notifier().OnError();
    this->Notifier().OnFinished();
  }

  core::Dep<ISupportService> _supportService = core::PullRequired<ISupportService>();
  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
  std::optional<SupportError> _error;
  bool _finished = false;
};

template <class TInput = void, class TOutput = void>
class SupportLogicCmd;

template <>
class SupportLogicCmd<void, void> : public BaseSupportLogicCmd<SupportLogicCmd<>> {
 protected:
  explicit SupportLogicCmd(std::string commandName) : BaseSupportLogicCmd(std::move(commandName)) {}
};

template <class TInput, class TOutput>
class SupportLogicCmd : public BaseSupportLogicCmd<SupportLogicCmd<TInput, TOutput>>,
                        public core::detail::WrapperInput<TInput>,
                        public core::detail::WrapperOutput<TOutput> {
 protected:
  explicit SupportLogicCmd(std::string commandName)
      : BaseSupportLogicCmd<SupportLogicCmd>(std::move(commandName)) {}
};

template <class TOutput>
class SupportOutputLogicCmd : public BaseSupportLogicCmd<SupportOutputLogicCmd<TOutput>>,
                              public core::detail::WrapperOutput<TOutput> {
 protected:
  explicit SupportOutputLogicCmd(std::string commandName)
      : BaseSupportLogicCmd<SupportOutputLogicCmd>(std::move(commandName)) {}
};

}  // namespace game
