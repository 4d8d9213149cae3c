#pragma once

// The local server's billing server: POST "/billing/<store>/start" and "/billing/<store>/process"
// for the stores "google", "apple" and "editor" (the development host), on the game server's
// port. The start call checks the price and the app key and issues a billing transaction for the
// account; the process call answers one result per order and credits an accepted purchase in the
// same world change: the crystal pack's crystals and bonus or what the start call's custom data
// names (`purchase_credit.h`: a premium, its upgrade, the loyalty premium track), a transaction
// naming the order, a revision more and a full update due for the account's next user request.
// A purchase its custom data's rules refuse is answered InvalidPaymentData and credits nothing.
//
// A Google purchase's signature is the HMAC-SHA-256 (lower-case hex) of its record under the
// world's store signing key; an App Store purchase is judged by its payload alone; the
// development host's call names the transaction and is taken only while the world is a
// development server. Bodies carry account ids and purchase records: nothing here logs them.

#include <cstdint>
#include <string>
#include <string_view>

#include "apps/local_server/world_store.h"

namespace local_server {

// What the process call answers for each order.
namespace purchase_results {
constexpr int32_t kSuccessSendToGs = 1;
constexpr int32_t kInvalidSignature = 2;
constexpr int32_t kDuplicate = 4;
constexpr int32_t kInvalidProduct = 5;
constexpr int32_t kInvalidTransactionId = 10;
constexpr int32_t kInvalidPaymentData = 14;
}  // namespace purchase_results

struct BillingReply {
  int32_t status = 200;
  std::string body;  // the reply's JSON; "e" and a fault record for a refused body
};

// The billing data of the sign-in reply ("b"): the prices in USD and the crystal packs.
const std::string& BillingDataJson();
// The game settings' billing addresses ("b") on the server at `address` (host:port).
std::string BillingSettingsJson(std::string_view address);

class BillingHandlers {
 public:
  static constexpr std::string_view kPathPrefix = "/billing/";

  explicit BillingHandlers(WorldStore& world) : _world(world) {}

  // The reply to the POST of `body` to `path`; 404 for a path that names no call.
  BillingReply Handle(std::string_view path, const std::string& body);

 private:
  WorldStore& _world;
};

}  // namespace local_server
