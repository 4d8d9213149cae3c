#include "support/stand_in_billing.h"

#include <stdexcept>
#include <utility>

#include "apps/local_server/billing_handlers.h"
#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"

namespace test_support {

struct StandInBilling::State {
  local_server::WorldStore world{local_server::NewWorld()};
  local_server::GameHandlers handlers{world};
  local_server::BillingHandlers billing{world};
  local_server::Account account;
};

StandInBilling::StandInBilling(const std::string& storeSigningKey)
    : _state(std::make_unique<State>()) {
  _state->account = _state->world.Change([&](local_server::World& w) {
    w.AgreementRequired = false;
    w.StoreSigningKey = storeSigningKey;
    return w.AddGuest();
  });
  local_server::GameRequest signIn;
  signIn.serverMethod = "SignIn";
  signIn.userId = _state->account.SocialId();
  signIn.authKey = _state->account.GameAuthKey;
  signIn.session = "billing-session";
  signIn.body = "{}";
  if (_state->handlers.Handle(signIn).isFault) {
    throw std::runtime_error("the stand-in refused the guest's sign-in");
  }
}

StandInBilling::~StandInBilling() = default;

StandInBilling::Answer StandInBilling::Handle(const std::string& path, const std::string& body) {
  const local_server::BillingReply reply = _state->billing.Handle(path, body);
  return Answer{reply.status, reply.body};
}

std::string StandInBilling::SocialId() const { return _state->account.SocialId(); }

std::string StandInBilling::AppKey() { return "test-app"; }

ScriptedProduct StandInBilling::CrystalPack() {
  return {.sku = "crystals_100",
          .formattedPrice = "$0.99",
          .priceAmount = "990000",
          .priceCurrencyCode = "USD"};
}

const std::string& StandInBilling::BillingDataJson() { return local_server::BillingDataJson(); }

double StandInBilling::Crystals() const {
  return _state->world.Read([](const local_server::World& w) {
    const auto& player = w.Accounts.front().Player;
    return player ? player->Account.Resources.Crystals : 0.0;
  });
}

std::vector<std::string> StandInBilling::CreditedOrders() const {
  return _state->world.Read([](const local_server::World& w) {
    std::vector<std::string> orders;
    const auto& player = w.Accounts.front().Player;
    if (!player || !player->Transactions.Transactions) return orders;
    for (const auto& record : *player->Transactions.Transactions) {
      orders.push_back(record.ClientTransactionId.value_or(""));
    }
    return orders;
  });
}

}  // namespace test_support
