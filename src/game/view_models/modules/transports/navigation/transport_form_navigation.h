#pragma once

// Opens the transport form "TransportForm": a stable's screens, at one of its tabs, for the
// stable's transport or a given one, with the hero's place.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

enum class TransportTabs : int32_t { UpdateTransport = 0, Horse = 1 };

class TransportFormNavigation final : public core::FormNavigation<TransportFormNavigation> {
 public:
  TransportFormNavigation(std::optional<int32_t> stableObjectId, std::optional<int32_t> transportId,
                          std::shared_ptr<SceneObjectPlace> playerPlace, TransportTabs tabToOpen)
      : FormNavigation("TransportForm"),
        _tabToOpen(tabToOpen),
        _stableObjectId(stableObjectId),
        _playerPlace(std::move(playerPlace)),
        _transportId(transportId) {}

  TransportTabs TabToOpen() const noexcept { return _tabToOpen; }
  // The stable's scene object in the home sector.
  const std::optional<int32_t>& StableObjectId() const noexcept { return _stableObjectId; }
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }
  // The transport to show; the stable's when absent.
  const std::optional<int32_t>& TransportId() const noexcept { return _transportId; }

 private:
  TransportTabs _tabToOpen;
  std::optional<int32_t> _stableObjectId;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::optional<int32_t> _transportId;
};

}  // namespace game
