// The transport form over the stand-in's new player, opened at the sector's stable (whose type
// keeps no storage) as the tap on the stable opens it, and over a stable type given a storage.

#include "game/view_models/modules/transports/transport_form_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "support/static_data_copy.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

// These are tab ids, as the strip reports them. Positions passed to SetSelectedTabIndex are
// separate: with both tabs present, upgrade is at 0 and horse at 1.
constexpr int32_t kUpgradeTab = static_cast<int32_t>(TransportTabs::UpdateTransport);
constexpr int32_t kHorseTab = static_cast<int32_t>(TransportTabs::Horse);

// Host looks up the stable in the hosted world, StableKeepsStorage optionally changes its type,
// and Open then builds the form. The type has to be changed before Open, since the strip depends
// on whether it has a storage.
class TransportFormViewModelTest : public test::PlayerItemsFixture {
 protected:
  // Remembers the sector's stable; with several, the last one visited would win. With none,
  // `stableId` stays 0, which the first test checks for. BuildingInfo and StableInfo are read only
  // after IsStable has held.
  void Host() override {
    auto guard = Read();
    const auto* sector = guard.Model()->User().Scenes()->Sector();
    for (const auto& [id, object] : *sector->Objects()) {
      if (!object->IsStable()) continue;
      stableId = id;
      stableType = object->TypeId;
      stableTransport = object->BuildingInfo->StableInfo->TransportId;
    }
  }

  void TearDown() override {
    // Both pointers are null if a test never called Open. The navigation is closed before the form
    // is disabled, the same order as in the loop over the cases, and both happen before the base
    // fixture goes.
    if (navigation && navigation->IsOpened()) navigation->Close();
    if (form) form->Disable();
    PlayerItemsFixture::TearDown();
  }

  // Gives the stable's type a storage, as an upgradable stable has.
  void StableKeepsStorage() {
    // The edit is made on a copy of the static data, and the matching type is itself copied before
    // it gets a storage. The new data then replaces the old as a whole through Set.
    auto data = test::CopyStaticData(*statics->Data());
    for (auto& type : *data->UserScene->Objects) {
      if (type->Id != stableType) continue;
      auto copy = std::make_shared<SceneObjectType>(*type);
      copy->StorageInfo = std::make_shared<StorageTypeInfo>();
      type = copy;
    }
    // Cache has to follow the swap of the type, so that whatever it derives from Objects refers to
    // the new pointer, and come before the data is handed over.
    data->UserScene->Cache();
    statics->Set(data);
  }

  // The navigation is opened and given a frame before the form receives it. Each call replaces
  // both members, so a test opening the form repeatedly must close and disable the previous pair
  // first, as TearDown sees only the last one.
  void Open(std::optional<int32_t> stable, std::optional<int32_t> transport, int32_t tab) {
    navigation = std::make_shared<TransportFormNavigation>(stable, transport, nullptr, tab);
    navigation->Open();
    Frame();
    form = std::make_shared<TransportFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }

  // The ids come in strip order, so comparisons check the order of the tabs as well as their
  // presence.
  std::vector<int32_t> StripIds() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < form->Tabs->Tabs.Count(); ++i) {
      ids.push_back(form->Tabs->Tabs.At(i)->Id());
    }
    return ids;
  }

  std::shared_ptr<TransportFormNavigation> navigation;
  std::shared_ptr<TransportFormViewModel> form;
  int32_t stableId = 0, stableTransport = 0;
  SceneObjectTypeId stableType{};
};

TEST_F(TransportFormViewModelTest, TheStablesTapShowsTheHorseOfTheStable) {
  ASSERT_NE(stableId, 0);
  Open(stableId, std::nullopt, kHorseTab);
  EXPECT_EQ(StripIds(), std::vector<int32_t>{kHorseTab}) << "the stable's type keeps no storage";
  EXPECT_EQ(form->Tabs->SelectedTabIndex(), kHorseTab);
  EXPECT_TRUE(form->Horse->Enabled());
  EXPECT_FALSE(form->IterativeCraft->Enabled());
  EXPECT_EQ(panel->PocketItems.Count(), form->Inventory->PocketItems.Count());
  // The hero's items take the horse screen as their moving behaviour; that is what directs the
  // double click below to the horse.
  EXPECT_EQ(form->Inventory->PocketItems.At(0)->ItemLocation()->MovingBehaviour(), form->Horse);

  // The horse shown is the stable's: the hero's fuel goes into its fuel slot.
  form->Inventory->PocketItems.At(5)->OnDoubleClick();
  Frame();
  // The result is checked in the model and not on the form. The horse is found through the
  // stable's transport id, since Open was given no transport, and slot 9 of its storage must now
  // hold an item.
  auto guard = Read();
  const auto* transports = guard.Model()->User().Transports();
  const auto horse = transports->One(stableTransport);
  ASSERT_NE(horse, nullptr);
  EXPECT_NE(transports->Inventory()->Storage(horse->StorageId)->Items().OneAt(9), nullptr);
}

TEST_F(TransportFormViewModelTest, TheStripFollowsTheStableTypesStorageAndTheTabToOpen) {
  StableKeepsStorage();
  struct Case {
    std::string name;
    int32_t tabToOpen;
    int32_t selected;
  };
  // The upgrade tab comes first in the strip, so the unknown id 7 ends on it. The expected
  // selection also decides which of the two panels is enabled.
  const Case cases[] = {{"the upgrade tab", kUpgradeTab, kUpgradeTab},
                        {"the horse tab", kHorseTab, kHorseTab},
                        {"a tab not in the strip selects the first", 7, kUpgradeTab}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(stableId, std::nullopt, c.tabToOpen);
    EXPECT_EQ(StripIds(), (std::vector<int32_t>{kUpgradeTab, kHorseTab}));
    EXPECT_EQ(form->Tabs->SelectedTabIndex(), c.selected);
    EXPECT_EQ(form->IterativeCraft->Enabled(), c.selected == kUpgradeTab);
    EXPECT_EQ(form->Horse->Enabled(), c.selected == kHorseTab);
    navigation->Close();
    form->Disable();
    Frame();
  }
}

TEST_F(TransportFormViewModelTest, SwitchingTabsEnablesOnePanelAtATime) {
  StableKeepsStorage();
  Open(stableId, std::nullopt, kUpgradeTab);
  form->Tabs->SetSelectedTabIndex(1);
  EXPECT_TRUE(form->Horse->Enabled());
  EXPECT_FALSE(form->IterativeCraft->Enabled());
  // The inner strip is moved off its first tab on purpose; otherwise the final check for 0 would
  // hold even if reopening reset nothing.
  form->Horse->Tabs->SetSelectedTabIndex(1);
  form->Tabs->SetSelectedTabIndex(0);
  EXPECT_TRUE(form->IterativeCraft->Enabled());
  EXPECT_FALSE(form->Horse->Enabled());
  EXPECT_EQ(form->Horse->Tabs->SelectedTabIndex(), 0) << "the horse screen reopens on equipment";
}

TEST_F(TransportFormViewModelTest, WrongTabsAndAFormWithoutAStable) {
  // The upgrade tab is asked for, but without a stable the strip holds only the horse tab, so the
  // selection falls back to it.
  Open(std::nullopt, std::nullopt, kUpgradeTab);
  EXPECT_EQ(StripIds(), std::vector<int32_t>{kHorseTab});
  EXPECT_TRUE(form->Horse->Enabled()) << "the horse tab, without a horse";
  // Calling TabsChanged directly goes round the strip, which does not offer this tab, and shows
  // that the handler itself refuses to enable the upgrade panel.
  form->TabsChanged(kUpgradeTab);
  EXPECT_FALSE(form->IterativeCraft->Enabled()) << "no upgrade without a stable";
  try {
    form->TabsChanged(2);
    // Reached only if TabsChanged did not throw. An exception of another type is not caught here
    // and fails the test as well.
    ADD_FAILURE() << "an unknown tab id is refused";
  } catch (const base::ArgumentException& error) {
    EXPECT_STREQ(error.what(), "Incorect tab Id");
  }
}

}  // namespace
}  // namespace game
