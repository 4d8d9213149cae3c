#include "support/store_road_host.h"

#include <utility>

#include "platform/engine/application.h"
#include "platform/engine/main_thread_queue.h"
#include "plugins/payments/android_payments.h"

namespace test_support {

StoreRoadHost::StoreRoadHost(ScriptedProduct product) {
  platform::engine::HostOptions options;
  options.applicationVersion = "1.89";
  options.timing = platform::engine::HostOptions::Timing::FixedStep;
  host.emplace(std::move(options), clock);
  store->AddProduct(std::move(product));
}

StoreRoadHost::~StoreRoadHost() {
  host.reset();
  platform::engine::MainThreadQueue::Shared().Drain();
  platform::engine::ComponentRegistry::Shared().Restore(std::move(registry));
  platform::engine::Application::ResetForTesting();
}

std::shared_ptr<plugins::IPaymentsPlugin> StoreRoadHost::MakePlugin() {
  return std::make_shared<plugins::AndroidPaymentsPlugin>(helper);
}

}  // namespace test_support
