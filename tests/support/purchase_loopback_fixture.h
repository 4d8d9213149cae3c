#pragma once

// The loopback form of the end-to-end purchase road (purchase_loopback_test.cc): one crystal pack
// bought through the payment service, the Android bridge and the scripted store, with every
// billing call posted over HTTP to the loopback billing server and the credit taken from the
// loopback game server's answer to a full refresh, merged into the client's model as a reply's
// whole data is (its transactions merge closes the waiting purchases). Both servers run the
// stand-in's handlers over one world, whose guest is the client's player; the client's own
// balance is what the test reads. A restart is a new payment service and plugin over the same
// store and world.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/payments/billing_dtos.h"
#include "game/models/payments/payment_service.h"
#include "platform/http/http_client.h"
#include "support/loopback_billing_server.h"
#include "support/loopback_game_server.h"
#include "support/loopback_world.h"
#include "support/payments_fixture.h"
#include "support/scoped_service.h"
#include "support/store_road_host.h"

namespace game::test {

// The servers, their world and the store, made before the fixture's payment service.
struct LoopbackPurchaseHost : test_support::StoreRoadHost {
  LoopbackPurchaseHost();

  local_server::WorldStore world;
  local_server::Account guest;
  test_support::LoopbackGameServer game{world};
  test_support::LoopbackBillingServer billing{game.Server(), world};
  platform::http::HttpClient http;
};

class PurchaseLoopbackTest : protected LoopbackPurchaseHost, public PaymentsFixture {
 protected:
  // The client signed in as the world's guest, with the app key its billing server takes.
  PurchaseLoopbackTest();

  // One exchange over HTTP; `answered` is false when no reply came (the connection dropped).
  struct Exchange {
    bool answered = false;
    int32_t status = 0;
    std::string body;
  };
  Exchange Post(const std::string& path, const std::string& body,
                const std::map<std::string, std::string>& gameHeaders = {});

  void Frames();
  // The sign-in's billing data, as the game server sends it; then the store's load.
  void SignIn(PaymentService& payments);
  // The game server's whole data for a full refresh, merged into the client's model.
  void FullUpdate();
  // The start call answered by the billing server over HTTP; then the store's purchase.
  void Buy();
  // The latest process call posted to the billing server; its reply delivered, or dropped after
  // the billing server handled it.
  std::vector<PurchaseInfo> Process(bool dropReply = false);
  // A new payment service and plugin over the same store, and a new player's model whose data
  // comes with the next full update, as a restart's sign-in brings it.
  std::shared_ptr<PaymentService> Restart();

  // The client's crystals, and the world's (the game server's kept player).
  double ClientCrystals() const;
  double KeptCrystals() const;
  // The order ids of the transactions the client holds, and of those the world credited.
  std::vector<std::string> ClientOrders() const;
  std::vector<std::string> KeptOrders() const;

 private:
  // The player's model, rebuilt once `payments` is the registered service, which its
  // transactions part then reaches.
  void NewPlayer(const std::shared_ptr<PaymentService>& payments);
  // The session the world keeps for the guest; empty without one.
  std::string KeptSession() const;

  std::string _session;  // of the guest's sign-in
  std::optional<core::test::ScopedService<IPaymentService>> _paymentsSlot;
  std::optional<core::test::ScopedService<PaymentService>> _restartedSlot;
};

}  // namespace game::test
