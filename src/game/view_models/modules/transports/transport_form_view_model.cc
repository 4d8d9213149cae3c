/*
 * Chooses what the stable window shows from its navigation and the current model. Refresh finds
 * the stable and the transport, fills the strip and then shows the selected panel through
 * TabsChanged. Clicks reach the same method through a subscription that lasts from OnEnabled to
 * OnDisabled. Both panels are given the one Inventory and the navigation's place.
 */
#include "game/view_models/modules/transports/transport_form_view_model.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/transports/navigation/transport_tabs.h"

namespace game {

std::vector<int32_t> TransportFormViewModel::TabIds(bool stableKeepsStorage) {
  std::vector<int32_t> ids;
  if (stableKeepsStorage) ids.push_back(static_cast<int32_t>(TransportTabs::UpdateTransport));
  ids.push_back(static_cast<int32_t>(TransportTabs::Horse));
  return ids;
}

void TransportFormViewModel::OnEnabled() {
  Base::OnEnabled();
  // A second enable without a disable must not subscribe again, or each click would show its panel
  // twice.
  if (_tabsHandler) return;
  _tabsHandler = Tabs->SelectedItemChanges.Subscribe([weak = WeakFrom(this)](int32_t tabId) {
    if (const auto self = weak.lock()) self->TabsChanged(tabId);
  });
}

void TransportFormViewModel::OnDisabled() {
  if (_tabsHandler) Tabs->SelectedItemChanges.Unsubscribe(*_tabsHandler);
  _tabsHandler.reset();
  Base::OnDisabled();
}

void TransportFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  const auto& navigation = Navigation();
  if (!navigation) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto statics = _staticDataService->Data();
  // Stays null when the navigation has no stable, the user is missing or the sector lacks the
  // object. The form then has no upgrade tab, and a transport only if the navigation names one.
  std::shared_ptr<SceneObject> stable;
  if (const auto stableId = navigation->StableObjectId(); stableId && model.HasUser()) {
    const auto* scenes = model.User().Scenes();
    const auto* sector = scenes ? scenes->Sector() : nullptr;
    stable = sector ? sector->Object(*stableId) : nullptr;
  }
  const auto stableType = stable && statics ? stable->Type(*statics) : nullptr;
  // A transport named by the navigation wins over the stable's. The last branch clears the id so
  // that one from an earlier refresh is not shown again.
  if (navigation->TransportId()) {
    _transportId = navigation->TransportId();
  } else if (stable && stable->BuildingInfo && stable->BuildingInfo->StableInfo) {
    _transportId = stable->BuildingInfo->StableInfo->TransportId;
  } else {
    _transportId.reset();
  }
  Tabs->Set(TabIds(stableType && stableType->StorageInfo), navigation->TabToOpen());
  // Set raises no event, so the panel has to be shown by hand. The id is read back from the strip
  // because Set may have replaced it: without a storage the ids are {1}, and a request for tab 0
  // ends as 1.
  TabsChanged(Tabs->SelectedTabIndex());
}

void TransportFormViewModel::TabsChanged(int32_t tabId) {
  const auto& navigation = Navigation();
  switch (static_cast<TransportTabs>(tabId)) {
    case TransportTabs::Horse:
      if (!IterativeCraft->HasEmptyMembers()) IterativeCraft->Disable();
      Horse->Set(navigation ? navigation->PlayerPlace() : nullptr, _transportId, Inventory);
      Horse->Enable();
      return;
    case TransportTabs::UpdateTransport:
      if (!navigation || !navigation->StableObjectId()) {
        if (!IterativeCraft->HasEmptyMembers()) IterativeCraft->Disable();
        return;
      }
      if (!Horse->HasEmptyMembers()) Horse->Disable();
      // The close callback holds the navigation weakly, so the panel does not prolong its life,
      // and it closes the form only while it is still open.
      IterativeCraft->Set(
          navigation->PlayerPlace(), *navigation->StableObjectId(),
          [weak = std::weak_ptr<TransportFormNavigation>(navigation)] {
            if (const auto open = weak.lock(); open && open->IsOpened()) open->Close();
          },
          Inventory);
      IterativeCraft->Enable();
      return;
  }
  throw base::ArgumentException("Incorect tab Id");
}

}  // namespace game
