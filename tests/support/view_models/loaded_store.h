#pragma once

// A started payment service over a recording store that lists one price (id 1, "crystals_1"
// sold as "1,99 €"; Load lists more), for the object's life: for tests of screens that show store
// prices (the bank's cards and packs, the minibank, the blueprint offer). The services the
// payment service and the store's alert need and the fixture lacks (device, command errors,
// notifications, input blocks, timers, restarts) are registered beside it. Made on the main
// thread once the application runs (emplaced in the SetUp of a GameplayViewModelTestApp fixture,
// after the base's).

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/models/ui/block_ui_service.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/payments/payment_service.h"
#include "plugins/device/device_service.h"
#include "support/manual_timer_schedule.h"
#include "support/recording_payments_plugin.h"
#include "support/scoped_service.h"

namespace game::test {

class LoadedStore {
 public:
  LoadedStore();
  ~LoadedStore();
  LoadedStore(const LoadedStore&) = delete;
  LoadedStore& operator=(const LoadedStore&) = delete;

  // The store's prices become 1 .. count, "crystals_N" sold as "N,99 €"; the hand-overs run at
  // once on the main thread, else at the next frame.
  void Load(int32_t count);

  std::shared_ptr<plugins::test::RecordingPaymentsPlugin> plugin =
      std::make_shared<plugins::test::RecordingPaymentsPlugin>();
  std::shared_ptr<PaymentService> service;

 private:
  template <class T>
  using Slot = std::optional<core::test::ScopedService<T>>;
  // Registers `make()` unless the slot holds a service already.
  template <class T, class TMake>
  void Fill(Slot<T>& slot, TMake make) {
    if (!core::Pull<T>()) slot.emplace(make());
  }

  core::test::ManualTimerSchedule _timers;
  Slot<plugins::IDeviceService> _deviceSlot;
  Slot<core::ILogicCmdErrorService> _errorsSlot;
  Slot<IGameNotificationService> _notificationsSlot;
  Slot<core::IBlockUiService> _blockSlot;
  Slot<core::ITimerFactory> _timersSlot;
  Slot<IRestartService> _restartSlot;
  Slot<PaymentService> _serviceSlot;
};

}  // namespace game::test
