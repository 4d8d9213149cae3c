#pragma once

// An object of the current scene moves to a new place.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/commands/preliminary_action.h"

namespace game {

struct SceneObjectPlace;

class PreliminaryActionPosition final : public PreliminaryAction {
 public:
  PreliminaryActionPosition(int32_t objectId, std::shared_ptr<SceneObjectPlace> objectPlace)
      : _objectId(objectId), _objectPlace(std::move(objectPlace)) {}

  int32_t ObjectId() const noexcept { return _objectId; }
  void SetObjectId(int32_t value) noexcept { _objectId = value; }
  const std::shared_ptr<SceneObjectPlace>& ObjectPlace() const noexcept { return _objectPlace; }
  void SetObjectPlace(std::shared_ptr<SceneObjectPlace> value) { _objectPlace = std::move(value); }

  // The current scene (code 0), the object (171), and the place a valid next place for it at the
  // action's time; ArgumentNullException "objectPlace" without a place.
  void Validate(const IGameplayModelReadonly& model) const override;
  // The object takes the place; OnObjectChanged with it, then OnHouseStateChange, are queued.
  void Apply(IGameplayModel& model) override;
  // The "p" part with the object and its place.
  PreliminaryActionDto ToDto() const override;

 private:
  int32_t _objectId;
  std::shared_ptr<SceneObjectPlace> _objectPlace;
};

}  // namespace game
