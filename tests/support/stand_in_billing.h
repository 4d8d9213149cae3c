#pragma once

// The stand-in's billing server over a world of its own, with one guest signed in to its game
// handlers: a test hands it the bodies the client's billing commands send and reads what the
// game server kept (the crystals, the credited transactions). The world's store signing key is
// the one the test gives, never a constant of the stand-in. Not thread-safe beyond the world's
// own lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/scripted_purchase_helper.h"

namespace test_support {

class StandInBilling {
 public:
  explicit StandInBilling(const std::string& storeSigningKey);
  ~StandInBilling();
  StandInBilling(const StandInBilling&) = delete;
  StandInBilling& operator=(const StandInBilling&) = delete;

  struct Answer {
    int32_t status = 0;
    std::string body;
  };
  // The billing server's reply to the POST of `body` to `path` ("/billing/google/process").
  Answer Handle(const std::string& path, const std::string& body);

  // The guest's social id and the app key the billing server takes.
  std::string SocialId() const;
  static std::string AppKey();
  // The world's pack of 100 crystals as the scripted store lists it.
  static ScriptedProduct CrystalPack();
  // The billing data the sign-in reply carries ("b").
  static const std::string& BillingDataJson();

  // The kept player's crystals and the store order ids of its credited transactions.
  double Crystals() const;
  std::vector<std::string> CreditedOrders() const;

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace test_support
