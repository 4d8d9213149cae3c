/*
 * Tests one bank row: what it shows for each kind of good, and how claiming moves its entry to the
 * inventory. The fixture gives the player an inventory and a storage entry, and rebuilds the user
 * over them. Set() points the row at an entry, Claim() sends the move, and a MoveServer made
 * beforehand replies or rejects, while IsClaiming() tells whether the row is busy.
 */
#include "game/view_models/modules/bank/bank_item_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/models/gameplay/modules/bank_storage/commands/move_bank_item_to_inventory_cmd.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"
#include "support/inventory_bed.h"
#include "support/scene_cmd_fixture.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"

namespace game {
namespace {

using MoveServer = test::SceneCmdServer<MoveBankItemToInventoryIn>;

constexpr auto kRope = static_cast<BankItemTypeId>(70);     // item 7
constexpr auto kCrystals = static_cast<BankItemTypeId>(0);  // a resources good
constexpr auto kBoost = static_cast<BankItemTypeId>(80);    // an effect good
constexpr auto kBare = static_cast<BankItemTypeId>(90);     // a good without a data part
constexpr auto kUnknown = static_cast<BankItemTypeId>(99);  // no good of the static data

// The inventory bed's player with 25 ropes (good 70) as bank entry 4.
class BankItemViewModelTest : public test::HeroFixture {
 protected:
  BankItemViewModelTest() {
    std::string statics = test::kInventoryBedStatics;
    // Inserted right after the opening brace of the bed's JSON, so the goods become its first
    // section; the text ends in a comma to join what follows.
    statics.insert(1, R"("d":{"i":[{"i":70,"n":{"c":"rope"},"d":{"c":"a rope"},"v":{"i":7}},)"
                      R"({"i":0,"n":{"c":"crystals"},"r":{"r":{"g":1}}},)"
                      R"({"i":80,"n":{"c":"boost"},"e":{"i":1,"p":2,"d":3}},{"i":90}]},)");
    SetStatic(statics);
    localization->texts[BankItemViewModel::CountNameKey] = "{0} x{1}";
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
        std::string(R"({"p":)") + test::kInventoryBedContainer + "}");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(
        R"({"n":5,"b":[{"i":4,"t":70,"c":25}]})");
    // The data must be complete before this point, as the new user is built over it. The old user
    // is disposed first, and the model is then pointed at the new one.
    user->Dispose();
    user = std::make_shared<test::ModulesUser>(*model, data);
    model->player = user;
  }

  // Without an id the row stands for a kind of good and is claimed by type; with one it names a
  // single storage entry.
  static BankItemViewModel::SettableData Row(std::optional<int32_t> id, BankItemTypeId good,
                                             int32_t count) {
    BankItemViewModel::SettableData data;
    data.Id = id;
    data.BankItemTypeId = good;
    data.Count = count;
    return data;
  }

  std::shared_ptr<core::ToViewQueue> toView = std::make_shared<core::ToViewQueue>();
  core::test::ScopedService<core::ToViewQueue> toViewSlot{toView};
  std::shared_ptr<core::ToViewModelQueue> toViewModel = std::make_shared<core::ToViewModelQueue>();
  core::test::ScopedService<core::ToViewModelQueue> toViewModelSlot{toViewModel};
  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  core::test::ScopedService<core::ILocalization> localizationSlot{localization};
  // Declared last, so the row is created once the queues and the localization are registered, and
  // is destroyed before they go.
  std::shared_ptr<BankItemViewModel> row = std::make_shared<BankItemViewModel>();
};

TEST_F(BankItemViewModelTest, EachKindOfGoodShowsWhatItHas) {
  struct Case {
    std::string name;
    BankItemTypeId good;
    int32_t count;
    std::string shown;  // kind|icon|name|tooltip description
  };
  // One row runs through the cases in order, which matters for the boost: it leaves the picture
  // alone and so shows the 0 set by the crystals before it. Right after a rope it shows 7, as the
  // end of the test checks.
  const Case cases[] = {
      {"one rope: the plain name", kRope, 1, "1|7|[rope]|[a rope]"},
      {"two ropes: the count text", kRope, 2, "1|7|[rope] x2|[a rope]"},
      {"crystals: no picture", kCrystals, 5, "0|0|[crystals] x5|"},
      {"an effect: the picture stays", kBoost, 1, "2|0|[boost]|"},
      {"no data part", kBare, 3, "0|0|(none)|"},
      {"unknown", kUnknown, 4, "0|0|(none)|"},
  };
  for (const auto& c : cases) {
    row->Set(Row(std::nullopt, c.good, c.count));
    const std::string shown = std::to_string(row->ItemDataTypeId.Value()) + "|" +
                              std::to_string(row->IconIndex->Value()) + "|" +
                              row->Name.Value().value_or("(none)") + "|" +
                              row->Tooltip.Value().Description;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(row->Count.Value(), c.count) << c.name;
  }
  // Two warnings: the good without a data part counts as unknown just like the one absent from the
  // statics.
  EXPECT_EQ(logs.CountStartingWith("Unknown bank item type"), 2U);

  row->Set(Row(std::nullopt, kRope, 1));
  EXPECT_EQ(row->Tooltip.Value().InventoryItemTypeId, 7);
  EXPECT_EQ(row->Tooltip.Value().Header, "");
  row->Set(Row(std::nullopt, kBoost, 1));
  EXPECT_EQ(row->IconIndex->Value(), 7) << "an effect leaves the picture as it was";
}

TEST_F(BankItemViewModelTest, AClaimMovesTheEntryByIdOrByGoodOneAtATime) {
  row->Enable();
  row->Set(Row(4, kRope, 25));
  MoveServer byId(*factory);
  row->Claim();
  row->Claim();  // ignored while the move runs
  ASSERT_TRUE(byId.Sent());
  // A claim by id sends the entry in "d" and 0 in "i"; the claim by good further down sends 70 in
  // "i" and 0 in "d".
  EXPECT_EQ(byId.SentJson(), R"({"i":0,"d":4})");
  EXPECT_TRUE(row->IsClaiming());
  byId.Reply();
  EXPECT_FALSE(row->IsClaiming());

  row->Set(Row(std::nullopt, kRope, 15));
  MoveServer byGood(*factory);
  row->Claim();
  ASSERT_TRUE(byGood.Sent());
  EXPECT_EQ(byGood.SentJson(), R"({"i":70,"d":0})");
  // A refusal must free the row just as a reply does, or it could not be claimed again.
  byGood.Reject();
  EXPECT_FALSE(row->IsClaiming());
}

TEST_F(BankItemViewModelTest, ARowThatSentNothingOrShowsAnotherEntryIsNotLeftBusy) {
  row->Enable();
  MoveServer server(*factory);
  row->Set(Row(9, kRope, 3));  // entry 9 is gone
  row->Claim();
  // With nothing sent, no answer will come to end the busy state, so the row has to clear it by
  // itself.
  EXPECT_FALSE(server.Sent());
  EXPECT_FALSE(row->IsClaiming());

  row->Set(Row(4, kRope, 25));
  row->Claim();
  ASSERT_TRUE(server.Sent());
  EXPECT_TRUE(row->IsClaiming());
  row->Set(Row(std::nullopt, kCrystals, 5));  // the row is reused for another good
  EXPECT_FALSE(row->IsClaiming());
  // The late reply belongs to the rope entry; it must not change the row, which shows crystals by
  // now.
  server.Reply();
  EXPECT_FALSE(row->IsClaiming());
}

TEST_F(BankItemViewModelTest, AClaimFinishingAfterItsRowWentTouchesNothingOfIt) {
  // The refusal goes first because it puts the count back to 25, which gives the accepted move the
  // same start; the other way round the second pass would begin with 15.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    auto shown = std::make_shared<BankItemViewModel>();
    shown->Enable();
    shown->Set(Row(4, kRope, 25));
    MoveServer server(*factory);
    shown->Claim();
    ASSERT_TRUE(server.Sent());
    // The row is disabled and its last reference here dropped while the move is pending, so the
    // answer arrives with no row to update.
    shown->Disable();
    shown.reset();
    if (ok) {
      server.Reply();
    } else {
      server.Reject();
    }
    // The ten ropes the inventory takes stay moved, or the refusal takes them back.
    const auto& entries = *data->BankStorageData->NewBankItems;
    // A held entry may be null, so it is tested before its id is read.
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [](const auto& held) { return held && held->Id == 4; });
    ASSERT_NE(entry, entries.end());
    EXPECT_EQ((*entry)->Count, ok ? 15 : 25);
  }
}

}  // namespace
}  // namespace game
