#include "apps/headless_client/economy_scenario.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/move_bank_item_to_inventory_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_reward_chest_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/take_progressive_prize_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/visit_bank_storage_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/commands/buy_resource_offer_cmd.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/recycling/commands/boost_recycling_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/collect_soft_currency_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/start_recycling_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/payments/client_custom_data.h"
#include "game/models/payments/payment_cmds.h"
#include "game/models/payments/payment_service.h"

namespace apps {

struct EconomyScenario::Pending {
  std::atomic<bool> finished{false};
  std::atomic<bool> ok{false};
};

namespace {

using game::SpUserWrapper;
using Skip = std::optional<std::string>;
using Check = std::optional<std::string>;

// The hero recipe of the server's tables: a campfire from three pine logs, in two seconds.
constexpr auto kEconomyHeroRecipe = static_cast<game::ItemRecipeId>(123);
constexpr auto kEconomyHeroProduct = static_cast<game::InventoryItemTypeId>(200001);
constexpr int32_t kEconomyRetentionDay = 0;
constexpr int32_t kEconomyLoyaltyStep = 0;
constexpr int32_t kEconomySessionChestCard = 0;
// The player stands beside the kiln for its commands.
constexpr double kEconomyBesideKilnX = 15;
constexpr double kEconomyBesideKilnY = 29;
constexpr double kEconomyBesideBenchX = 16;
constexpr double kEconomyBesideBenchY = 10;
// How much sooner than the model the server may judge a walk.
constexpr int64_t kEconomyWalkMarginMs = 500;
// Pine logs the kiln gets: a boost of all of them stays within a new player's crystals.
constexpr int32_t kEconomyKilnLoad = 5;
// Pine logs the bench gets when it holds none: two runs of its recipe.
constexpr int32_t kEconomyBenchLoad = 4;

template <class F>
auto EconomyReadPlayer(F&& read)
    -> std::optional<decltype(read(std::declval<const SpUserWrapper&>()))> {
  auto models = core::App::Get<core::IGuardService<game::IGameplayModelReadonly>>();
  if (!models) return std::nullopt;
  auto guard = models->TryRead();
  if (!guard.Acquired() || !guard.Model()->HasUser()) return std::nullopt;
  const auto* user = dynamic_cast<const SpUserWrapper*>(&guard.Model()->User());
  if (!user || !user->Data()) return std::nullopt;
  return read(*user);
}

// The text of what `check` throws; empty when it passes.
template <class F>
std::string RefusalOf(F&& check) {
  try {
    check();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

template <class TCmd>
std::shared_ptr<EconomyScenario::Pending> EconomyStarted(const std::shared_ptr<TCmd>& cmd) {
  auto pending = std::make_shared<EconomyScenario::Pending>();
  cmd->IfOk([pending] { pending->ok = true; });
  cmd->IfFinished([pending] { pending->finished = true; });
  cmd->Execute();
  return pending;
}

// A step that starts `make()`'s command.
template <class F>
std::function<std::shared_ptr<EconomyScenario::Pending>()> Command(F make) {
  return [make]() -> std::shared_ptr<EconomyScenario::Pending> { return EconomyStarted(make()); };
}

game::Resources Balance(const SpUserWrapper& user) {
  return user.Account() ? user.Account()->Resources() : game::Resources();
}

std::shared_ptr<game::SceneObject> SectorObject(const SpUserWrapper& user,
                                                game::SceneObjectTypeId typeId) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Object(typeId) : nullptr;
}

// The stored good that goes to the pockets as a stack: an inventory item of more than one unit a
// slot; null when the bank holds none.
std::shared_ptr<game::BankItem> StackableGood(const SpUserWrapper& user) {
  auto staticData = core::App::Get<game::IStaticDataService>();
  const game::SpBankStorageWrapper* bank = user.BankStorage();
  if (!staticData || !bank) return nullptr;
  for (const auto& item : bank->Items()) {
    if (!item || item->Count < 1) continue;
    const auto type = item->Type(*staticData);
    const auto representation = type ? type->InventoryRepresentation(*staticData) : nullptr;
    if (representation && representation->StorableInfo &&
        representation->StorableInfo->MaxStackSize > 1) {
      return item;
    }
  }
  return nullptr;
}

int32_t UnitsIn(const game::IInventoryWrapperReadonly* inventory,
                game::InventoryItemTypeId typeId) {
  if (!inventory) return 0;
  int32_t units = 0;
  for (const auto& storage : inventory->Storages()) {
    for (const auto& [id, item] : storage->Storage()->Items) {
      if (item && item->TypeId == typeId) units += item->Count();
    }
  }
  return units;
}

// Units of the item type in the player's own storages.
int32_t UnitsCarried(const SpUserWrapper& user, game::InventoryItemTypeId typeId) {
  return UnitsIn(user.Inventory(), typeId);
}

// Units of the item type in the player's own storages and the current scene's, where a
// furniture product goes.
int32_t UnitsHeld(const SpUserWrapper& user, game::InventoryItemTypeId typeId) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  return UnitsCarried(user, typeId) + (scene ? UnitsIn(scene->Inventory(), typeId) : 0);
}

std::shared_ptr<game::PurchasedOffer> RetentionOffer(const SpUserWrapper& user) {
  const game::SpBankStorageWrapper* bank = user.BankStorage();
  if (!bank) return nullptr;
  for (const auto& offer : bank->PurchasedOffers()) {
    if (offer && offer->Progress && offer->Progress->Steps &&
        offer->Progress->Steps->ContainsKey(kEconomyRetentionDay)) {
      return offer;
    }
  }
  return nullptr;
}

std::shared_ptr<game::CraftingOrder> HeroOrder(const SpUserWrapper& user) {
  const game::CraftingWrapperReadonly* crafting = user.Crafting();
  if (!crafting) return nullptr;
  for (const auto& order : crafting->Orders()) {
    if (order && !order->BenchId) return order;
  }
  return nullptr;
}

std::shared_ptr<game::CraftingOrder> BenchOrder(const SpUserWrapper& user, int32_t benchId) {
  const game::CraftingWrapperReadonly* crafting = user.Crafting();
  if (!crafting) return nullptr;
  for (const auto& order : crafting->Orders()) {
    if (order && order->BenchId == benchId) return order;
  }
  return nullptr;
}

// The index of the storage's first slot holding at least `count` units of the type.
std::optional<int32_t> SlotHolding(const game::InventoryStorageWrapperReadonly& storage,
                                   game::InventoryItemTypeId typeId, int32_t count) {
  for (const auto& slot : storage.Storage()->Slots) {
    std::shared_ptr<game::InventoryItem> item;
    if (slot && storage.Storage()->Items.TryGetValue(slot->ItemId, item) && item &&
        item->TypeId == typeId && item->Count() >= count) {
      return slot->Index;
    }
  }
  return std::nullopt;
}

// The index of the storage's first regular slot that is empty or holds the type.
std::optional<int32_t> SlotTaking(const game::InventoryStorageWrapperReadonly& storage,
                                  game::InventoryItemTypeId typeId) {
  for (const int32_t index : storage.Type().SlotsOf(game::SlotTypeId::Regular)) {
    std::shared_ptr<game::InventoryItem> item;
    for (const auto& slot : storage.Storage()->Slots) {
      if (slot && slot->Index == index) storage.Storage()->Items.TryGetValue(slot->ItemId, item);
    }
    if (!item || item->TypeId == typeId) return index;
  }
  return std::nullopt;
}

std::shared_ptr<game::SceneObjectPlace> BesideKiln() {
  return game::SceneObjectPlace::Create(kEconomyBesideKilnX, kEconomyBesideKilnY);
}

std::shared_ptr<game::SceneObjectPlace> BesideBench() {
  return game::SceneObjectPlace::Create(kEconomyBesideBenchX, kEconomyBesideBenchY);
}

// A walk to `place`: it holds once the model would take the player there now, as its mover
// judges the player's speed, with a margin for the server's clock.
std::function<std::optional<std::string>(const SpUserWrapper&)> Arrived(
    const std::function<std::shared_ptr<game::SceneObjectPlace>()>& place) {
  return [place](const SpUserWrapper& user) -> Check {
    auto time = core::App::Get<game::ITimeService>();
    auto normalizer = core::App::Get<game::INormalizer>();
    const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    if (!time || !normalizer || !scene) return std::nullopt;
    const base::DateTime now = game::SceneCmdTime(*time, *normalizer) -
                               base::TimeSpan::FromMilliseconds(kEconomyWalkMarginMs);
    const std::shared_ptr<game::SceneObjectPlace> to = place();
    if (!RefusalOf([&] { scene->ValidateNextPlayerPlace(to.get(), now); }).empty()) {
      return std::nullopt;
    }
    return "";
  };
}

// Whether the player's preliminary actions wait for a reply that takes them.
bool ActionsUnsent(const SpUserWrapper& user) {
  const auto* actions =
      dynamic_cast<const game::PreliminaryActionsWrapper*>(user.PreliminaryActions());
  return actions && !actions->Actions().empty();
}

// A move by a preliminary action is lost when a full update of a request sent before it (the
// answer of a poll that went out earlier, while the model was behind after a refused update)
// arrives first: the client drops an action older than the new data, and the server never got
// it. `held` tells whether the move's effect shows; the step holds only once a reply took the
// move, and starts over when the effect went with it.
std::function<bool(const SpUserWrapper&)> MoveLost(std::function<bool(const SpUserWrapper&)> held) {
  return [held = std::move(held)](const SpUserWrapper& user) {
    return !ActionsUnsent(user) && !held(user);
  };
}

// Holds once a reply took the preliminary actions and `held` shows the move's effect.
std::function<std::optional<std::string>(const SpUserWrapper&)> MoveTaken(
    std::function<bool(const SpUserWrapper&)> held) {
  return [held = std::move(held)](const SpUserWrapper& user) -> Check {
    if (ActionsUnsent(user) || !held(user)) return std::nullopt;
    return "";
  };
}

std::shared_ptr<EconomyScenario::Pending> NothingToSend() {
  auto pending = std::make_shared<EconomyScenario::Pending>();
  pending->ok = true;
  pending->finished = true;
  return pending;
}

std::string Signed(int64_t amount) { return (amount >= 0 ? "+" : "") + std::to_string(amount); }

// "+20 crystals, -50 soft currency" of the change from `before` to `after`; "no change" without
// one.
std::string BalanceChange(const game::Resources& before, const game::Resources& after) {
  std::string text;
  const int64_t crystals = std::llround(after.Crystals - before.Crystals);
  const int64_t soft = std::llround(after.SoftCurrency - before.SoftCurrency);
  if (crystals != 0) text += Signed(crystals) + " crystals";
  if (soft != 0) text += (text.empty() ? "" : ", ") + Signed(soft) + " soft currency";
  return text.empty() ? "no change" : text;
}

}  // namespace

EconomyScenario::EconomyScenario(ConsoleOutput& output) : _output(output) { BuildSteps(); }

std::string EconomyScenario::Problem() const {
  if (!_problem.empty() || _next >= _steps.size()) return _problem;
  return "the run ended during the step \"" + _steps[_next].name + "\"";
}

void EconomyScenario::BuildSteps() {
  const auto never = [](const SpUserWrapper&) -> Skip { return std::nullopt; };

  _steps.push_back({"visit the bank", never,
                    Command([] { return std::make_shared<game::VisitBankStorageCmd>(); }),
                    [](const SpUserWrapper& user) -> Check {
                      if (!user.BankStorage() || !user.BankStorage()->Visited())
                        return std::nullopt;
                      return "";
                    },
                    nullptr});
  _steps.push_back({"log the bank's opening", never, Command([] {
                      return std::make_shared<game::LogOpenBankCmd>(
                          game::PurchaseReason::BankClicked(game::BankButtonClickFrom::FormHeader));
                    }),
                    nullptr, nullptr});

  // The stored stack into the pockets: the bank's entry goes, the units arrive.
  struct Moved {
    game::BankItemTypeId typeId{};
    int32_t count = 0;
    int32_t carried = 0;
  };
  auto moved = std::make_shared<Moved>();
  auto movedLabel = std::make_shared<std::string>();
  _steps.push_back(
      {"move the stored stack into the pockets",
       [](const SpUserWrapper& user) -> Skip {
         if (!StackableGood(user)) return "the bank holds no stackable good";
         return std::nullopt;
       },
       [moved, movedLabel]() -> std::shared_ptr<Pending> {
         std::optional<std::shared_ptr<game::BankItem>> good =
             EconomyReadPlayer([moved](const SpUserWrapper& user) {
               auto item = StackableGood(user);
               if (item) {
                 moved->typeId = item->TypeId;
                 moved->count = item->Count;
                 moved->carried =
                     UnitsCarried(user, static_cast<game::InventoryItemTypeId>(item->TypeId));
               }
               return item;
             });
         if (!good || !*good) return nullptr;
         *movedLabel = "move the stored stack into the pockets: " + std::to_string(moved->count) +
                       " of good " + std::to_string(static_cast<int32_t>(moved->typeId));
         return EconomyStarted(std::make_shared<game::MoveBankItemToInventoryCmd>((*good)->Id));
       },
       [moved](const SpUserWrapper& user) -> Check {
         const int32_t carried =
             UnitsCarried(user, static_cast<game::InventoryItemTypeId>(moved->typeId));
         if (carried == moved->carried) return std::nullopt;
         if (carried != moved->carried + moved->count) {
           return "the pockets hold " + std::to_string(carried - moved->carried) + " of " +
                  std::to_string(moved->count) + " moved units";
         }
         return "";
       },
       movedLabel});

  auto chestId = std::make_shared<int32_t>(0);
  _steps.push_back({"open the chest",
                    [](const SpUserWrapper& user) -> Skip {
                      if (!user.BankStorage() || user.BankStorage()->RewardChests().empty()) {
                        return "the bank holds no reward chest";
                      }
                      return std::nullopt;
                    },
                    [chestId]() -> std::shared_ptr<Pending> {
                      std::optional<int32_t> id = EconomyReadPlayer([](const SpUserWrapper& user) {
                        const auto chests = user.BankStorage()->RewardChests();
                        return chests.empty() || !chests.front() ? 0 : chests.front()->Id;
                      });
                      if (!id || *id == 0) return nullptr;
                      *chestId = *id;
                      return EconomyStarted(std::make_shared<game::OpenRewardChestCmd>(*id));
                    },
                    [chestId](const SpUserWrapper& user) -> Check {
                      if (user.BankStorage()->RewardChest(*chestId)) return std::nullopt;
                      return "";
                    },
                    nullptr});

  auto retentionId = std::make_shared<int64_t>(0);
  _steps.push_back({"take retention day 0",
                    [](const SpUserWrapper& user) -> Skip {
                      const auto offer = RetentionOffer(user);
                      if (!offer) return "no retention offer holds day 0";
                      const auto& step = (*offer->Progress->Steps)[kEconomyRetentionDay];
                      if (!step || step->IsTaken) return "day 0 is taken";
                      const auto* model =
                          dynamic_cast<const game::IGameplayModelReadonly*>(&user.Model());
                      if (!model || !step->IsAvailable(*model)) return "day 0 is not available yet";
                      return std::nullopt;
                    },
                    [retentionId]() -> std::shared_ptr<Pending> {
                      std::optional<int64_t> id = EconomyReadPlayer([](const SpUserWrapper& user) {
                        const auto offer = RetentionOffer(user);
                        return offer ? offer->Id : int64_t{0};
                      });
                      if (!id || *id == 0) return nullptr;
                      *retentionId = *id;
                      return EconomyStarted(std::make_shared<game::TakeProgressivePrizeCmd>(
                          *id, kEconomyRetentionDay));
                    },
                    [retentionId](const SpUserWrapper& user) -> Check {
                      const auto offer = user.BankStorage()->PurchasedOffer(*retentionId);
                      if (!offer || !offer->Progress || !offer->Progress->Steps) return "";
                      const auto& step = (*offer->Progress->Steps)[kEconomyRetentionDay];
                      return !step || step->IsTaken ? Check("") : std::nullopt;
                    },
                    nullptr});

  // The first offer held that sells for crystals alone.
  struct Bought {
    game::OfferTypeId typeId{};
    game::Resources before;
    int32_t price = 0;
  };
  auto bought = std::make_shared<Bought>();
  auto boughtLabel = std::make_shared<std::string>();
  const auto crystalOffer = [](const SpUserWrapper& user) -> std::optional<Bought> {
    auto staticData = core::App::Get<game::IStaticDataService>();
    const game::SpOffersWrapper* offers = user.Offers();
    if (!staticData || !offers) return std::nullopt;
    if (!offers->Data() || !offers->Data()->Offers) return std::nullopt;
    for (const auto& offer : *offers->Data()->Offers) {
      if (!offer || !offer->IsValid()) continue;
      const auto type = offer->Type(*staticData);
      const auto price = type ? type->Price(1) : nullptr;
      const game::Resources* resources = price ? price->Resources.get() : nullptr;
      if (resources && resources->Crystals > 0 && resources->SoftCurrency == 0) {
        return Bought{offer->TypeId, Balance(user), static_cast<int32_t>(resources->Crystals)};
      }
    }
    return std::nullopt;
  };
  _steps.push_back(
      {"buy the crystal offer",
       [crystalOffer](const SpUserWrapper& user) -> Skip {
         const std::optional<Bought> offer = crystalOffer(user);
         if (!offer) return "no offer for crystals is left";
         game::Resources price;
         price.Crystals = offer->price;
         if (!user.Account()->HasEnough(price)) {
           return "too few crystals for the offer";
         }
         return std::nullopt;
       },
       [crystalOffer, bought, boughtLabel]() -> std::shared_ptr<Pending> {
         std::optional<std::optional<Bought>> offer = EconomyReadPlayer(crystalOffer);
         if (!offer || !*offer) return nullptr;
         *bought = **offer;
         *boughtLabel = "buy the crystal offer " + game::ToString(bought->typeId);
         return EconomyStarted(std::make_shared<game::BuyResourceOfferCmd>(
             bought->typeId, 1, game::BankTab::Best,
             game::PurchaseReason::BankClicked(game::BankButtonClickFrom::FormHeader)));
       },
       [bought, boughtLabel](const SpUserWrapper& user) -> Check {
         const game::Resources after = Balance(user);
         if (after.Crystals == bought->before.Crystals) return std::nullopt;
         if (after.Crystals != bought->before.Crystals - bought->price) {
           return "the balance went from " + std::to_string(std::llround(bought->before.Crystals)) +
                  " to " + std::to_string(std::llround(after.Crystals)) +
                  " crystals for a price of " + std::to_string(bought->price);
         }
         *boughtLabel += ": " + BalanceChange(bought->before, after);
         return "";
       },
       boughtLabel});

  // The hero's order runs in the normalization; the step holds once it is gone.
  auto craftedBefore = std::make_shared<int32_t>(0);
  _steps.push_back(
      {"craft the hero recipe",
       [](const SpUserWrapper& user) -> Skip {
         if (HeroOrder(user)) return "the hero is crafting already";
         return std::nullopt;
       },
       [craftedBefore]() -> std::shared_ptr<Pending> {
         std::optional<int32_t> carried = EconomyReadPlayer(
             [](const SpUserWrapper& user) { return UnitsHeld(user, kEconomyHeroProduct); });
         if (!carried) return nullptr;
         *craftedBefore = *carried;
         return EconomyStarted(std::make_shared<game::StartPlayerCraftingCmd>(kEconomyHeroRecipe));
       },
       [craftedBefore](const SpUserWrapper& user) -> Check {
         if (HeroOrder(user)) return std::nullopt;
         const int32_t crafted = UnitsHeld(user, kEconomyHeroProduct) - *craftedBefore;
         if (crafted != 1) return "the player got " + std::to_string(crafted) + " campfires";
         return "";
       },
       nullptr});

  const auto benchLoaded = [](const SpUserWrapper& user) {
    const auto bench = SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
    return bench && user.Crafting()->PendingIterationsCount(*bench) >= 2;
  };
  // The bench gets two more runs' worth of ingredients from the chest beside it (a boost of all
  // uses up what it holds): a move between two objects of the scene, within reach of each
  // other, so the player stays where it is.
  _steps.push_back(
      {"load the bench with 4 pine logs from the chest",
       [](const SpUserWrapper& user) -> Skip {
         const auto bench = SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
         if (!bench) return "the scene has no bench";
         const auto chest = SectorObject(user, game::SceneObjectTypeId::SmallChest);
         const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
         const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
         const auto from = chest && sector ? sector->Storage(chest.get()) : nullptr;
         if (!from || !SlotHolding(*from, game::InventoryItemTypeId::PineLog, kEconomyBenchLoad)) {
           return "the chest holds too few pine logs";
         }
         return std::nullopt;
       },
       []() -> std::shared_ptr<Pending> {
         std::optional<std::shared_ptr<game::MoveItemCmd>> move =
             EconomyReadPlayer([](const SpUserWrapper& user) -> std::shared_ptr<game::MoveItemCmd> {
               const auto bench = SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
               const auto chest = SectorObject(user, game::SceneObjectTypeId::SmallChest);
               const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
               const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
               const auto from = sector && chest ? sector->Storage(chest.get()) : nullptr;
               const auto to = sector && bench ? sector->Storage(bench.get()) : nullptr;
               if (!from || !to) return nullptr;
               const std::optional<int32_t> fromIndex =
                   SlotHolding(*from, game::InventoryItemTypeId::PineLog, kEconomyBenchLoad);
               const std::optional<int32_t> toIndex =
                   SlotTaking(*to, game::InventoryItemTypeId::PineLog);
               if (!fromIndex || !toIndex) return nullptr;
               auto cmd = std::make_shared<game::MoveItemCmd>();
               cmd->From(sector->Id(), from->Id(), *fromIndex)
                   .To(sector->Id(), to->Id(), *toIndex)
                   .Count(kEconomyBenchLoad);
               return cmd;
             });
         if (!move || !*move) return nullptr;
         return EconomyStarted(*move);
       },
       MoveTaken(benchLoaded), nullptr, MoveLost(benchLoaded)});
  // The commands at the bench and at the kiln carry the player's place beside each: the
  // player walks between them first, in the time its speed needs.
  _steps.push_back({"walk to the bench", never, NothingToSend, Arrived(BesideBench), nullptr});
  auto benchId = std::make_shared<int32_t>(0);
  _steps.push_back({"start the bench",
                    [](const SpUserWrapper& user) -> Skip {
                      const auto bench =
                          SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
                      if (!bench) return "the scene has no bench";
                      if (!user.Crafting()->CanStart(*bench)) return "the bench cannot start";
                      return std::nullopt;
                    },
                    [benchId]() -> std::shared_ptr<Pending> {
                      std::optional<int32_t> id = EconomyReadPlayer([](const SpUserWrapper& user) {
                        const auto bench =
                            SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
                        return bench ? bench->Id : 0;
                      });
                      if (!id || *id == 0) return nullptr;
                      *benchId = *id;
                      auto start = std::make_shared<game::StartBenchCraftingCmd>(*id);
                      start->SetPlayerPlace(BesideBench());
                      return EconomyStarted(start);
                    },
                    [benchId](const SpUserWrapper& user) -> Check {
                      if (!BenchOrder(user, *benchId)) return std::nullopt;
                      return "";
                    },
                    nullptr});
  auto benchBefore = std::make_shared<game::Resources>();
  auto benchLabel = std::make_shared<std::string>();
  _steps.push_back(
      {"boost the bench with all",
       [benchId](const SpUserWrapper& user) -> Skip {
         if (*benchId == 0 || !BenchOrder(user, *benchId)) return "the bench did not start";
         return std::nullopt;
       },
       [benchId, benchBefore]() -> std::shared_ptr<Pending> {
         std::optional<game::Resources> balance = EconomyReadPlayer(Balance);
         if (!balance) return nullptr;
         *benchBefore = *balance;
         return EconomyStarted(std::make_shared<game::BoostBenchCraftingCmd>(*benchId, true));
       },
       [benchId, benchBefore, benchLabel](const SpUserWrapper& user) -> Check {
         const auto order = BenchOrder(user, *benchId);
         if (order && !order->IsFinished()) return std::nullopt;
         *benchLabel = "boost the bench with all: " + BalanceChange(*benchBefore, Balance(user));
         return "";
       },
       benchLabel});

  // The kiln recycles what it holds: the pockets' pine logs go in first.
  const auto kilnLoaded = [](const SpUserWrapper& user) {
    const auto kiln = SectorObject(user, game::SceneObjectTypeId::SmeltingKiln);
    const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
    const auto storage = kiln && sector ? sector->Storage(kiln.get()) : nullptr;
    if (!storage) return false;
    int32_t units = 0;
    for (const auto& [id, item] : storage->Storage()->Items) {
      if (item && item->TypeId == game::InventoryItemTypeId::PineLog) units += item->Count();
    }
    return units >= kEconomyKilnLoad;
  };
  auto kilnId = std::make_shared<int32_t>(0);
  _steps.push_back({"walk to the kiln", never, NothingToSend, Arrived(BesideKiln), nullptr});
  _steps.push_back(
      {"load the kiln with 5 pine logs",
       [](const SpUserWrapper& user) -> Skip {
         if (!SectorObject(user, game::SceneObjectTypeId::SmeltingKiln)) {
           return "the scene has no kiln";
         }
         if (UnitsCarried(user, game::InventoryItemTypeId::PineLog) < kEconomyKilnLoad) {
           return "the pockets hold too few pine logs";
         }
         return std::nullopt;
       },
       [kilnId]() -> std::shared_ptr<Pending> {
         std::optional<std::shared_ptr<game::MoveItemCmd>> move = EconomyReadPlayer(
             [kilnId](const SpUserWrapper& user) -> std::shared_ptr<game::MoveItemCmd> {
               const auto kiln = SectorObject(user, game::SceneObjectTypeId::SmeltingKiln);
               const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
               const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
               const game::IInventoryWrapperReadonly* own = user.Inventory();
               const auto to = sector && kiln ? sector->Storage(kiln.get()) : nullptr;
               if (!to || !own) return nullptr;
               for (const auto& storage : own->Storages()) {
                 for (const auto& slot : storage->Storage()->Slots) {
                   std::shared_ptr<game::InventoryItem> item;
                   if (!slot || !storage->Storage()->Items.TryGetValue(slot->ItemId, item) ||
                       !item || item->TypeId != game::InventoryItemTypeId::PineLog ||
                       item->Count() < kEconomyKilnLoad) {
                     continue;
                   }
                   *kilnId = kiln->Id;
                   auto cmd = std::make_shared<game::MoveItemCmd>();
                   cmd->From(own->Id(), storage->Id(), slot->Index)
                       .To(sector->Id(), to->Id(), 0)
                       .Count(kEconomyKilnLoad)
                       .SetPlayerPlace(BesideKiln());
                   return cmd;
                 }
               }
               return nullptr;
             });
         if (!move || !*move) return nullptr;
         return EconomyStarted(*move);
       },
       MoveTaken(kilnLoaded), nullptr, MoveLost(kilnLoaded)});
  _steps.push_back({"start the kiln",
                    [kilnId](const SpUserWrapper&) -> Skip {
                      if (*kilnId == 0) return "the kiln was not loaded";
                      return std::nullopt;
                    },
                    [kilnId]() -> std::shared_ptr<Pending> {
                      return EconomyStarted(
                          std::make_shared<game::StartRecyclingCmd>(*kilnId, BesideKiln()));
                    },
                    nullptr, nullptr});
  _steps.push_back({"boost the kiln with all",
                    [kilnId](const SpUserWrapper&) -> Skip {
                      if (*kilnId == 0) return "the kiln was not loaded";
                      return std::nullopt;
                    },
                    [kilnId]() -> std::shared_ptr<Pending> {
                      return EconomyStarted(
                          std::make_shared<game::BoostRecyclingCmd>(*kilnId, true, BesideKiln()));
                    },
                    nullptr, nullptr});
  auto collectBefore = std::make_shared<game::Resources>();
  auto collectLabel = std::make_shared<std::string>();
  _steps.push_back({"collect the kiln's currency",
                    [kilnId](const SpUserWrapper&) -> Skip {
                      if (*kilnId == 0) return "the kiln was not loaded";
                      return std::nullopt;
                    },
                    [kilnId, collectBefore]() -> std::shared_ptr<Pending> {
                      std::optional<game::Resources> balance = EconomyReadPlayer(Balance);
                      if (!balance) return nullptr;
                      *collectBefore = *balance;
                      return EconomyStarted(
                          std::make_shared<game::CollectSoftCurrencyCmd>(*kilnId, BesideKiln()));
                    },
                    [collectBefore, collectLabel](const SpUserWrapper& user) -> Check {
                      const game::Resources after = Balance(user);
                      if (after.SoftCurrency <= collectBefore->SoftCurrency) return std::nullopt;
                      *collectLabel =
                          "collect the kiln's currency: " + BalanceChange(*collectBefore, after);
                      return "";
                    },
                    collectLabel});

  _steps.push_back(
      {"watch a video for a session chest",
       [](const SpUserWrapper& user) -> Skip {
         if (!user.Ads()->CanWatch(game::AdsType::SessionChest, user.Normalization()->Time())) {
           return "the session chest video's pause has not passed";
         }
         std::string refusal = RefusalOf([&] { user.SessionChests()->EnsureCanBeGiven(); });
         if (!refusal.empty()) return refusal;
         return std::nullopt;
       },
       Command([] {
         return std::make_shared<game::ProcessRewardedVideoUntrustedCmd>(
             game::AdsRequest::ForSessionChest());
       }),
       [](const SpUserWrapper& user) -> Check {
         if (!user.SessionChests()->Exists()) return std::nullopt;
         return "";
       },
       nullptr});
  _steps.push_back(
      {"claim the session chest's card 0",
       [](const SpUserWrapper& user) -> Skip {
         std::string refusal = RefusalOf(
             [&] { user.SessionChests()->EnsureCanClaimReward(kEconomySessionChestCard); });
         if (!refusal.empty()) return refusal;
         return std::nullopt;
       },
       Command([] {
         return std::make_shared<game::ClaimSessionChestRewardCmd>(kEconomySessionChestCard);
       }),
       nullptr, nullptr});
  _steps.push_back(
      {"watch an effects video",
       [](const SpUserWrapper& user) -> Skip {
         if (!user.Ads()->CanWatch(game::AdsType::Effects, user.Normalization()->Time())) {
           return "the effects video's pause has not passed";
         }
         return std::nullopt;
       },
       Command([] {
         return std::make_shared<game::ProcessRewardedVideoUntrustedCmd>(
             game::AdsRequest::ForEffects());
       }),
       nullptr, nullptr});

  _steps.push_back({"take the paid loyalty step 0",
                    [](const SpUserWrapper& user) -> Skip {
                      const auto program =
                          user.LoyaltyPrograms()->One(game::LoyaltyProgramTypeId::Paid);
                      if (!program) return "the player has no paid loyalty program";
                      if (program->TakenSteps) {
                        for (int32_t step : *program->TakenSteps) {
                          if (step == kEconomyLoyaltyStep) return "step 0 is taken";
                        }
                      }
                      return std::nullopt;
                    },
                    Command([] {
                      return std::make_shared<game::TakeLoyaltyRewardCmd>(
                          game::LoyaltyProgramTypeId::Paid, kEconomyLoyaltyStep);
                    }),
                    [](const SpUserWrapper& user) -> Check {
                      const auto program =
                          user.LoyaltyPrograms()->One(game::LoyaltyProgramTypeId::Paid);
                      if (program && program->TakenSteps) {
                        for (int32_t step : *program->TakenSteps) {
                          if (step == kEconomyLoyaltyStep) return "";
                        }
                      }
                      return std::nullopt;
                    },
                    nullptr});

  // The first crystal pack of the price list, on the development host's road: the billing
  // server credits it and the game server's transaction reaches the model.
  struct Paid {
    int32_t transactions = 0;
    game::Resources before;
  };
  auto paid = std::make_shared<Paid>();
  auto paidLabel = std::make_shared<std::string>();
  _steps.push_back(
      {"buy the first crystal pack", never,
       [paid, paidLabel]() -> std::shared_ptr<Pending> {
         auto payments = core::App::Get<game::PaymentService>();
         const std::vector<game::ClientPrice> prices =
             payments ? payments->Prices() : std::vector<game::ClientPrice>{};
         if (prices.empty()) return nullptr;
         std::optional<Paid> now = EconomyReadPlayer([](const SpUserWrapper& user) {
           return Paid{user.Transactions() ? user.Transactions()->Count() : 0, Balance(user)};
         });
         if (!now) return nullptr;
         *paid = *now;
         const game::ClientPrice& price = prices.front();
         *paidLabel = "buy the first crystal pack " + price.IapProductSku.value_or("");
         // On this development host the start takes the store-less road: it processes the
         // purchase at once.
         return EconomyStarted(std::make_shared<game::StartPaymentCmd>(
             price, game::ClientCustomData::DefaultPayment(
                        game::PurchaseReason::BankClicked(game::BankButtonClickFrom::FormHeader),
                        game::BankTab::Crystals)));
       },
       [paid, paidLabel](const SpUserWrapper& user) -> Check {
         const int32_t count = user.Transactions() ? user.Transactions()->Count() : 0;
         if (count == paid->transactions) {
           // The credit shows with the server's whole state.
           if (auto refresh = core::App::Get<game::IAutoRefresh>()) {
             if (!refresh->ForceRefreshRequired()) refresh->SetForceRefreshRequired(true);
           }
           return std::nullopt;
         }
         const game::Resources after = Balance(user);
         if (count != paid->transactions + 1) {
           return std::to_string(count - paid->transactions) + " transactions arrived";
         }
         if (after.Crystals <= paid->before.Crystals) return "the transaction brought no crystals";
         *paidLabel +=
             ": " + BalanceChange(paid->before, after) + ", transactions " + std::to_string(count);
         return "";
       },
       paidLabel});
}

EconomyScenario::Outcome EconomyScenario::Turn() {
  if (!_problem.empty()) return Outcome::Failed;
  while (_next < _steps.size()) {
    Step& step = _steps[_next];
    // What the step did: its start and its check may word it.
    const auto name = [&step] {
      return step.detail && !step.detail->empty() ? *step.detail : step.name;
    };
    if (_running) {
      if (!_running->finished) return Outcome::Running;
      if (!_running->ok) {
        _output.Status("economy " + name() + " failed");
        _problem = "the step \"" + step.name + "\" failed";
        return Outcome::Failed;
      }
      if (step.lost) {
        std::optional<bool> lost = EconomyReadPlayer(step.lost);
        if (!lost) return Outcome::Running;
        if (*lost) {
          _output.Status("economy " + name() + " undone before the server took it: again");
          _running.reset();
          continue;
        }
      }
      if (step.check) {
        std::optional<std::optional<std::string>> checked =
            EconomyReadPlayer([&step](const SpUserWrapper& user) { return step.check(user); });
        if (!checked || !*checked) return Outcome::Running;
        if (!(*checked)->empty()) {
          _output.Status("economy " + name() + " failed: " + **checked);
          _problem = "the step \"" + step.name + "\" did not hold: " + **checked;
          return Outcome::Failed;
        }
      }
      _output.Status("economy " + name() + " ok");
      _running.reset();
      ++_next;
      continue;
    }
    std::optional<std::optional<std::string>> skipped =
        EconomyReadPlayer([&step](const SpUserWrapper& user) { return step.skip(user); });
    if (!skipped) return Outcome::Running;
    if (*skipped) {
      _output.Status("economy " + step.name + " skipped: " + **skipped);
      ++_next;
      continue;
    }
    _running = step.start();
    return Outcome::Running;
  }
  _output.Status("economy reached");
  return Outcome::Reached;
}

}  // namespace apps
