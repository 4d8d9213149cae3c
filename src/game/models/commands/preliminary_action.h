#pragma once

// The base of every preliminary action kind: an optimistic change that is validated and applied
// to the local model at once, at the normalized model time, queued in the player's
// PreliminaryActionsWrapper and sent with the next user request. It runs as an item of the user
// command queue, so it never overlaps a user command: started while one runs, it waits its turn
// and runs under the guard of the code that finishes that command.
//
// A kind implements Validate, Apply and ToDto (the record with its kind member); one that expects
// an answer from the server also overrides ApplyResponse. Services are pulled at construction.

#include <exception>
#include <functional>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/preliminary/preliminary_action.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IAutoRefresh;
class INormalizer;
class ServerSettingsService;

class PreliminaryAction : public IPreliminaryAction,
                          public IUserLogicCmdQueueable,
                          public std::enable_shared_from_this<PreliminaryAction> {
 public:
  using OkCallback = std::function<void()>;
  using ErrorCallback = std::function<void(const std::exception_ptr&)>;

  PreliminaryAction(const PreliminaryAction&) = delete;
  PreliminaryAction& operator=(const PreliminaryAction&) = delete;

  int32_t Id() const override { return _id; }
  void SetId(int32_t id) override { _id = id; }
  base::DateTime Time() const override { return _time; }
  const DebugInfoDto& DebugInfo() const override { return _debugDto; }

  // Each set once: a second call throws InvalidOperationException ("onOk already set",
  // "onError already set"), an empty callback ArgumentNullException ("callback"). They run under
  // the model's edit guard; what they throw is logged and goes no further.
  PreliminaryAction& IfOk(OkCallback callback);
  PreliminaryAction& IfError(ErrorCallback callback);

  // Hands the action to the user command queue under the model's edit guard (the one this
  // thread holds, or a new one): it runs now when nothing runs, otherwise when its turn comes.
  void Execute();

  // The server's answer for this action: NotSupportedException unless the kind expects one.
  void ApplyResponse(IGameplayModel& model, const PreliminaryActionResponseDto& response) override;

  // The queue's side. Runs the action: the random generator's hash is recorded, the model is
  // normalized to now (its time becomes Time), the kind validates and applies, and the action
  // joins the player's queue. A failure in Apply or in queuing forces the next long poll to
  // fetch the player's whole data. On a failure the queue's waiting items are cancelled and the
  // error callback gets the error; the queue then hands the turn on.
  void ExecuteImpl(GameplayGuard guard) override;
  // An applied action is taken back only by the server's whole data, never locally.
  void UndoImpl(GameplayGuard guard) override;
  // A waiting action may always be cancelled; its error callback gets an
  // OperationCanceledException, so whoever waits for it learns that it ended.
  bool CancelImpl() override;

 protected:
  // Pulls the services below, in their order.
  PreliminaryAction();
  ~PreliminaryAction() override;

  core::Dep<IStaticDataService> Static;
  core::Dep<ServerSettingsService> Settings;
  core::Dep<INormalizer> Normalizer;
  core::Dep<core::IGuardService<IGameplayModel>> ModelService;
  core::Dep<IUserLogicCmdQueue> CmdQueue;
  core::Dep<IAutoRefresh> AutoRefreshService;

 private:
  void OnOk() noexcept;
  void OnError(const std::exception_ptr& e) noexcept;

  int32_t _id = 0;
  base::DateTime _time;
  DebugInfoDto _debugDto;
  OkCallback _onOk;
  ErrorCallback _onError;
};

}  // namespace game
