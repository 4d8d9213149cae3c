// The chain actions that reach a server or the application: the verdict request, the
// game-server call and the reset with its restart. Declared with the other actions
// (login/auth_actions.h); defined here, above the command bases they use.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/login/auth_actions.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/commands/call_game_server_cmd.h"
#include "game/models/login/commands/process_action_cmd.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/game_server_url.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& ServerAuthActionLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AuthAction");
  return log;
}

AuthWrapper& LoginAuthOf(ILoginModel& model) { return model.Login().Auth(); }

// A method name becomes a header and enters the signature seed: letters, digits, '_' and '.'.
bool IsValidMethodName(std::string_view method) {
  // Accepts 1 to 64 characters. The ASCII ranges are written out, so the result does not depend on
  // the locale: "Shop.Buy_2" passes, while "a-b" and an empty name do not.
  return !method.empty() && method.size() <= 64 &&
         std::all_of(method.begin(), method.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.';
         });
}

// Runs a chain step from a command callback under a fresh (or the thread's) edit guard; a step
// that throws breaks the chain with rollback, and a guard that cannot be taken aborts it, so
// that it always ends.
template <class F>
void ContinueChain(const std::shared_ptr<AuthActionsChain>& chain, F step) {
  // Declared outside the try so that the guard, once taken, is held through the step and through a
  // rollback after it.
  std::optional<core::Guard<ILoginModel>> guard;
  try {
    guard.emplace(core::PullRequired<core::IGuardService<ILoginModel>>()->EditOrUseCurrent());
  } catch (...) {
    ServerAuthActionLog().Error("Chain could not go on", std::current_exception());
    // Without a guard there is no model to roll back on, so the chain is ended by the call that
    // needs none.
    chain->Abort();
    return;
  }
  ILoginModel& model = *guard->Model();
  try {
    step(model);
  } catch (...) {
    ServerAuthActionLog().Error("Chain step failed", std::current_exception());
    logging::CatchAndLog(
        ServerAuthActionLog(),
        [&] {
          // The step may have broken the chain before it threw, and a chain is not broken twice. A
          // rollback that throws is logged here instead of escaping into the command's callback.
          if (!chain->IsBreak()) chain->Break(model, true);
        },
        "Chain could not roll back");
  }
}

// Addresses from the server become URLs of game requests: host[:port] only, else the chain
// breaks with rollback.
void CheckSegmentAddresses(const GameCluster& cluster) {
  // One bad address rejects the whole cluster; an empty list passes, and
  // CallGameServerMethodAction handles that case itself.
  for (const std::string& address : cluster.SegmentAddresses) {
    if (!GameServerUrl::IsValidSegmentAddress(address)) {
      throw base::ArgumentException("Invalid segment address", "SegmentAddresses");
    }
  }
}

}  // namespace

// Replaces the whole block of one cluster, then announces it and moves the chain on. Absent
// parameters fall back to defaults, so a missing block stores an empty one under the given id.
void ReplaceClusterBlockAction::Apply(ILoginModel& model, const DeviceAuthAction& action,
                                      AuthActionsChain& chain) {
  ServerAuthActionLog().Info("Cluster block replacing...");
  AuthWrapper& auth = LoginAuthOf(model);
  const ReplaceClusterBlockParams params =
      action.ReplaceClusterBlockParams.value_or(ReplaceClusterBlockParams());
  if (params.ClusterBlock && params.ClusterBlock->Cluster) {
    // Runs before the state is touched, so a throw leaves the old block in place.
    CheckSegmentAddresses(*params.ClusterBlock->Cluster);
  }
  auth.GetOrCreateState().ClusterIdToBlock.Set(params.ClusterId,
                                               params.ClusterBlock.value_or(ClusterBlock()));
  auth.OnClusterBlockReplaced.Enqueue();
  chain.Next(model);
}

// Unlike ReplaceClusterBlockAction, changes only the hash and the cluster of a block; the other
// fields of an existing block stay as they were. The addresses are checked first, so a throw
// changes nothing.
void ReplaceConnectionDataAction::Apply(ILoginModel& model, const DeviceAuthAction& action,
                                        AuthActionsChain& chain) {
  ServerAuthActionLog().Info("Cluster connection data replacing...");
  const ReplaceConnectionDataParams params =
      action.ReplaceConnectionDataParams.value_or(ReplaceConnectionDataParams());
  GameCluster cluster = params.Cluster.value_or(GameCluster());
  CheckSegmentAddresses(cluster);
  auto& blocks = LoginAuthOf(model).GetOrCreateState().ClusterIdToBlock;
  auto it = blocks.find(cluster.Id);
  // Updates the block in place when the id is known, else inserts an empty one and fills that. The
  // reference points into the map, so nothing may be added or removed before the two writes below.
  ClusterBlock& block = it != blocks.end() ? it->second : blocks.Set(cluster.Id, ClusterBlock());
  block.ClusterHash = params.ClusterHash;
  block.Cluster = std::move(cluster);
  chain.Next(model);
}

// Returns without moving the chain: the command's callbacks do that once the server has answered.
// A failed request breaks the chain with rollback, just as a Rollback verdict does.
void SendToServerAction::Apply(ILoginModel& /*model*/, const DeviceAuthAction& action,
                               AuthActionsChain& /*chain*/) {
  ServerAuthActionLog().Info("Sending action to server...");
  // The callbacks can run after Apply has returned, so they capture this shared pointer instead of
  // the reference parameter.
  std::shared_ptr<AuthActionsChain> chain = Chain();
  auto cmd = std::make_shared<ProcessActionCmd>(action, chain);
  cmd->IfOk([chain](ProcessActionCmd::AuthExtLogicCmd& sent) {
       // The verdict is copied out of the reply, so the step does not refer to the command's
       // output.
       const SequenceAction verdict = sent.Output()->Value.Value.Sequence;
       ContinueChain(chain, [&chain, verdict](ILoginModel& m) {
         switch (verdict) {
           case SequenceAction::Stop:
             chain->Break(m, false);
             break;
           case SequenceAction::Rollback:
             chain->Break(m, true);
             break;
           // Every verdict other than Stop and Rollback lets the chain go on.
           default:
             chain->Next(m);
             break;
         }
       });
     })
      .IfError(
          [chain] { ContinueChain(chain, [&chain](ILoginModel& m) { chain->Break(m, true); }); });
  cmd->Execute();
}

// Ends the chain on purpose: the state its remaining actions would work on is gone.
void ResetAuthStateAndRestart::Apply(ILoginModel& model, const DeviceAuthAction& /*action*/,
                                     AuthActionsChain& chain) {
  ServerAuthActionLog().Warn("DeviceAuthState data resetting...");
  LoginAuthOf(model).ResetDeviceAuthState();
  // Broken without rollback, since a rollback would work against the reset just made. The restart
  // is requested last, after the state and the chain are settled.
  chain.Break(model, false);
  core::PullRequired<IRestartService>()->RequestRestart(RestartParameters::Default());
}

// Calls a method on the game server as a side step whose failure does not stop the chain: a
// missing address, a bad method name or a command that cannot be built is logged and skipped with
// Next. Once the command has started, the callback calls Next instead.
void CallGameServerMethodAction::Apply(ILoginModel& model, const DeviceAuthAction& action,
                                       AuthActionsChain& chain) {
  ServerAuthActionLog().Info("Calling game server...");
  const ClusterBlock* block = LoginAuthOf(model).GetClusterBlock();
  // The order of the tests matters: each one guards the next, and front() on an empty list would
  // be undefined. Only the first segment address is checked.
  if (!block || !block->Cluster || block->Cluster->SegmentAddresses.empty() ||
      !GameServerUrl::IsValidSegmentAddress(block->Cluster->SegmentAddresses.front())) {
    ServerAuthActionLog().Error("CallGameServer skipped. Game server address not set yet.");
    chain.Next(model);
    return;
  }
  const CallGameServerMethodParams params =
      action.CallGameServerMethodParams.value_or(CallGameServerMethodParams());
  // A missing method becomes an empty name, which IsValidMethodName refuses, so it takes the skip
  // path below.
  const std::string method = params.Method.value_or(std::string());
  if (!IsValidMethodName(method)) {
    ServerAuthActionLog().Error("CallGameServer skipped. Invalid method name.");
    chain.Next(model);
    return;
  }
  std::shared_ptr<CallGameServerCmd> cmd;
  // Caught here because an exception leaving Apply would not reach the Next that this action owes
  // the chain.
  try {
    cmd = std::make_shared<CallGameServerCmd>(block->Cluster->Id, method,
                                              params.Data.value_or(std::string()));
  } catch (...) {
    ServerAuthActionLog().Error("CallGameServer skipped.", std::current_exception());
    chain.Next(model);
    return;
  }
  std::shared_ptr<AuthActionsChain> owner = Chain();
  // One callback serves every outcome, as the result of the call has no say in the chain. It takes
  // a new guard through ContinueChain, because the model reference passed to Apply must not be
  // kept for later.
  cmd->IfFinished([owner] { ContinueChain(owner, [&owner](ILoginModel& m) { owner->Next(m); }); });
  cmd->Execute();
}

}  // namespace game
