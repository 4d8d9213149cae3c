#pragma once

// The four shapes of a server command (no value, input only, output only, both) written once:
// TInput or TOutput void means the shape has no such value. VelmoraForm binds the command input
// and output of a VelmoraLogicCmd base to the form's two hooks:
//   OnStart()           builds the input value (input forms; abstract) or does nothing (else)
//   OnOk([output])      applies the reply's value (output forms) and answers the OkStatus
// Subclasses that override a hook bring the base's overloads in with `using Form::OnOk;`.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/models/commands/cmd_input_output.h"

namespace game {

namespace detail {

template <class... T>
struct TypeList {};

// The parameter list of a hook that takes a value of type T: none for void.
template <class T>
struct ArgsOf {
  using type = TypeList<const T&>;
};
template <>
struct ArgsOf<void> {
  using type = TypeList<>;
};

template <class T>
using ArgsOf_t = typename ArgsOf<T>::type;

// The value of an envelope record as the hooks take it: none for void.
template <class T, class TRecord>
auto ValueArgsOf(const TRecord& record) {
  if constexpr (std::is_void_v<T>) {
    return std::tuple<>();
  } else {
    return std::tuple<const T&>(record.Value);
  }
}

// Calls `f` with the request's value (input forms), then the reply's (output forms).
template <class TInput, class TOutput, class F, class TRequest, class TResponse>
void ApplyValues(F&& f, const TRequest& request, const TResponse& response) {
  std::apply(std::forward<F>(f),
             std::tuple_cat(ValueArgsOf<TInput>(request), ValueArgsOf<TOutput>(response)));
}

template <class TInput>
class StartHook {
 protected:
  ~StartHook() = default;
  // Builds the value to send, on the thread that executes the command.
  virtual TInput OnStart() = 0;
};

template <>
class StartHook<void> {
 protected:
  ~StartHook() = default;
  virtual void OnStart() {}
};

template <class TBase, class TInput, class TOutput, class OutArgs = ArgsOf_t<TOutput>>
class VelmoraForm;

template <class TBase, class TInput, class TOutput, class... O>
class VelmoraForm<TBase, TInput, TOutput, TypeList<O...>> : public TBase, public StartHook<TInput> {
 protected:
  using TBase::OnOk;
  using TBase::OnStarting;
  using TBase::TBase;
  using typename TBase::OkStatus;

  // The reply without fault, with its value (output forms).
  virtual OkStatus OnOk(O... output) = 0;

  std::shared_ptr<core::VelmoraCmdInput<TInput>> OnStarting(const std::string& url,
                                                            const std::string& serverMethod,
                                                            const std::string& httpMethod,
                                                            bool outputCached) override {
    if constexpr (std::is_void_v<TInput>) {
      this->OnStart();
      return std::make_shared<core::VelmoraCmdInput<>>(url, serverMethod, httpMethod, outputCached);
    } else {
      return std::make_shared<core::VelmoraCmdInput<TInput>>(this->OnStart(), url, serverMethod,
                                                             httpMethod, outputCached);
    }
  }

  OkStatus OnOk(const std::shared_ptr<core::VelmoraCmdOutput<TOutput>>& output) override {
    if constexpr (std::is_void_v<TOutput>) {
      return OnOk();
    } else {
      return OnOk(output->Value);
    }
  }
};

}  // namespace detail

}  // namespace game
