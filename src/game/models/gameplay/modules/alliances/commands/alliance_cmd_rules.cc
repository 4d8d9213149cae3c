/*
 * Gives alliance commands their static data and the checks that stop a command by throwing a
 * LogicException with an error code. A model part that is null counts against the player for the
 * hero and the account, but counts as not being in an alliance for membership.
 */
#include "game/models/gameplay/modules/alliances/commands/alliance_cmd_rules.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/protocol/error_codes.h"
#include "logging/log_manager.h"

namespace game {

std::shared_ptr<const StaticAllianceData> RequiredStaticAllianceData(
    const IStaticDataService* statics) {
  std::shared_ptr<const StaticData> data = statics ? statics->Data() : nullptr;
  if (!data || !data->Alliance) {
    throw base::InvalidOperationException("The static data has no alliances.");
  }
  // Points at the alliance section but shares ownership of the whole StaticData, so the section
  // stays valid while the caller holds the result, even if the service lets its data go.
  return {data, &*data->Alliance};
}

void EnsureNotInAlliance(const IGameplayModelReadonly& model, std::string_view message) {
  const ISpUserAllianceWrapperReadonly* alliance = model.User().Alliance();
  if (alliance && alliance->InAlliance()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Alliance_UserAlreadyInAlliance),
                               std::string(message));
  }
}

void EnsureAllianceMinLevel(const IGameplayModelReadonly& model, int32_t minLevel) {
  const IUserHeroWrapperReadonly* hero = model.User().Hero();
  // Reaching the level exactly is enough: with minLevel 10, a hero of level 10 passes and one of
  // level 9 is refused.
  if (!hero || hero->Level() < minLevel) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Alliance_MinLevelNotReached),
                               "Min level for alliance not reached");
  }
}

void EnsureCanPayForAlliance(const IGameplayModelReadonly& model, const Resources& price,
                             std::string_view message) {
  const ISpAccountWrapperReadonly* account = model.User().Account();
  if (!account || !account->HasEnough(price)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_NotEnoughResources),
                               std::string(message));
  }
}

void WarnAllianceAnswerPartAbsent(std::string_view method, std::string_view part) {
  // Looked up on the first call and reused afterwards. The function only logs and returns, so the
  // calling command carries on.
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceCommands");
  log.Warn(base::Format("The answer to {0} carries no {1}: it is not applied.", std::string(method),
                        std::string(part)));
}

}  // namespace game
