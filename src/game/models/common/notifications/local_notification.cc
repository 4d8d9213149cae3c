/*
 * Turns a notification type into text through a switch over the enumerators, with the plain number
 * as the fallback for other values.
 */
#include "game/models/common/notifications/local_notification.h"

namespace game {

// Each returned text is spelled exactly like its enumerator, so renaming an enumerator means
// changing its string here by hand as well.
std::string ToString(LocalNotificationTypeId type) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point at a
  // newly added one. Until it gets a case, its number is returned.
  switch (type) {
    case LocalNotificationTypeId::ReactivateUserOn2Day:
      return "ReactivateUserOn2Day";
    case LocalNotificationTypeId::ReactivateUserOn3Day:
      return "ReactivateUserOn3Day";
    case LocalNotificationTypeId::ReactivateUserOn5Day:
      return "ReactivateUserOn5Day";
    case LocalNotificationTypeId::ReactivateUserOn7Day:
      return "ReactivateUserOn7Day";
    case LocalNotificationTypeId::ReactivateUserOn28Day:
      return "ReactivateUserOn28Day";
    case LocalNotificationTypeId::LocationRefreshed:
      return "LocationRefreshed";
    case LocalNotificationTypeId::CraftingFinished:
      return "CraftingFinished";
    case LocalNotificationTypeId::UserArrivedOnLocation:
      return "UserArrivedOnLocation";
    case LocalNotificationTypeId::CaravanEventNotification:
      return "CaravanEventNotification";
    case LocalNotificationTypeId::ChallengeCardIsAvailableToOpen:
      return "ChallengeCardIsAvailableToOpen";
    case LocalNotificationTypeId::LoyaltyRewardAvailable:
      return "LoyaltyRewardAvailable";
    case LocalNotificationTypeId::BedReady:
      return "BedReady";
    case LocalNotificationTypeId::NewAllianceMissionAvailable:
      return "NewAllianceMissionAvailable";
    case LocalNotificationTypeId::AllianceMissionExpireSoon:
      return "AllianceMissionExpireSoon";
    case LocalNotificationTypeId::NewFactionEventAvailable:
      return "NewFactionEventAvailable";
    case LocalNotificationTypeId::FactionEventExpireSoon:
      return "FactionEventExpireSoon";
    case LocalNotificationTypeId::SessionChestAvailable:
      return "SessionChestAvailable";
    case LocalNotificationTypeId::DailyChallengesRefresh:
      return "DailyChallengesRefresh";
  }
  // Reached by values between or beyond the enumerators, which an enum with a fixed int32_t base
  // can hold: 11 gives "11".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace game
