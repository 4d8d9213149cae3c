#pragma once

// The engine host the Android payments plugin needs (fixed-step, version "1.89") and a scripted
// store that sells one product, to be made before a payments fixture's service, which
// initialises its plugin at once. The end drops the host, drains the main-thread queue and
// restores the component registry and the application's state.

#include <memory>
#include <optional>

#include "platform/engine/component_registry.h"
#include "platform/engine/host.h"
#include "plugins/payments/payments_plugin.h"
#include "support/engine/engine_fixture.h"
#include "support/scripted_purchase_helper.h"

namespace test_support {

struct StoreRoadHost {
  explicit StoreRoadHost(ScriptedProduct product);
  ~StoreRoadHost();
  StoreRoadHost(const StoreRoadHost&) = delete;
  StoreRoadHost& operator=(const StoreRoadHost&) = delete;

  // A new Android plugin over the same store (a restart's).
  std::shared_ptr<plugins::IPaymentsPlugin> MakePlugin();

  platform::engine::ComponentRegistry::Contents registry =
      platform::engine::ComponentRegistry::Shared().Save();
  std::shared_ptr<platform::engine::test::DrivenFrameClock> clock =
      std::make_shared<platform::engine::test::DrivenFrameClock>();
  std::optional<platform::engine::Host> host;
  // Outlives every client of the test: a restart is a new service and plugin over it.
  std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
  std::shared_ptr<ScriptedPurchaseHelper> helper = std::make_shared<ScriptedPurchaseHelper>(store);
};

}  // namespace test_support
