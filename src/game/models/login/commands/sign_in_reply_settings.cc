#include "game/models/login/commands/sign_in_reply_settings.h"

#include <memory>
#include <utility>

#include "core/models/settings/object_settings_storage.h"
#include "core/models/settings/setting_markers.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"

// The walks of the player's record parts are compiled in sign_in_reply_settings_parts_*.cc, each
// where its part's header is included; this unit walks the reply down to the player's record.
// A part of the record missing here would be walked in this unit, where it is only declared, and
// the walk refuses to build over that.
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserAccountData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserCommonData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserMapData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserSceneData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserHeroData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserCraftingData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserInventoryData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserInventoriesData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserGameSettingsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserBankStorageData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserTransactionsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserOffersData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserEffectData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserStatsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserPreliminaryData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserWizardData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserNewsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserDailyQuestData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserLoyaltyProgramData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserOpenedFormsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserAbTestData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserTransportData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserChatData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserRatingData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserReportsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserChallengesData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserRaidsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserAdsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserAllianceData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserSkillsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserFactionsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserAdventureQuestsData>&,
    core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserSessionChestsData>&, core::ObjectSettingsStorage::Sink&);
extern template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserBanData>&, core::ObjectSettingsStorage::Sink&);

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
