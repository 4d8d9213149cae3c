#pragma once

// A user's transports as the rules shared with the server see them. The signed-in player's form
// is SpTransportsWrapper.

#include <memory>
#include <vector>

#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"

namespace game {

class ISharedModel;

class ITransportsWrapperReadonly {
 public:
  virtual ~ITransportsWrapperReadonly() = default;

  // The user's transports in insertion order (empty when there are none).
  virtual const std::vector<std::shared_ptr<Transport>>& All() const = 0;
  // Whether the hero is mounted.
  virtual bool IsMounted() const = 0;
  // The transport the hero is mounted on, or none (also when its id names no transport).
  virtual std::shared_ptr<Transport> MountedTransport() const = 0;
  // LogicException (code 0) "Invalid transport state: must be mounted." while not mounted.
  void EnsureIsMounted() const;
  // LogicException (code 0) "Invalid transport state: must be dismounted." while mounted.
  void EnsureIsDismounted() const;
};

class TransportsWrapper : public GameplayWrapper<ISharedModel>,
                          public virtual ITransportsWrapperReadonly {
 protected:
  explicit TransportsWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
