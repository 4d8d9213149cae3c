#pragma once

// The user commands' four forms. TInput or TOutput void means the form has no such value. A
// concrete command derives from one, sets its server method in its constructor and fills the
// hooks, which run in this order:
//   Start(model)                      builds the InputTuple: the input and the command's own user
//                                     changes (input forms: abstract; else an empty tuple)
//   Validate(readonly model, input)   checks the game's rules, throwing LogicException; changes
//                                     nothing
//   PreEdit(model, input)             applies the optimistic change, keeping its undo state
//   Edit(model, input, output)        after a partial update: what the reply adds
//   EditOnFullUserRefresh(...)        after a full update: what must survive the new state
//   Undo(model, input)                takes PreEdit's change back (on rejection)
// The hooks but Start of the input forms do nothing by default.
//
//   class UseBedCmd : public UserLogicInputCmd<int64_t> {
//    public:
//     explicit UseBedCmd(int64_t bedId) : _bedId(bedId) { SetServerMethod("Scene.UseBed"); }
//    protected:
//     InputTuple Start(IGameplayModel&) override { return _bedId; }
//     void Validate(const IGameplayModelReadonly& m, const int64_t& id) override { ... }
//     void PreEdit(IGameplayModel& m, const int64_t& id) override { _undo = ...; }
//     void Undo(IGameplayModel& m, const int64_t&) override { _undo->Undo(m); }
//   };

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/models/commands/network_cmd.h"
#include "game/models/commands/base_user_logic_cmd.h"
#include "game/models/commands/velmora_form.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_order.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

// What Start gives: the command's own user changes and, in the input forms, the input. A bare
// input converts to a tuple holding it and no changes.
template <class TInput>
struct UserInputTuple {
  UserInputTuple(TInput input) : Input(std::move(input)) {}  // NOLINT: implicit by design

  game::UserChanges UserChanges;
  TInput Input;
};

template <>
struct UserInputTuple<void> {
  game::UserChanges UserChanges;
};

namespace detail {

template <class TInput>
class UserStartHook {
 protected:
  ~UserStartHook() = default;
  virtual UserInputTuple<TInput> Start(IGameplayModel& model) = 0;
};

template <>
class UserStartHook<void> {
 protected:
  ~UserStartHook() = default;
  virtual UserInputTuple<void> Start(IGameplayModel& /*model*/) { return {}; }
};

template <class TCmd, class TInput, class TOutput, class InArgs = ArgsOf_t<TInput>,
          class OutArgs = ArgsOf_t<TOutput>>
class UserForm;

template <class TCmd, class TInput, class TOutput, class... I, class... O>
class UserForm<TCmd, TInput, TOutput, TypeList<I...>, TypeList<O...>>
    : public BaseUserLogicCmd<UserCmdFamily::RequestDto<TInput>,
                              UserCmdFamily::ResponseDto<TOutput>, TCmd>,
      public UserStartHook<TInput> {
  using RequestDto = UserCmdFamily::RequestDto<TInput>;
  using ResponseDto = UserCmdFamily::ResponseDto<TOutput>;
  using Base = BaseUserLogicCmd<RequestDto, ResponseDto, TCmd>;

 public:
  using InputTuple = UserInputTuple<TInput>;

 protected:
  virtual void Validate(const IGameplayModelReadonly& /*model*/, I... /*input*/) {}
  virtual void PreEdit(IGameplayModel& /*model*/, I... /*input*/) {}
  virtual void Edit(IGameplayModel& /*model*/, I... /*input*/, O... /*output*/) {}
  virtual void EditOnFullUserRefresh(IGameplayModel& /*model*/, I... /*input*/, O... /*output*/) {}
  virtual void Undo(IGameplayModel& /*model*/, I... /*input*/) {}

  using Base::CreateNetworkCmd;
  using Base::OnStarting;

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    return CreateNetworkCmdFor(
        factory, NetworkCmdOrder::For<UserCmdFamily, TInput, TOutput>(this->shared_from_this()));
  }

  std::shared_ptr<RequestDto> OnStarting(IGameplayModel& model) override {
    InputTuple tuple = this->Start(model);
    std::shared_ptr<RequestDto> dto;
    if constexpr (std::is_void_v<TInput>) {
      Validate(model);
      PreEdit(model);
      dto = std::make_shared<RequestDto>();
    } else {
      Validate(model, tuple.Input);
      PreEdit(model, tuple.Input);
      dto = std::make_shared<RequestDto>(tuple.Input);
    }
    model.User().SetRequest(*dto, tuple.UserChanges);
    return dto;
  }

  void OnOkPartial(IGameplayModel& model, const RequestDto& requestDto,
                   const ResponseDto& responseDto) override {
    ApplyValues<TInput, TOutput>([&](const auto&... values) { Edit(model, values...); }, requestDto,
                                 responseDto);
  }

  void OnOkFull(IGameplayModel& model, const RequestDto& requestDto,
                const ResponseDto& responseDto) override {
    ApplyValues<TInput, TOutput>(
        [&](const auto&... values) { EditOnFullUserRefresh(model, values...); }, requestDto,
        responseDto);
  }

  void OnUndo(IGameplayModel& model, const RequestDto& requestDto) override {
    std::apply([&](const auto&... values) { Undo(model, values...); },
               ValueArgsOf<TInput>(requestDto));
  }
};

}  // namespace detail

template <class TInput = void, class TOutput = void>
class UserLogicCmd : public detail::UserForm<UserLogicCmd<TInput, TOutput>, TInput, TOutput> {};

template <class TInput>
using UserLogicInputCmd = UserLogicCmd<TInput, void>;

template <class TOutput>
using UserLogicOutputCmd = UserLogicCmd<void, TOutput>;

}  // namespace game
