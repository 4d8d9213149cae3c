/*
 * Declares the error code enum and its lookup functions from one macro list that pairs each name
 * with its number. Whoever expands the list passes a macro that turns a pair into what is needed
 * there: here an enum member, in the implementation a table entry with the name as text. A row
 * added to the list therefore reaches the enum, the name lookup, the defined check and the count
 * together. Numbers outside the list are legal values of the enum, and the lookups are made to
 * accept them.
 */
#pragma once

// The codes of every rule violation, shared with the servers: a fault's "c" and
// LogicException::Code. Names are what logs and the error alert show ("LogicCode: ..."), spelled
// as the servers' list spells them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// X(name, value) for every member, in declaration order.
#define GAME_ERROR_CODES(X)                              \
  X(AutoRefreshDuplicateKeyErrorCode, -101)              \
  X(AnotherUserSessionIsActive, -100)                    \
  X(InvalidSessionId, -99)                               \
  X(NoResponseInCache, -50)                              \
  X(InvalidUserSecurityKey, -200)                        \
  X(CannotFindMobileUser, -201)                          \
  X(GlobalUserValidationFailed, -202)                    \
  X(SocialIdIsBoundToAnotherGlobalId, -203)              \
  X(PasswordIsEmpty, -204)                               \
  X(CannotUpdateSession, -205)                           \
  X(InvalidAppId, -206)                                  \
  X(EmailOrPasswordEmpty, -207)                          \
  X(CannotCreateGlobalUser, -208)                        \
  X(UserDoesNotHaveGlobalUd, -209)                       \
  X(GlobalIdIsBoundToAnotherSocialId, -210)              \
  X(InvalidClusterId, -211)                              \
  X(ThereIsNoSecureConnection, -212)                     \
  X(EmailAlreadyInUse, -213)                             \
  X(UserIsAlreadyUpdated, -214)                          \
  X(EmailAlreadyConfirmed, -215)                         \
  X(AuthNoExternalBindingsProvided, -216)                \
  X(CurrentClusterIdIsNotSelected, -217)                 \
  X(CannotReplaceNonGuestWithoutLogout, -218)            \
  X(PortalTokenValidationFailed, -219)                   \
  X(InvalidGlobalCredentialsState, -220)                 \
  X(PortalAuthenticationNotSupported, -221)              \
  X(MobileUserIsBoundToAnotherFacebookId, -250)          \
  X(FacebookIdIsBoundToAnotherMobileUser, -251)          \
  X(FacebookValidationFailed, -252)                      \
  X(FacebookInviterIdAlreadySet, -253)                   \
  X(FacebookCredentialsAreNotSet, -254)                  \
  X(MobileUserIsBoundToAnotherViberId, -260)             \
  X(ViberIdIsBoundToAnotherMobileUser, -261)             \
  X(ViberValidationFailed, -262)                         \
  X(MobileUserIsNotBoundToViberAccount, -263)            \
  X(ViberInvitationLimitExceeded, -264)                  \
  X(ViberInvitationSendError, -265)                      \
  X(ViberInvitationUserIsNotRegistered, -266)            \
  X(ViberInvitationAppIsBlocked, -267)                   \
  X(PlayerIdIsBoundToAnotherUser, -270)                  \
  X(InvalidParameters, -1000)                            \
  X(CannotFindGlobalUser, -1001)                         \
  X(CannotCreateUser, -1002)                             \
  X(InvalidPasswordRecoveryCode, -1003)                  \
  X(PasswordRecoveryCodeExpired, -1004)                  \
  X(RecoveryEmailSentInterval, -1005)                    \
  X(InvalidEmailConfirmationCode, -1006)                 \
  X(InvalidOldPassword, -1007)                           \
  X(EmailIsAlreadyConfirmed, -1008)                      \
  X(InvalidPassword, -1009)                              \
  X(EmailIsTaken, -1010)                                 \
  X(Payment_InvalidTransaction, -2000)                   \
  X(Payment_DuplicateTransaction, -2001)                 \
  X(UnknownCode, 0)                                      \
  X(InvalidClientVersionCode, 99)                        \
  X(IpAddressIsBanned, -6)                               \
  X(UserAgreementIsNotAccepted, -16)                     \
  X(Generic_ObjectNotFound, 1)                           \
  X(Generic_ObjectTypeMismatch, 2)                       \
  X(Generic_ObjectInvalidState, 3)                       \
  X(Generic_InvalidObjectLevel, 4)                       \
  X(Generic_NotEnoughResources, 5)                       \
  X(Generic_FunctionalityIsDisabled, 6)                  \
  X(Generic_ValueIsOutOfRange, 7)                        \
  X(Generic_ObjectIsNotRefreshed, 8)                     \
  X(Generic_InvalidStaticDataReloginRequired, 9)         \
  X(Generic_InvalidSettingsReloginRequired, 10)          \
  X(Inventory_ItemCannotBePlacedOnScene, 100)            \
  X(Inventory_BenchIsBusy, 101)                          \
  X(Inventory_InvalidItemForBench, 102)                  \
  X(Inventory_ItemCannotBeCrafted, 103)                  \
  X(Inventory_NotEnoughIngredients, 104)                 \
  X(Inventory_ItemIsBeingCrafted, 105)                   \
  X(Inventory_InvalidAmount, 106)                        \
  X(Inventory_ItemCannotBeApplied, 107)                  \
  X(Inventory_ItemMustBeCraftedOnBench, 108)             \
  X(Inventory_NotEnoughSpace, 109)                       \
  X(Inventory_InvalidSlot, 110)                          \
  X(Inventory_StorageContainsItems, 111)                 \
  X(Inventory_ItemIsAlreadyInInventory, 112)             \
  X(Inventory_ItemCannotBeCollected, 113)                \
  X(Inventory_ItemCannotBeSwitched, 114)                 \
  X(Inventory_PvpChestCannotBePlacedHere, 115)           \
  X(Inventory_PvpChestLimitReached, 116)                 \
  X(Inventory_PvpChestCannotMoveExpired, 117)            \
  X(Scene_ObjectIsTooFar, 150)                           \
  X(Scene_MobAttackIsTooFast, 151)                       \
  X(Scene_InvalidObjectPlace, 152)                       \
  X(Scene_CannotAttackThisObject, 153)                   \
  X(Scene_CannotSwitchStateInvalidCurrentState, 154)     \
  X(Scene_CannotSwitchStateInvalidPlayerPosition, 155)   \
  X(Scene_CannotAttackNoAttacksLeft, 156)                \
  X(Scene_ObjectCannotAttack, 157)                       \
  X(Scene_CannotMoveFastLowEnergy, 158)                  \
  X(Scene_MiningInstrumentIsMissing, 159)                \
  X(Scene_PlayerAlreadyMovingFast, 160)                  \
  X(Scene_CanPlaceObjectOnlyInSectorOrWizard, 161)       \
  X(Scene_OutsideMap, 162)                               \
  X(Scene_DistanceToLongHorseRequired, 163)              \
  X(Scene_DistanceToLongDragonRequired, 164)             \
  X(Scene_DistanceToLong, 165)                           \
  X(Scene_RequiredSceneObjectMissing, 166)               \
  X(Scene_RequiredInventoryItemMissing, 167)             \
  X(Scene_CannotWatchOwnerIsDying, 168)                  \
  X(Scene_CannotUseBedUserStatsIsFull, 169)              \
  X(Scene_CannotFindSceneObject, 171)                    \
  X(Bank_PurchasedOfferNotFound, 200)                    \
  X(Bank_ItemNotFound, 201)                              \
  X(Bank_WrongItemType, 202)                             \
  X(Bank_NoSpaceInInventory, 203)                        \
  X(Bank_InvalidPurchasedOfferRewardType, 204)           \
  X(Bank_RetentionDayNotValid, 205)                      \
  X(Offers_OfferNotFount, 250)                           \
  X(Hero_LevelIsTooLow, 350)                             \
  X(Hero_IsDead, 351)                                    \
  X(Hero_IsAlive, 352)                                   \
  X(Hero_InvalidName, 353)                               \
  X(Hero_CannotRevive, 354)                              \
  X(Hero_NameAlreadyExists, 355)                         \
  X(Effects_InvalidTarget, 400)                          \
  X(PveScenes_InvalidPosition, 450)                      \
  X(PveScenes_AlradyExist, 451)                          \
  X(Map_MoveOutSceneMinRequiredLevelNotAchieved, 500)    \
  X(Map_InvalidArriveTime, 501)                          \
  X(Map_MoveOutSceneHeroIsDead, 502)                     \
  X(Map_EventSceneDoesNotExist, 503)                     \
  X(Map_EventSceneAlreadyExists, 504)                    \
  X(DailyQuests_NoAvailableQuests, 600)                  \
  X(DailyQuests_MaxRerollsCountIsReached, 601)           \
  X(LoyaltyProgram_RewardAlreadyTaken, 650)              \
  X(LoyaltyProgram_StepIsNotCompleted, 651)              \
  X(Transport_CannotBeCharged, 700)                      \
  X(Transport_IsNotActiveEnough, 701)                    \
  X(Trading_ProductExpired, 750)                         \
  X(Challenges_FailedToReroll, 800)                      \
  X(Ads_DailyLimitReached, 850)                          \
  X(Alliance_InvalidName, 900)                           \
  X(Alliance_InvalidShortName, 901)                      \
  X(Alliance_InvalidFlag, 902)                           \
  X(Alliance_UserAlreadyInAlliance, 903)                 \
  X(Alliance_NameAlreadyTaken, 904)                      \
  X(Alliance_ShortNameAlreadyTaken, 905)                 \
  X(Alliance_NotFound, 906)                              \
  X(Alliance_Deleted, 907)                               \
  X(Alliance_UserIsNotAllianceMember, 908)               \
  X(Alliance_NewMembersDisabled, 909)                    \
  X(Alliance_InvalidUserId, 910)                         \
  X(Alliance_RequestsLimitReached, 911)                  \
  X(Alliance_UserAlreadyRequested, 912)                  \
  X(Alliance_MembersLimitReached, 913)                   \
  X(Alliance_LowMemberRank, 914)                         \
  X(Alliance_RequestNotFound, 915)                       \
  X(Alliance_UserAlreadyInvited, 916)                    \
  X(Alliance_UserIsNotInvited, 917)                      \
  X(Alliance_InvitationNotFound, 918)                    \
  X(Alliance_LeaderShouldDelegateRank, 919)              \
  X(Alliance_CannotRestoreAllianceNotUnderDeletion, 920) \
  X(Alliance_InvalidLanguage, 921)                       \
  X(Alliance_MinLevelNotReached, 922)                    \
  X(Alliance_InvalidRequiredLevel, 923)                  \
  X(Alliance_MembersLimitExtensionIsUnavailable, 924)    \
  X(Chat_MessageIsTooLong, 2000)                         \
  X(Chat_WrongRoomId, 2001)                              \
  X(Chat_InvalidRegionalRoomId, 2002)                    \
  X(Chat_CannotAddUserToRoom, 2003)                      \
  X(Chat_RoomWasDeleted, 2004)

// The fixed underlying type lets any int32_t be cast to ErrorCodes with its value kept, even one
// that no row names, such as 170 between 169 and 171. Received codes depend on this, as they are
// cast without a check. A switch over the enum therefore needs a path for unlisted values, and
// IsDefined tells the two kinds apart. Zero is a listed member, UnknownCode, so a code of 0 counts
// as defined and prints as that name, not as "0".
enum class ErrorCodes : int32_t {
// Each row becomes one member: X(Generic_NotEnoughResources, 5) expands to
// Generic_NotEnoughResources = (5), with its trailing comma. Every value is explicit, so moving a
// row changes no number. Values must stay unique: the language would accept two names for one
// number, but the name lookup returns a single entry per code and could then show either name.
#define GAME_ERROR_CODE_MEMBER(name, value) name = (value),
  // The list is one logical line, so every row but the last ends in a backslash. A row added after
  // the present last one needs a backslash put on that row first, and a line comment between rows
  // would swallow the rest of the list. The helper macro is undefined right after use so that its
  // name does not leak into files that include this header.
  GAME_ERROR_CODES(GAME_ERROR_CODE_MEMBER)
#undef GAME_ERROR_CODE_MEMBER
};

// The member's name; a code outside the list as its number ("12345").
std::string ToString(ErrorCodes code);

// The member's name; none for a code outside the list.
std::optional<std::string_view> ErrorCodeName(ErrorCodes code) noexcept;

// Whether the code is a member of the list.
bool IsDefined(ErrorCodes code) noexcept;

// The number of members.
std::size_t ErrorCodeCount() noexcept;

}  // namespace game
