/*
 * Builds a running payment service over a recording plugin and feeds it invented prices. The
 * constructor fills the service slots that are still empty, then creates, registers and
 * initializes the payment service, and loads a single price last. Load makes two lists joined by
 * SKU, the billing prices and the store's products, and hands both to the service.
 */
#include "support/view_models/loaded_store.h"

#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/timers/custom_timer_factory.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "plugins/payments/payments_plugin.h"
#include "support/fake_device_service.h"
#include "support/recording_block_ui_service.h"
#include "support/recording_game_notifications.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_restart_service.h"

namespace game::test {

LoadedStore::LoadedStore() {
  // Fill leaves a service that is already registered in place, so a test can register its own
  // device, timers or notifications before making the store. These calls precede the payment
  // service's creation so that its dependencies can be pulled by then.
  Fill(_deviceSlot, [] {
    auto device = std::make_shared<test_support::FakeDeviceService>();
    device->facts.deviceType = plugins::DeviceType::Android;
    return device;
  });
  Fill(_errorsSlot, [] { return std::make_shared<core::test::RecordingLogicCmdErrorService>(); });
  Fill(_notificationsSlot, [] { return std::make_shared<RecordingGameNotifications>(); });
  Fill(_blockSlot, [] { return std::make_shared<core::test::RecordingBlockUiService>(); });
  Fill(_timersSlot,
       [this] { return std::make_shared<core::CustomTimerFactory>(_timers.Schedule()); });
  Fill(_restartSlot, [] { return std::make_shared<RecordingRestartService>(); });
  // The factory hands out the `plugin` member itself, so the test and the service share one
  // recording plugin.
  service = PaymentService::Create(PaymentService::PluginFactory([p = plugin] { return p; }));
  _serviceSlot.emplace(service);
  service->Initialize().Wait();

  Load(1);
}

// The body runs before the members are destroyed, so the service shuts down while its slots are
// still registered.
LoadedStore::~LoadedStore() { service->Uninitialize().Wait(); }

void LoadedStore::Load(int32_t count) {
  auto billing = std::make_shared<ClientBillingData>();
  billing->Prices.emplace();
  std::vector<plugins::Product> products;
  for (int32_t id = 1; id <= count; ++id) {
    auto price = std::make_shared<ClientPrice>();
    price->Id = id;
    price->IapProductSku = "crystals_" + std::to_string(id);
    // The billing price and the store's price differ on purpose in currency and format: id 2 gives
    // 2.99 USD here and "2,99 €" in EUR below, under the one SKU "crystals_2".
    price->Amount = id + 0.99;
    price->Currency = "USD";
    billing->Prices->push_back(price);
    plugins::Product product;
    product.Sku = price->IapProductSku;
    product.Price = std::to_string(id) + ",99 €";
    product.PriceCurrencyCode = "EUR";
    products.push_back(product);
  }
  // The billing data goes in before the products that refer to it by SKU. With a count of 0 both
  // lists are empty, but Prices is still present.
  service->SetBillingData(billing);
  static_cast<plugins::IPaymentEventsProcessor&>(*service).OnStoreProductsLoadSuccess(products);
}

}  // namespace game::test
