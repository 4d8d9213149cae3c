/*
 * Sets up the one world that both loopback servers work on, and reads back what it keeps of the
 * guest. The host's constructor makes the world and adds the guest to it; the fixture's readers
 * later find that account again by its id. Each reader runs inside the world's Read and hands out
 * a string, a number or a list of its own, so no pointer into the world leaves the call.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "support/purchase_loopback_fixture.h"
#include "support/stand_in_billing.h"

// The stand-in's side of the purchase fixture: its world and what it keeps of the player.
namespace game::test {
namespace {

platform::http::HttpClientOptions LoopbackPurchaseHttp() {
  platform::http::HttpClientOptions options;
  // The servers run on this machine, so the requests must not go by way of a proxy.
  options.noProxy = true;
  return options;
}

local_server::World LoopbackPurchaseWorld() {
  local_server::World world = local_server::NewWorld();
  world.AgreementRequired = false;
  world.StoreSigningKey = test_support::ScriptedStore::SigningKey();
  return world;
}

// The pointer leads into `world.Accounts`, so use it only within the Read that supplied the world;
// null when no account has the id.
const local_server::Account* LoopbackPurchaseAccount(const local_server::World& world, int64_t id) {
  for (const local_server::Account& account : world.Accounts) {
    if (account.Id == id) return &account;
  }
  return nullptr;
}

}  // namespace

// Members initialize in the header's order: the guest needs the finished world, and `game` must
// exist before `billing` takes its server. `guest` is a separate object from the world's account,
// so later state is looked up by id.
LoopbackPurchaseHost::LoopbackPurchaseHost()
    : test_support::StoreRoadHost(test_support::StandInBilling::CrystalPack()),
      world(LoopbackPurchaseWorld()),
      guest(world.Change([](local_server::World& w) { return w.AddGuest(); })),
      http(LoopbackPurchaseHttp()) {}

std::string PurchaseLoopbackTest::KeptSession() const {
  return world.Read([this](const local_server::World& w) {
    const local_server::Account* held = LoopbackPurchaseAccount(w, guest.Id);
    return held ? held->Session.value_or("") : std::string();
  });
}

double PurchaseLoopbackTest::KeptCrystals() const {
  return world.Read([this](const local_server::World& w) {
    const local_server::Account* held = LoopbackPurchaseAccount(w, guest.Id);
    // -1 tells a missing account or player apart from a real balance of 0.
    return held && held->Player ? held->Player->Account.Resources.Crystals : -1.0;
  });
}

std::vector<std::string> PurchaseLoopbackTest::KeptOrders() const {
  return world.Read([this](const local_server::World& w) {
    std::vector<std::string> orders;
    const local_server::Account* held = LoopbackPurchaseAccount(w, guest.Id);
    if (!held || !held->Player || !held->Player->Transactions.Transactions) return orders;
    for (const auto& record : *held->Player->Transactions.Transactions) {
      // A record without a client id still takes its place in the list, so the size equals the
      // number of kept records.
      orders.push_back(record.ClientTransactionId.value_or("(none)"));
    }
    return orders;
  });
}

}  // namespace game::test
