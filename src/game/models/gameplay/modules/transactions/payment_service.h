#pragma once

// The payment service as sign-in uses it: the store billing data of the sign-in reply. The
// payments model implements it; optional for its callers until it is registered.

#include <memory>

#include "game/models/common/opaque_record.h"

namespace game {

// The store billing data; its members belong to the payments model.
using ClientBillingData = OpaqueRecord<struct ClientBillingDataTag>;

class IPaymentService {
 public:
  virtual ~IPaymentService() = default;

  // Applies the data on the main thread; none logs a warning and does nothing. Any thread.
  virtual void SetBillingData(std::shared_ptr<const ClientBillingData> data) = 0;
};

}  // namespace game
