#pragma once

// The end-to-end purchase tests' fixture (purchase_end_to_end_test.cc): one crystal pack bought
// through the payment service, the Android bridge and the scripted store on the client's side,
// judged by the stand-in's billing server and credited by its game server. Out of line
// (purchase_end_to_end_fixture.cc), so that the test unit does not compile the road again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/payments/billing_dtos.h"
#include "game/models/payments/payment_service.h"
#include "support/payments_fixture.h"
#include "support/stand_in_billing.h"
#include "support/store_road_host.h"

namespace game::test {

inline constexpr int32_t kEndToEndPriceId = 1;                 // "crystals_100"
inline constexpr double kEndToEndPackCrystals = 100.0 + 10.0;  // the pack's crystals and bonus

// The store and the stand-in, made before the fixture's payment service. The stand-in checks
// signatures with the scripted store's key, given to it as its world's setting.
struct EndToEndPurchaseHost : test_support::StoreRoadHost {
  EndToEndPurchaseHost();

  test_support::StandInBilling standIn{test_support::ScriptedStore::SigningKey()};
};

class PurchaseEndToEndTest : protected EndToEndPurchaseHost, public PaymentsFixture {
 protected:
  // The client signed in as the stand-in's guest, with the app key its billing server takes.
  PurchaseEndToEndTest();

  void Frames();
  // The sign-in's billing data, as the stand-in sends it; then the store's load.
  void SignIn(PaymentService& payments);
  // The client's transactions as the game server's next full update carries them.
  void FullUpdate();
  // The start call answered by the billing server; then the store's purchase.
  void Buy();
  // The latest process call judged by the billing server; its reply delivered or dropped.
  std::vector<PurchaseInfo> Process(bool dropReply = false);
  // The latest process call lost before it reached the billing server.
  void LoseProcessCall();
  std::shared_ptr<PaymentService> Restart();
  // `restarted` signed in, and its one waiting purchase processed: the billing server refuses it
  // with `result`, which the process call answers and reports once.
  void ExpectRefusedWith(PaymentService& restarted, PurchaseResult result);
};

}  // namespace game::test
