#include "game/models/login/commands/sign_in_reply_settings.h"

#include <memory>
#include <utility>

#include "core/models/settings/object_settings_storage.h"
#include "core/models/settings/setting_markers.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/commands/sign_in_reply_settings_parts.h"

// The walks of the player's record parts are compiled in sign_in_reply_settings_parts_*.cc, each
// where its part's header is included; this unit walks the reply down to the player's record.
// A part of the record missing here would be walked in this unit, where it is only declared, and
// the walk refuses to build over that.
extern template SIGN_IN_PART_WALK(UserAccountData);
extern template SIGN_IN_PART_WALK(UserCommonData);
extern template SIGN_IN_PART_WALK(UserMapData);
extern template SIGN_IN_PART_WALK(UserSceneData);
extern template SIGN_IN_PART_WALK(UserHeroData);
extern template SIGN_IN_PART_WALK(UserCraftingData);
extern template SIGN_IN_PART_WALK(UserInventoryData);
extern template SIGN_IN_PART_WALK(UserInventoriesData);
extern template SIGN_IN_PART_WALK(UserGameSettingsData);
extern template SIGN_IN_PART_WALK(UserBankStorageData);
extern template SIGN_IN_PART_WALK(UserTransactionsData);
extern template SIGN_IN_PART_WALK(UserOffersData);
extern template SIGN_IN_PART_WALK(UserEffectData);
extern template SIGN_IN_PART_WALK(UserStatsData);
extern template SIGN_IN_PART_WALK(UserPreliminaryData);
extern template SIGN_IN_PART_WALK(UserWizardData);
extern template SIGN_IN_PART_WALK(UserNewsData);
extern template SIGN_IN_PART_WALK(UserDailyQuestData);
extern template SIGN_IN_PART_WALK(UserLoyaltyProgramData);
extern template SIGN_IN_PART_WALK(UserOpenedFormsData);
extern template SIGN_IN_PART_WALK(UserAbTestData);
extern template SIGN_IN_PART_WALK(UserTransportData);
extern template SIGN_IN_PART_WALK(UserChatData);
extern template SIGN_IN_PART_WALK(UserRatingData);
extern template SIGN_IN_PART_WALK(UserReportsData);
extern template SIGN_IN_PART_WALK(UserChallengesData);
extern template SIGN_IN_PART_WALK(UserRaidsData);
extern template SIGN_IN_PART_WALK(UserAdsData);
extern template SIGN_IN_PART_WALK(UserAllianceData);
extern template SIGN_IN_PART_WALK(UserSkillsData);
extern template SIGN_IN_PART_WALK(UserFactionsData);
extern template SIGN_IN_PART_WALK(UserAdventureQuestsData);
extern template SIGN_IN_PART_WALK(UserSessionChestsData);
extern template SIGN_IN_PART_WALK(UserBanData);

namespace game {

// The walk decides by the records' markers and JSON members, which a forward declaration hides:
// with the reply's records incomplete here it would pass over the player's settings (or walk the
// tables) without a word. The walk itself refuses to build over a type only declared.
static_assert(json::Record<SignInResult>, "the walk needs the sign-in result's members");
static_assert(core::SettingSkipped<StaticData>, "the walk needs the tables' skip marker");

void PutSignInReplySettings(ServerSettingsService& settings,
                            std::shared_ptr<const SignInResultDto> reply) {
  settings.Put(std::move(reply));
}

}  // namespace game
