#pragma once

// EconomyE2eTest: the assembled application signed in to the stand-in of the servers, with the
// economy commands' methods answered by the stand-in's rules. After each step the client's
// sections and its scene are compared with the stand-in's kept player (`ExpectAgreement`); a step
// is refused once by a scripted fault and then confirmed (`RefusedOnceThenConfirmed`). The
// look-ups read the client's model under its guard.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "support/signed_in_assembly.h"

namespace game {
class MoveItemCmd;
}  // namespace game

namespace local_server {
struct PlayerState;
}  // namespace local_server

namespace game::test {

// The new player's world, as the stand-in makes it.
inline constexpr int32_t kEconomyE2eBench = 2;
inline constexpr int32_t kEconomyE2eChest = 3;
inline constexpr int32_t kEconomyE2eKiln = 20;
inline constexpr int32_t kEconomyE2eOwn = 1;     // the player's container
inline constexpr int32_t kEconomyE2eSector = 3;  // the home sector's container
inline constexpr int32_t kEconomyE2eFaultCode = 8;
// The hero recipe of the served tables: a campfire from three pine logs, in two seconds.
inline constexpr auto kEconomyE2eHeroRecipe = static_cast<ItemRecipeId>(123);
// A recipe whose next level opens with the new player's two blueprints.
inline constexpr auto kEconomyE2eUpgradedRecipe = static_cast<ItemRecipeId>(901);
inline constexpr int32_t kEconomyE2eLogsForTheBench = 4;  // two runs of the bench's recipe
inline constexpr int32_t kEconomyE2eLogsForTheKiln = 5;
// The paid loyalty program's online time: both sides count it with the model's time, which a
// taken state moves on by the poll's grid step.
inline constexpr const char* kEconomyE2eOnlineTime = "data.lp.l.3.o";
inline constexpr const char* kEconomyE2eOnlineSeconds = "lp.l.3.o.s";
// The reports the client adds for what a claim gave: the stand-in keeps none, so its whole state
// has none.
inline constexpr const char* kEconomyE2eReports = "data.nf";

class EconomyE2eTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // `unknown` names what only the server's user data brings.
  void ExpectAgreement(const std::string& after, std::set<std::string> unknown = {});

  // A full refresh after the steps leaves the client's data as its optimistic changes made it,
  // but for the times, the online time and the reports that only the client keeps.
  void ExpectAFullRefreshChangesNothing();

  // A step the stand-in refuses by its own rules after `meanwhile` changed its kept player, as
  // another device would.
  struct RefusedElsewhere {
    const char* what;
    std::function<void(local_server::PlayerState&)> meanwhile;
    std::function<SignedInAssembly::Outcome()> run;
    int32_t code;
    std::string message;           // the stand-in's refusal
    const char* method = nullptr;  // the request that reaches the stand-in; null: not counted
  };
  // Each case refused with its code and message, the client's model back as it was before, and
  // the next full update agreeing with the stand-in.
  void ExpectEachRefusalUndone(const std::vector<RefusedElsewhere>& cases);

  Resources Balance();

  // The first stored good that goes to the pockets as a stack; 0 when the bank holds none.
  int32_t StackableGood();

  int32_t FirstRewardChest();

  // The purchased offer whose progress holds day 0; 0 when none.
  int64_t RetentionOffer();

  // The first offer held that sells for crystals alone.
  std::optional<OfferTypeId> CrystalOffer();

  // The sector storage of one of its objects; 0 when it has none.
  int32_t StorageOf(int32_t objectId);

  // A slot of the player's own storages holding at least `count` pine logs.
  std::optional<std::pair<int32_t, int32_t>> PocketLogs(int32_t count);

  // A slot of a sector storage holding at least `count` pine logs.
  std::optional<int32_t> SectorLogs(int32_t storageId, int32_t count);

  // A local move whose preliminary action travels with the next user request.
  void MoveLocally(const std::shared_ptr<MoveItemCmd>& move);

  // Runs `step` refused once by a fault (the client's model back to its hash before), then
  // confirmed: changed, and both sides agreeing on all but `unknown`, which the next full update
  // brings.
  void RefusedOnceThenConfirmed(const std::string& method,
                                const std::function<SignedInAssembly::Outcome()>& step,
                                const std::set<std::string>& unknown = {});

  SignedInAssembly run;
};

}  // namespace game::test
