#pragma once

// A request to the help-desk SDK as a command: the caller adds OK, error and finish handlers
// (several of a kind run in the order added) and calls Execute once; the SDK's answer, delivered
// on the main thread, completes it once. A completed command drops its handlers, so a later
// answer calls nothing. A command keeps itself alive while its SDK call waits (the call's
// callback holds it); commands are made with std::make_shared.
//
// `ZendeskCmd` is the non-generic base; `ZendeskCmd<T>` the command of output T.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/helpdesk/help_desk_error.h"
#include "platform/helpdesk/help_desk_sdk.h"
#include "platform/helpdesk/raw_value.h"

namespace plugins {

template <class T = void>
class ZendeskCmd;

template <>
class ZendeskCmd<void> {
 public:
  // The help desk's code of a database collision; the ticket-list and form requests repeat once
  // on it.
  static constexpr int64_t ZendeskDatabaseCollisionError = 409;

  // The output of commands that deliver nothing.
  class Void {
   public:
    static const Void Instance;

   private:
    Void() = default;
  };

  ZendeskCmd() = default;
  ZendeskCmd(const ZendeskCmd&) = delete;
  ZendeskCmd& operator=(const ZendeskCmd&) = delete;
  virtual ~ZendeskCmd() = default;

  virtual void Execute() = 0;

  // The error that ends a command whose answer the conversions refuse: code 0,
  // "Malformed help-desk answer: " and what was wrong (logged at Warn, never the answer's text).
  static platform::helpdesk::HelpDeskError MalformedAnswer(const std::string& what);
};

template <class T>
class ZendeskCmd : public ZendeskCmd<void>, public std::enable_shared_from_this<ZendeskCmd<T>> {
 public:
  using Output = T;
  using ErrorHandler = std::function<void(const platform::helpdesk::HelpDeskError&)>;
  using OkHandler = std::function<void(const T&)>;
  using FinishHandler = std::function<void(ZendeskCmd<T>&)>;

  ZendeskCmd& IfError(ErrorHandler handler) {
    _onError.push_back(std::move(handler));
    return *this;
  }
  ZendeskCmd& IfOk(OkHandler handler) {
    _onOk.push_back(std::move(handler));
    return *this;
  }
  ZendeskCmd& IfFinished(FinishHandler handler) {
    _onFinish.push_back(std::move(handler));
    return *this;
  }

 protected:
  // The error handlers with `error`, else the OK handlers with `output`; then the finish
  // handlers. The lists are taken first, so a second completion calls nothing. Without an error
  // and without an output the command fails as a malformed answer.
  void OnFinish(std::optional<T> output, std::optional<platform::helpdesk::HelpDeskError> error) {
    auto onError = std::move(_onError);
    auto onOk = std::move(_onOk);
    auto onFinish = std::move(_onFinish);
    _onError.clear();
    _onOk.clear();
    _onFinish.clear();
    if (!error && !output) error = MalformedAnswer("the answer holds no value");
    if (error) {
      for (const auto& handler : onError) {
        if (handler) handler(*error);
      }
    } else {
      for (const auto& handler : onOk) {
        if (handler) handler(*output);
      }
    }
    for (const auto& handler : onFinish) {
      if (handler) handler(*this);
    }
  }

  // Completes with the conversion of `raw`, or with `error`; a conversion's refusal
  // (MalformedAnswerException) becomes the malformed-answer error.
  template <class Convert>
  void FinishConverted(const platform::helpdesk::RawValue& raw,
                       std::optional<platform::helpdesk::HelpDeskError> error, Convert&& convert) {
    if (error) {
      OnFinish(std::nullopt, std::move(error));
      return;
    }
    std::optional<T> output;
    try {
      output = convert(raw);
    } catch (const platform::helpdesk::MalformedAnswerException& e) {
      OnFinish(std::nullopt, MalformedAnswer(e.what()));
      return;
    }
    OnFinish(std::move(output), std::nullopt);
  }

  // An SDK callback that holds this command (as TCmd) until the answer and hands it on.
  template <class TCmd>
  platform::helpdesk::IHelpDeskSdk::Callback Answering(void (TCmd::*onAnswer)(
      const platform::helpdesk::RawValue&, std::optional<platform::helpdesk::HelpDeskError>)) {
    auto self = std::static_pointer_cast<TCmd>(this->shared_from_this());
    return [self, onAnswer](const platform::helpdesk::RawValue& raw,
                            std::optional<platform::helpdesk::HelpDeskError> error) {
      ((*self).*onAnswer)(raw, std::move(error));
    };
  }

 private:
  std::vector<ErrorHandler> _onError;
  std::vector<OkHandler> _onOk;
  std::vector<FinishHandler> _onFinish;
};

}  // namespace plugins
