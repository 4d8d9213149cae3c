#pragma once

// The inventory bed's parts: the stand-in model and services of the benchmark's player, defined in
// two units: the player the local server keeps for the bed and the bed's tables
// (inventory_ops_kept.cc), and the client's model of the signed-in player (inventory_ops_bed.cc).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/models/events/event_queue.h"
#include "model/inventory_ops.h"
#include "support/fake_composite_model.h"
#include "support/fake_gameplay_model.h"
#include "support/normalizer_services.h"
#include "support/scoped_service.h"

namespace game {
class InventoryStorageWrapper;
class SpUserWrapper;
}  // namespace game

namespace bench::inventory_ops {

class OpsModel final : public game::test::FakeGameplayModel {
 public:
  game::SpUserWrapper& User() override { return *player; }
  const game::ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<game::SpUserWrapper> player;
};

struct OpsBed::Parts : game::test::NormalizerServices {
  Parts();
  ~Parts();

  // The new player with three more chests, the chests, the bench and the stable gathered around
  // the player, and the storages the stream uses filled with the 30 kinds, as the sign-in reply's
  // player JSON.
  std::string KeptPlayerJson();

  bool SignIn();
  void Drop();
  std::shared_ptr<game::InventoryStorageWrapper> Storage(int32_t storage) const;
  // The real model's storages as the plain model's arrays; dense types by `dense`.
  OpsPlain Plain();
  int32_t Dense(int32_t typeId);
  // True when the step was done, false when refused.
  bool Run(const OpsStep& step, base::DateTime now);

  // The application's model event queue, in place of the recording one: an event raised again
  // before the next dispatch is kept once. It dispatches, outside the timing, under the read
  // guard of a model of its own (the bench subscribes nothing).
  game::test::CallLog appLog;
  std::shared_ptr<core::EventQueue<game::IGameplayModelReadonly>> appEvents =
      std::make_shared<core::EventQueue<game::IGameplayModelReadonly>>(
          std::make_shared<game::test::FakeCompositeModelService>(appLog));
  core::test::ScopedService<core::IEventQueue<game::IGameplayModelReadonly>> appEventsSlot{
      appEvents};
  std::string reply;
  std::string refusal;  // the last refused move's message
  OpsModel model;
  std::pair<int32_t, int32_t> ids[kOpsStorages];  // container and storage id of each storage
  int32_t chests = 0;
  std::vector<int32_t> types;  // the real type ids by dense index
};

}  // namespace bench::inventory_ops
