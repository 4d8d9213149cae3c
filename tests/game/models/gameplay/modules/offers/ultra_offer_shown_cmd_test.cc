// The premium offer's showing: counted at once through a preliminary action that travels with the
// next user request.

#include "game/models/gameplay/modules/offers/commands/ultra_offer_shown_cmd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/modules_user_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture with a player whose LastAppliedId is 4, so the first action queued in a test gets id 5.
// OffersData is not filled here, which lets the first showing also prove that the part is made on
// demand.
class UltraOfferShownCmdTest : public test::ModulesUserCmdFixture {
 protected:
  UltraOfferShownCmdTest() {
    classifier->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    data->Random = std::make_shared<StatefulRandom>(77);
    data->PreliminaryData = std::make_shared<UserPreliminaryData>();
    data->PreliminaryData->LastAppliedId = 4;
  }

  // Runs one new command to its end and returns the callbacks that fired, in order. The callbacks
  // write to a local vector by reference, so they are attached before Execute and must have fired
  // by the time it returns.
  std::vector<std::string> RunUltraOfferShown() {
    std::vector<std::string> steps;
    auto cmd = std::make_shared<UltraOfferShownCmd>();
    cmd->IfOk([&] { steps.push_back("ok"); }).IfError([&] { steps.push_back("error"); });
    cmd->Execute();
    return steps;
  }
  std::vector<std::string> QueuedUltraActions() {
    std::vector<std::string> records;
    for (const auto& action : user->PreliminaryActions()->Actions())
      records.push_back(json::ToJsonStr(action->ToDto()));
    return records;
  }

  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  // Declared after classifier because members are initialised in declaration order and the slot
  // takes the pointer made above.
  Slot<core::IErrorClassifier> classifierSlot{classifier};
};

TEST_F(UltraOfferShownCmdTest, EachShowingSetsTheTimeAddsOneAndTravelsAsAnEmptyRecord) {
  EXPECT_THAT(RunUltraOfferShown(), ElementsAre("ok"));
  ASSERT_TRUE(data->OffersData) << "the part is made when the player has none";
  EXPECT_EQ(data->OffersData->UltraShows, 1);
  EXPECT_EQ(data->OffersData->LastUltraShownTime, data->NormalizationTime);

  EXPECT_THAT(RunUltraOfferShown(), ElementsAre("ok"));
  // The second count is read through the wrapper and the first straight from the data, so both
  // views of UltraShows are covered.
  EXPECT_EQ(user->Offers()->UltraShows(), 2);
  const std::string time = std::to_string(data->NormalizationTime.ToUnixTimeMilliseconds());
  // The ids run on from 4 to 5 and 6. Both records share one time because NormalizationTime stays
  // put between the runs, and "us" is empty: the new total is not sent.
  EXPECT_THAT(QueuedUltraActions(), ElementsAre(R"({"i":5,"t":)" + time + R"(,"us":{}})",
                                                R"({"i":6,"t":)" + time + R"(,"us":{}})"));
  EXPECT_THAT(modelEvents->Recorded(), IsEmpty()) << "no event";
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

}  // namespace
}  // namespace game
