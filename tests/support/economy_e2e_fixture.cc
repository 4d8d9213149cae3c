#include "support/economy_e2e_fixture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"

namespace game::test {
namespace {

// The methods of this test's commands, answered by the stand-in's rules.
constexpr const char* kEconomyE2eMethods[] = {
    "Crafting.StartPlayer",
    "Crafting.StartBench",
    "Crafting.BoostBench",
    "Crafting.UpgradeRecipe",
    "Recycling.Start",
    "Recycling.Boost",
    "Recycling.Collect",
    "MoveBankItemToInventory",
    "RewardChest.Open",
    "Bank.TakeProgressivePrize",
    "Offers.BuyResourceOffer",
    "LoyaltyProgram.TakeLoyaltyReward",
    "Ads.ProcessRewardedVideoUntrusted",
    "SessionChest.ClaimReward",
    "SessionChests.Give",
    "LoyaltyProgram.ClaimLoyaltyReward",
    "Recycling.RefreshOffers",
};

}  // namespace

void EconomyE2eTest::SetUp() {
  for (const char* method : kEconomyE2eMethods) run.game.Route(method);
  ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  ExpectAgreement("after the sign-in");
}

// The set is taken by value because two more paths are added to it for this comparison alone. An
// empty difference means agreement, and a failure prints the difference itself along with the
// section and the `after` label.
void EconomyE2eTest::ExpectAgreement(const std::string& after, std::set<std::string> unknown) {
  SCOPED_TRACE(after);
  // The stand-in keeps no time of the battle parameters' last change; the client holds it at
  // its default.
  unknown.insert({"ac.b.lp", kEconomyE2eOnlineSeconds});
  for (const char* section : {"cc", "in", "cr", "bs", "od", "lp", "sc", "ad", "ef", "ac"}) {
    EXPECT_EQ(run.SectionDifference(section, unknown), "") << section;
  }
  EXPECT_EQ(run.SceneDifference(), "");
}

void EconomyE2eTest::ExpectAFullRefreshChangesNothing() {
  // Serialized before the refresh, so that a change the client worked out differently from the
  // server shows up as a difference between the two texts.
  const std::string held = run.ClientData();
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(SignedInAssembly::JsonDifference(
                run.ClientData(), held, "data",
                {"data.t", "data.cd.e", "data.ac.b.lp", kEconomyE2eOnlineTime, kEconomyE2eReports}),
            "");
  ExpectAgreement("the full refresh");
}

void EconomyE2eTest::ExpectEachRefusalUndone(const std::vector<RefusedElsewhere>& cases) {
  for (const RefusedElsewhere& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t before = run.ClientHash();
    const size_t sent = c.method ? run.game.Requests(c.method).size() : 0;
    run.ChangeStandInPlayer(c.meanwhile);
    const SignedInAssembly::Outcome refused = c.run();
    // Refused by the stand-in, not by the client's own checks.
    if (c.method) {
      EXPECT_EQ(run.game.Requests(c.method).size(), sent + 1);
    }
    EXPECT_EQ(refused.error, 1);
    EXPECT_EQ(refused.code, c.code);
    EXPECT_EQ(refused.message, c.message);
    // The client must be back at its old state, still without the change made by `meanwhile`. The
    // refresh below brings that change in, so the next case starts with both sides equal.
    EXPECT_EQ(run.ClientHash(), before);
    ASSERT_TRUE(run.FullRefresh());
    ExpectAgreement("the full update");
  }
}

Resources EconomyE2eTest::Balance() {
  Resources balance;
  // Copied out inside the callback, so the caller holds no reference into the model after the read
  // ends.
  run.ReadPlayer([&](const SpUserWrapper& user) { balance = user.Account()->Resources(); });
  return balance;
}

int32_t EconomyE2eTest::StackableGood() {
  int32_t id = 0;
  auto staticData = core::App::Get<IStaticDataService>();
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& item : user.BankStorage()->Items()) {
      // A nonzero id means an earlier item was already chosen; the loop runs on but changes
      // nothing more.
      if (id != 0 || !item || item->Count < 1) continue;
      const auto type = item->Type(*staticData);
      const auto shown = type ? type->InventoryRepresentation(*staticData) : nullptr;
      // The stack limit belongs to the item the good becomes in the inventory, not to the bank's
      // entry: a limit of 1 is passed over, a limit of 20 is accepted.
      if (shown && shown->StorableInfo && shown->StorableInfo->MaxStackSize > 1) id = item->Id;
    }
  });
  return id;
}

int32_t EconomyE2eTest::FirstRewardChest() {
  int32_t id = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto chests = user.BankStorage()->RewardChests();
    // Only the front entry is looked at, so an empty list or a null first chest gives 0.
    if (!chests.empty() && chests.front()) id = chests.front()->Id;
  });
  return id;
}

int64_t EconomyE2eTest::RetentionOffer() {
  int64_t id = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& offer : user.BankStorage()->PurchasedOffers()) {
      if (id == 0 && offer && offer->Progress && offer->Progress->Steps &&
          offer->Progress->Steps->ContainsKey(0)) {
        id = offer->Id;
      }
    }
  });
  return id;
}

std::optional<OfferTypeId> EconomyE2eTest::CrystalOffer() {
  std::optional<OfferTypeId> found;
  auto staticData = core::App::Get<IStaticDataService>();
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const SpOffersWrapper* offers = user.Offers();
    if (!offers->Data() || !offers->Data()->Offers) return;
    for (const auto& offer : *offers->Data()->Offers) {
      if (found || !offer || !offer->IsValid()) continue;
      const auto type = offer->Type(*staticData);
      const auto price = type ? type->Price(1) : nullptr;
      const Resources* resources = price ? price->Resources.get() : nullptr;
      // Both currencies are checked: a price of 50 crystals and no soft currency matches, while 50
      // crystals with 10 soft currency does not.
      if (resources && resources->Crystals > 0 && resources->SoftCurrency == 0) {
        found = offer->TypeId;
      }
    }
  });
  return found;
}

// An unknown object and an object without storage both give 0.
int32_t EconomyE2eTest::StorageOf(int32_t objectId) {
  int32_t storage = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto object = user.Scenes()->Sector()->Object(objectId);
    if (object && object->StorageInfo) storage = object->StorageInfo->StorageId;
  });
  return storage;
}

// The pair is the storage's id, then the slot's index. The count must lie in a single slot: stacks
// of 3 and 2 logs do not satisfy a request for 5.
std::optional<std::pair<int32_t, int32_t>> EconomyE2eTest::PocketLogs(int32_t count) {
  std::optional<std::pair<int32_t, int32_t>> found;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const IInventoryWrapperReadonly* own = user.Inventory();
    for (const auto& storage : own->Storages()) {
      for (const auto& slot : storage->Storage()->Slots) {
        std::shared_ptr<InventoryItem> item;
        if (!found && slot && storage->Storage()->Items.TryGetValue(slot->ItemId, item) && item &&
            item->TypeId == InventoryItemTypeId::PineLog && item->Count() >= count) {
          found = std::make_pair(storage->Id(), slot->Index);
        }
      }
    }
  });
  return found;
}

std::optional<int32_t> EconomyE2eTest::SectorLogs(int32_t storageId, int32_t count) {
  std::optional<int32_t> found;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    // Looks in the home sector's container rather than the player's own; a missing container or
    // storage gives no value, the same as a storage without enough logs.
    const IInventoryWrapperReadonly* sector = user.Inventories()->One(kEconomyE2eSector);
    const auto storage = sector ? sector->Storage(storageId) : nullptr;
    if (!storage) return;
    for (const auto& slot : storage->Storage()->Slots) {
      std::shared_ptr<InventoryItem> item;
      if (!found && slot && storage->Storage()->Items.TryGetValue(slot->ItemId, item) && item &&
          item->TypeId == InventoryItemTypeId::PineLog && item->Count() >= count) {
        found = slot->Index;
      }
    }
  });
  return found;
}

void EconomyE2eTest::MoveLocally(const std::shared_ptr<MoveItemCmd>& move) {
  const SignedInAssembly::Outcome moved = run.Run(move);
  // A failed assertion returns only from this helper, so the calling test goes on unless it checks
  // for a fatal failure.
  ASSERT_EQ(moved.ok, 1) << moved.message;
}

// Calls `step` twice, so it has to be repeatable: the first call meets the scripted fault, and the
// second must succeed from the same starting state.
void EconomyE2eTest::RefusedOnceThenConfirmed(
    const std::string& method, const std::function<SignedInAssembly::Outcome()>& step,
    const std::set<std::string>& unknown) {
  SCOPED_TRACE(method);
  const int32_t before = run.ClientHash();
  run.game.ScriptFault(method, kEconomyE2eFaultCode, "Refused for the test.");
  const SignedInAssembly::Outcome refused = step();
  EXPECT_EQ(refused.error, 1);
  EXPECT_EQ(refused.code, kEconomyE2eFaultCode) << refused.message;
  EXPECT_EQ(run.ClientHash(), before);

  const SignedInAssembly::Outcome confirmed = step();
  EXPECT_EQ(confirmed.ok, 1) << confirmed.message;
  // Guards against a step that reports success without changing the client's model.
  EXPECT_NE(run.ClientHash(), before);
  ExpectAgreement("confirmed", unknown);
  if (!unknown.empty()) {
    ASSERT_TRUE(run.FullRefresh());
    // Compared without `unknown` this time, so the paths left out above are checked once the
    // refresh has delivered them.
    ExpectAgreement("the full update");
  }
}

}  // namespace game::test
