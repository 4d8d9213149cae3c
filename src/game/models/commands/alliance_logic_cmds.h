#pragma once

// Alliance commands: they change the state of the player's loaded alliance, which lives on one
// segment of the game server with its own revision. They are sent to that segment at once (no
// queue), change nothing before the reply and have nothing to undo: their hooks run when the
// server has answered, under the gameplay model's edit guard on the completion thread.
//
// A concrete command derives from one of the four forms of AllianceLogicCmd<TInput, TOutput>
// (void: no such value) and fills its hooks:
//   Start(readonly model)                  the input (input forms: abstract; else nothing)
//   OnOkPartial(model, input, output)      after a partial update (nothing by default)
//   OnOkFull(model, input, output)         after a full update (nothing by default)

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/commands/network_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/base_game_logic_cmd.h"
#include "game/models/commands/game_logic_cmd_extensions.h"
#include "game/models/commands/velmora_form.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/network/network_cmd_order.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

template <class TRequestDto, class TResponseDto, class TCmd>
class BaseAllianceLogicCmd
    : public BaseGameLogicCmd<AllianceCmdFamily::CmdInput<TRequestDto>,
                              AllianceCmdFamily::CmdOutput<TResponseDto>, TCmd> {
  using CmdInput = AllianceCmdFamily::CmdInput<TRequestDto>;
  using CmdOutput = AllianceCmdFamily::CmdOutput<TResponseDto>;
  using Base = BaseGameLogicCmd<CmdInput, CmdOutput, TCmd>;

 public:
  using typename Base::OkStatus;

 protected:
  // The segment of the player's loaded alliance. InvalidOperationException "Alliance not found"
  // without one, "Alliance note not found" without its note.
  BaseAllianceLogicCmd() {
    this->AssignSegment(GameLogicCmdExtensions::CurrentAllianceSegmentId(*_guardService));
  }

  using Base::OnOk;
  using Base::OnStarting;

  // The request record, filled by the loaded alliance.
  virtual std::shared_ptr<TRequestDto> OnStarting(const IGameplayModelReadonly& model) = 0;
  virtual void OnOkPartial(IGameplayModel& model, const TRequestDto& requestDto,
                           const TResponseDto& responseDto) = 0;
  virtual void OnOkFull(IGameplayModel& model, const TRequestDto& requestDto,
                        const TResponseDto& responseDto) = 0;

  std::shared_ptr<CmdInput> OnStarting(const std::string& url, const std::string& serverMethod,
                                       const std::string& httpMethod, bool outputCached) override {
    {
      auto guard = _guardService->ReadOrUseCurrent();
      _requestDto = OnStarting(static_cast<const IGameplayModelReadonly&>(*guard.Model()));
    }
    return std::make_shared<CmdInput>(*_requestDto, url, serverMethod, httpMethod, outputCached);
  }

  OkStatus OnOk(const std::shared_ptr<CmdOutput>& output) override {
    auto guard = _guardService->EditOrUseCurrent();
    IGameplayModel& model = *guard.Model();
    TResponseDto& reply = output->Value;
    switch (LoadedAlliance(model).ProcessResponse(reply)) {
      case ResponseKind::Partial:
        OnOkPartial(model, *_requestDto, reply);
        break;
      case ResponseKind::Full:
        OnOkFull(model, *_requestDto, reply);
        break;
      default:
        throw base::InvalidOperationException("Unknown response kind");
    }
    return OkStatus::Default;
  }

  // The alliance may have been left since the command was made: "Alliance not found".
  template <class TModel>
  static auto& LoadedAlliance(TModel& model) {
    auto* alliance = model.Alliance();
    if (!alliance) throw base::InvalidOperationException("Alliance not found");
    return *alliance;
  }

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  std::shared_ptr<TRequestDto> _requestDto;
};

namespace detail {

template <class TInput>
class AllianceStartHook {
 protected:
  ~AllianceStartHook() = default;
  virtual TInput Start(const IGameplayModelReadonly& model) = 0;
};

template <>
class AllianceStartHook<void> {
 protected:
  ~AllianceStartHook() = default;
  virtual void Start(const IGameplayModelReadonly& /*model*/) {}
};

template <class TCmd, class TInput, class TOutput, class InArgs = ArgsOf_t<TInput>,
          class OutArgs = ArgsOf_t<TOutput>>
class AllianceForm;

template <class TCmd, class TInput, class TOutput, class... I, class... O>
class AllianceForm<TCmd, TInput, TOutput, TypeList<I...>, TypeList<O...>>
    : public BaseAllianceLogicCmd<AllianceCmdFamily::RequestDto<TInput>,
                                  AllianceCmdFamily::ResponseDto<TOutput>, TCmd>,
      public AllianceStartHook<TInput> {
  using RequestDto = AllianceCmdFamily::RequestDto<TInput>;
  using ResponseDto = AllianceCmdFamily::ResponseDto<TOutput>;
  using Base = BaseAllianceLogicCmd<RequestDto, ResponseDto, TCmd>;

 protected:
  using Base::CreateNetworkCmd;
  using Base::OnOkFull;
  using Base::OnOkPartial;
  using Base::OnStarting;

  virtual void OnOkPartial(IGameplayModel& /*model*/, I... /*input*/, O... /*output*/) {}
  virtual void OnOkFull(IGameplayModel& /*model*/, I... /*input*/, O... /*output*/) {}

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    return CreateNetworkCmdFor(factory, NetworkCmdOrder::For<AllianceCmdFamily, TInput, TOutput>(
                                            this->shared_from_this()));
  }

  std::shared_ptr<RequestDto> OnStarting(const IGameplayModelReadonly& model) override {
    std::shared_ptr<RequestDto> dto;
    if constexpr (std::is_void_v<TInput>) {
      this->Start(model);
      dto = std::make_shared<RequestDto>();
    } else {
      dto = std::make_shared<RequestDto>(this->Start(model));
    }
    Base::LoadedAlliance(model).SetRequest(*dto);
    return dto;
  }

  void OnOkPartial(IGameplayModel& model, const RequestDto& requestDto,
                   const ResponseDto& responseDto) override {
    ApplyValues<TInput, TOutput>([&](const auto&... values) { OnOkPartial(model, values...); },
                                 requestDto, responseDto);
  }

  void OnOkFull(IGameplayModel& model, const RequestDto& requestDto,
                const ResponseDto& responseDto) override {
    ApplyValues<TInput, TOutput>([&](const auto&... values) { OnOkFull(model, values...); },
                                 requestDto, responseDto);
  }
};

}  // namespace detail

template <class TInput = void, class TOutput = void>
class AllianceLogicCmd
    : public detail::AllianceForm<AllianceLogicCmd<TInput, TOutput>, TInput, TOutput> {};

template <class TInput>
using AllianceLogicInputCmd = AllianceLogicCmd<TInput, void>;

template <class TOutput>
using AllianceLogicOutputCmd = AllianceLogicCmd<void, TOutput>;

}  // namespace game
