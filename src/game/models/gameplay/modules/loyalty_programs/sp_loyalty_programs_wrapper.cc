/*
 * Answers queries on the player's loyalty programs and carries out their side effects: online
 * time, rewards and reminders. Lookups start from the current game data and treat an absent part
 * as no program, and only Required turns that into an error. Rewards are passed on to the bank
 * storage wrapper, which gets its own change event; the loyalty event is left to the callers.
 * Reminders are optional: without the services they need, they are skipped and the rest still
 * works.
 */
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_given_reward.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_common_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The logger is fetched on first use and the reference is kept for later calls.
logging::ILog& LoyaltyProgramsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LoyaltyProgramsWrapper");
  return log;
}

// Whether the service the loyalty pushes need is registered; logs the skip when it is not.
template <class TService>
bool LoyaltyPushServiceIn(const char* name) {
  if (core::Pull<TService>()) return true;
  LoyaltyProgramsLog().Debug(std::string("No ") + name +
                             ": the loyalty reminders are not planned.");
  return false;
}

}  // namespace

// The returned pointer is borrowed from the game data, which keeps ownership. Fetch it again after
// a merge instead of storing it.
UserLoyaltyProgramData* SpLoyaltyProgramsWrapperReadonly::Data() const {
  const auto& data = GameData();
  return data ? data->LoyaltyProgramData.get() : nullptr;
}

std::shared_ptr<LoyaltyProgram> SpLoyaltyProgramsWrapperReadonly::One(
    LoyaltyProgramTypeId typeId) const {
  const auto* data = Data();
  std::shared_ptr<LoyaltyProgram> program;
  // Programs is keyed by the integer value of the type id, hence the cast.
  if (data && data->Programs) data->Programs->TryGetValue(static_cast<int32_t>(typeId), program);
  return program;
}

std::shared_ptr<LoyaltyProgram> SpLoyaltyProgramsWrapperReadonly::Required(
    LoyaltyProgramTypeId typeId) const {
  auto program = One(typeId);
  if (!program) {
    throw core::LogicException(0, "Program of type '" + ToString(typeId) + "' was not found.");
  }
  return program;
}

bool SpLoyaltyProgramsWrapperReadonly::Enabled(LoyaltyProgramTypeId typeId) const {
  const auto settings = Settings ? Settings->Get<LoyaltyProgramSettings>() : nullptr;
  if (!settings) return false;
  switch (typeId) {
    case LoyaltyProgramTypeId::Weekly:
      return settings->NewWeeklyProgramEnabled;
    case LoyaltyProgramTypeId::Paid:
      return settings->Enabled;
  }
  // Reached only by an id that matches neither case, such as a number cast to the enum.
  return false;
}

void SpLoyaltyProgramsWrapper::OnCreated() {
  auto program = One(LoyaltyProgramTypeId::Weekly);
  if (!program) program = One(LoyaltyProgramTypeId::Paid);
  if (!program) return;
  const auto& data = GameData();
  // Missing common data counts as not being the first sign-in, so nothing is planned.
  if (!data || !data->CommonData || !data->CommonData->IsFirstSignInToday()) return;
  // The checks short-circuit, so only the first missing service is logged.
  if (!LoyaltyPushServiceIn<ILocalNotificationService>("ILocalNotificationService") ||
      !LoyaltyPushServiceIn<ITimeService>("ITimeService") ||
      !LoyaltyPushServiceIn<IStaticDataService>("IStaticDataService"))
    return;
  std::make_shared<LoyaltyRewardMorningNotification>(*program, /*currentStep=*/false)
      ->Schedule(Model());
  std::make_shared<LoyaltyRewardEveningNotification>(*program, /*currentStep=*/false)
      ->Schedule(Model());
}

// The seconds feed LoyaltyProgramStep::Completed: with 590 stored and 15 added, the total of 605
// completes a step that asks for 600. Programs without a counter are skipped, and none is created
// for them.
void SpLoyaltyProgramsWrapper::TrackOnline(double seconds) {
  const auto* data = Data();
  if (!data || !data->Programs) return;
  for (const auto& [typeId, program] : *data->Programs) {
    if (program && program->StayOnline) program->StayOnline->Seconds += seconds;
  }
}

void SpLoyaltyProgramsWrapper::GiveReward(const LoyaltyProgramGivenReward& given) {
  SpBankStorageWrapper* bank = User().BankStorage();
  if (!bank) throw base::InvalidOperationException("The player's model has no bank storage.");
  // The free chest's rolls, then the paid chest's: grouped and summed (in 64 bits) as one chest,
  // which is the free chest's prize joined with the paid chest's.
  OpenedRewardChest both;
  both.Rolls.emplace();
  // The list copies the two shared pointers, not the chests. A null chest or one without rolls
  // adds nothing, so 3 free rolls and 2 paid ones make 5, free ones first.
  for (const auto& chest : {given.FreeChest, given.PaidChest}) {
    if (chest && chest->Rolls)
      both.Rolls->insert(both.Rolls->end(), chest->Rolls->begin(), chest->Rolls->end());
  }
  auto prize = std::make_shared<Prize>(both.AsPrize());
  (void)bank->Give(prize, /*report=*/true);
  // Queued after Give, so the event is requested once the prize has been handed to the bank
  // storage.
  bank->OnChanged.Enqueue();
}

// The notifications are built anew from the program just to be cancelled, so no handle from
// OnCreated has to be kept.
void SpLoyaltyProgramsWrapper::CancelRewardReminders(const LoyaltyProgram& program) {
  if (!LoyaltyPushServiceIn<ILocalNotificationService>("ILocalNotificationService") ||
      !LoyaltyPushServiceIn<ITimeService>("ITimeService") ||
      !LoyaltyPushServiceIn<IStaticDataService>("IStaticDataService"))
    return;
  std::make_shared<LoyaltyRewardMorningNotification>(program, /*currentStep=*/true)->Cancel();
  std::make_shared<LoyaltyRewardEveningNotification>(program, /*currentStep=*/true)->Cancel();
}

}  // namespace game
