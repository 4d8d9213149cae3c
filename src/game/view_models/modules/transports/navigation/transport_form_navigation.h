#pragma once

// Opens the transport form "TransportForm" on the Forms layer: the stable's upgrade and the horse
// screen, at one of their tabs (TransportTabs). The tap on a stable opens it with the stable's
// object, no transport id, the hero's place and the horse tab.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/modules/transports/navigation/transport_tabs.h"

namespace game {

class TransportFormNavigation final : public core::FormNavigation<TransportFormNavigation> {
 public:
  TransportFormNavigation(std::optional<int32_t> stableObjectId, std::optional<int32_t> transportId,
                          std::shared_ptr<SceneObjectPlace> playerPlace, int32_t tabToOpen)
      : FormNavigation("TransportForm"),
        _tabToOpen(tabToOpen),
        _stableObjectId(stableObjectId),
        _playerPlace(std::move(playerPlace)),
        _transportId(transportId) {}

  // The TransportTabs id to select first.
  int32_t TabToOpen() const noexcept { return _tabToOpen; }
  // The stable's scene object in the home sector.
  std::optional<int32_t> StableObjectId() const noexcept { return _stableObjectId; }
  // Where the hero stands.
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }
  // The transport to show; the stable's when absent.
  std::optional<int32_t> TransportId() const noexcept { return _transportId; }

 private:
  int32_t _tabToOpen;
  std::optional<int32_t> _stableObjectId;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::optional<int32_t> _transportId;
};

}  // namespace game
