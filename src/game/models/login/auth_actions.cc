/*
 * Turns the server's device actions into action objects and implements the ones that need only the
 * login model's authentication wrapper. An Apply() here does its work on that wrapper, or just
 * logs, and then calls Next() on its chain as the last step; without that call the chain would not
 * move on. The two setters change the state obtained from GetOrCreateState(), and storing it is
 * the separate job of SaveStateAction.
 */
#include "game/models/login/auth_actions.h"

#include <string>
#include <utility>

#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& AuthActionLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AuthAction");
  return log;
}

AuthWrapper& AuthOf(ILoginModel& model) { return model.Login().Auth(); }

std::string NameOf(DeviceAuthActionType type) {
  switch (type) {
    case DeviceAuthActionType::ReplaceClusterBlock:
      return "ReplaceClusterBlock";
    case DeviceAuthActionType::ReplaceClusterConnectionData:
      return "ReplaceClusterConnectionData";
    case DeviceAuthActionType::ReplaceStateTransparendData:
      return "ReplaceStateTransparendData";
    case DeviceAuthActionType::SetCurrentCluster:
      return "SetCurrentCluster";
    case DeviceAuthActionType::AskQuestion:
      return "AskQuestion";
    case DeviceAuthActionType::SendToServer:
      return "SendToServer";
    case DeviceAuthActionType::SaveState:
      return "SaveState";
    case DeviceAuthActionType::ResetState:
      return "ResetState";
    case DeviceAuthActionType::CallGameServerMethod:
      return "CallGameServerMethod";
  }
  // Reached by a number outside the enum, which is then named by its digits: 55 gives "55".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace

// Only creates the object; nothing is applied yet. The parameterised actions keep their own copy
// of `action`, so the argument need not outlive the call, and every object shares ownership of the
// chain. RestoreStateAction has no device action type and is not created here.
std::shared_ptr<IAuthAction> CreateAuthAction(const DeviceAuthAction& action,
                                              const std::shared_ptr<AuthActionsChain>& chain) {
  switch (action.Type) {
    case DeviceAuthActionType::ReplaceClusterBlock:
      return std::make_shared<ReplaceClusterBlockAction>(action, chain);
    case DeviceAuthActionType::ReplaceClusterConnectionData:
      return std::make_shared<ReplaceConnectionDataAction>(action, chain);
    case DeviceAuthActionType::ReplaceStateTransparendData:
      return std::make_shared<ReplaceStateTransparendDataAction>(action, chain);
    case DeviceAuthActionType::SetCurrentCluster:
      return std::make_shared<SetClusterAction>(action, chain);
    case DeviceAuthActionType::SendToServer:
      return std::make_shared<SendToServerAction>(action, chain);
    case DeviceAuthActionType::SaveState:
      return std::make_shared<SaveStateAction>(chain);
    case DeviceAuthActionType::ResetState:
      return std::make_shared<ResetAuthStateAndRestart>(action, chain);
    case DeviceAuthActionType::CallGameServerMethod:
      return std::make_shared<CallGameServerMethodAction>(action, chain);
    // A known type without an object: it leaves the switch and gets the same ErrorAuthAction as a
    // number outside the enum.
    case DeviceAuthActionType::AskQuestion:
      break;
  }
  return std::make_shared<ErrorAuthAction>(chain, action.Type);
}

void ReplaceStateTransparendDataAction::Apply(ILoginModel& model, const DeviceAuthAction& action,
                                              AuthActionsChain& chain) {
  AuthActionLog().Info("Cluster transparent data replacing...");
  // The old value never survives this action: absent parameters, or parameters without
  // TransparentData, clear it.
  AuthOf(model).GetOrCreateState().TransparentData =
      action.ReplaceStateTransparendDataParams
          ? action.ReplaceStateTransparendDataParams->TransparentData
          : std::nullopt;
  chain.Next(model);
}

void SetClusterAction::Apply(ILoginModel& model, const DeviceAuthAction& action,
                             AuthActionsChain& chain) {
  // Absent at either level means no cluster: the current cluster is then cleared, and the log
  // shows an empty id. With ClusterId 3, the log shows 3 and CurrentClusterId becomes 3.
  std::optional<int32_t> id =
      action.SetClusterParams ? action.SetClusterParams->ClusterId : std::nullopt;
  AuthActionLog().InfoFormat("Cluster setting to: {0} ...",
                             id ? std::to_string(*id) : std::string());
  AuthOf(model).GetOrCreateState().CurrentClusterId = id;
  chain.Next(model);
}

void SaveStateAction::Apply(ILoginModel& model) {
  static logging::ILog& log = logging::LogManager::GetLogger<SaveStateAction>();
  log.Info("Saving state...");
  // Saved before the chain advances, so the next action starts after the save, and an exception
  // from SaveState() leaves Next() uncalled.
  AuthOf(model).SaveState();
  _chain->Next(model);
}

void RestoreStateAction::Apply(ILoginModel& model) {
  static logging::ILog& log = logging::LogManager::GetLogger<RestoreStateAction>();
  log.Info("Restoring state...");
  // Restored before Next(), so the following action works on the state as it is after the restore.
  AuthOf(model).RestoreState();
  _chain->Next(model);
}

// Logged as an error, yet the chain goes on. A question, for instance, is logged as "Unknown
// action: AskQuestion. Processing skipped."
void ErrorAuthAction::Apply(ILoginModel& model) {
  static logging::ILog& log = logging::LogManager::GetLogger<ErrorAuthAction>();
  log.ErrorFormat("Unknown action: {0}. Processing skipped.", NameOf(_type));
  _chain->Next(model);
}

}  // namespace game
