#pragma once

// The four bases of local commands. A concrete command derives from one of them and its fluent
// setters return that base: WrapperLogicCmd<> (no input, no output), WrapperInputLogicCmd<TInput>,
// WrapperOutputLogicCmd<TOutput> and WrapperLogicCmd<TInput, TOutput>. Input and output are held
// by value, read by everyone and set by the subclass.

#include <string>
#include <utility>

#include "core/models/commands/base_wrapper_logic_cmd.h"

namespace core {

namespace detail {

template <class TInput>
class WrapperInput {
 public:
  const TInput& Input() const noexcept { return _input; }

 protected:
  void SetInput(TInput input) { _input = std::move(input); }

 private:
  TInput _input{};
};

template <class TOutput>
class WrapperOutput {
 public:
  const TOutput& Output() const noexcept { return _output; }

 protected:
  void SetOutput(TOutput output) { _output = std::move(output); }

 private:
  TOutput _output{};
};

}  // namespace detail

template <class TInput = void, class TOutput = void>
class WrapperLogicCmd;

template <>
class WrapperLogicCmd<void, void> : public BaseWrapperLogicCmd<WrapperLogicCmd<>> {
 protected:
  explicit WrapperLogicCmd(std::string commandName) : BaseWrapperLogicCmd(std::move(commandName)) {}
};

template <class TInput>
class WrapperInputLogicCmd : public BaseWrapperLogicCmd<WrapperInputLogicCmd<TInput>>,
                             public detail::WrapperInput<TInput> {
 protected:
  explicit WrapperInputLogicCmd(std::string commandName)
      : BaseWrapperLogicCmd<WrapperInputLogicCmd>(std::move(commandName)) {}
};

template <class TOutput>
class WrapperOutputLogicCmd : public BaseWrapperLogicCmd<WrapperOutputLogicCmd<TOutput>>,
                              public detail::WrapperOutput<TOutput> {
 protected:
  explicit WrapperOutputLogicCmd(std::string commandName)
      : BaseWrapperLogicCmd<WrapperOutputLogicCmd>(std::move(commandName)) {}
};

template <class TInput, class TOutput>
class WrapperLogicCmd : public BaseWrapperLogicCmd<WrapperLogicCmd<TInput, TOutput>>,
                        public detail::WrapperInput<TInput>,
                        public detail::WrapperOutput<TOutput> {
 protected:
  explicit WrapperLogicCmd(std::string commandName)
      : BaseWrapperLogicCmd<WrapperLogicCmd>(std::move(commandName)) {}
};

}  // namespace core
