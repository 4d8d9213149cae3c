// The module wrappers of the economy, social, quests and adviser modules, built as the player's
// model builds them.

#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Builds each wrapper over one shared fake model and one shared user record, then compares what
// the wrapper hands back with what it was given. The first test goes through the constructors,
// with and without a user id, by way of a common helper. The second keeps one wrapper alive while
// the record beneath it changes, so it also covers wrappers that outlive an edit of their data.
class EconomySocialWrappersTest : public ::testing::Test {
 protected:
  // Members are built in declaration order and destroyed in reverse, so the queue is there before
  // the model is constructed and until after it is gone.
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>()};
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
};

// The record is compared by pointer, so a wrapper holding an equal copy would fail. The
// temporaries passed in live until the call's statement ends, which is long enough for both
// checks.
template <class T>
void ExpectRecord(const T& wrapper, const std::shared_ptr<UserGameData>& data, int64_t userId) {
  EXPECT_EQ(wrapper.GameData(), data);
  EXPECT_EQ(wrapper.UserId(), userId);
}

TEST_F(EconomySocialWrappersTest, EachTakesTheRecordAndTheUserIdWhereItIsBuiltWithOne) {
  // Wrappers built without a user id report 0; those given 7 must report 7.
  ExpectRecord(SpAccountWrapper(model, data), data, 0);
  ExpectRecord(CraftingWrapper(model, 7, data), data, 7);
  ExpectRecord(SpTransactionsWrapper(model, 7, data), data, 7);
  ExpectRecord(SpOffersWrapper(model, 7, data), data, 7);
  ExpectRecord(SpBankStorageWrapper(model, 7, data), data, 7);
  ExpectRecord(WizardWrapper(model, 7, data), data, 7);
  ExpectRecord(DailyQuestsWrapper(model, 7, data), data, 7);
  ExpectRecord(SpLoyaltyProgramsWrapper(model, 7, data), data, 7);
  ExpectRecord(UserChatWrapper(model, 7, data), data, 7);
  ExpectRecord(SpChallengesWrapper(model, 7, data), data, 7);
  ExpectRecord(SpAdsWrapper(model, data), data, 0);
  ExpectRecord(SpUserAllianceWrapper(model, data), data, 0);
  ExpectRecord(SpFactionsWrapper(model, data), data, 0);
  ExpectRecord(SpAdventureQuestsWrapper(model, data), data, 0);
  ExpectRecord(SpSessionChestsWrapper(model, data), data, 0);
  ExpectRecord(SpRaidsWrapper(model, 7, data), data, 7);
  // This wrapper takes the model alone, so there is no record to compare. Comparing addresses
  // shows that it refers to this very model and not to a copy.
  SpRecyclingWrapper recycling(model);
  EXPECT_EQ(&recycling.Model(), &model);
}

TEST_F(EconomySocialWrappersTest, ThePlayerIsInAnAllianceOnlyWithAnAllianceId) {
  SpUserAllianceWrapper alliance(model, data);
  EXPECT_FALSE(alliance.InAlliance());
  // The wrapper was built while the record had no alliance data, so its answer has to be read from
  // the record at each call. A fresh part with no id set still counts as no alliance.
  data->AllianceData = std::make_shared<UserAllianceData>();
  EXPECT_FALSE(alliance.InAlliance());
  data->AllianceData->AllianceId = 12;
  EXPECT_TRUE(alliance.InAlliance());
}

}  // namespace
}  // namespace game
