#include "game/view_models/modules/settings_form/sector_level_tab_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "logging/log.h"
#include "support/served_static_data.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

constexpr auto kUnknownType = static_cast<SceneObjectTypeId>(987654);

// The served world with a building chain of the test's own (`low` below `middle` below `high`),
// a development table over it, and one sector building upgraded to `high`, so that it counts for
// the two levels below.
class SectorLevelTabViewModelTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    upgraded = SectorObject([this](const SceneObject& object) {
      const auto type = statics->Data()->UserScene->Object(object.TypeId);
      return type && type->IsBuilding() && !type->IsFacadePart() && !type->IsIterativeWorkstation();
    });
    ASSERT_TRUE(upgraded);
    base = upgraded->TypeId;
    ServeTechnology({});
    Edit([this](CompositeModel&) { upgraded->TypeId = high; });
    Frame();
  }

  // The served data with the chain, copies of the upgraded building's type, and `levels` as the
  // technology table, with nothing for protection.
  void ServeTechnology(std::vector<std::shared_ptr<SceneDevelopmentInfo>> levels) {
    auto data = test::ServedStaticData();
    auto& objects = *data->UserScene->Objects;
    std::shared_ptr<SceneObjectType> pattern;
    for (const auto& type : objects) {
      if (type->Id == base) pattern = type;
    }
    ASSERT_TRUE(pattern);
    const std::vector<SceneObjectTypeId> chain = {low, middle, high};
    for (size_t i = 0; i < chain.size(); ++i) {
      auto type = std::make_shared<SceneObjectType>(*pattern);
      type->Id = chain[i];
      type->PreviousTypeId = i > 0 ? std::optional(chain[i - 1]) : std::nullopt;
      type->NextTypeId = i + 1 < chain.size() ? std::optional(chain[i + 1]) : std::nullopt;
      type->DescriptionInfo = std::make_shared<DescriptionTypeInfo>();
      type->DescriptionInfo->Name = LocalizedText::From("building-" + std::to_string(i + 1));
      objects.push_back(type);
    }
    for (auto& level : levels) level->TypeId = SceneDevelopmentTypeId::Technology;
    data->UserScene->DevelopmentInfos = std::move(levels);
    statics->Set(data);
  }
  static std::shared_ptr<SceneDevelopmentInfo> Level(
      int32_t level, std::vector<SceneDevelopmentRequirements> requirements) {
    auto info = std::make_shared<SceneDevelopmentInfo>();
    info->Level = level;
    info->Requirements = std::move(requirements);
    return info;
  }
  std::string NameOf(SceneObjectTypeId id) const {
    const auto type = statics->Data()->UserScene->Object(id);
    return localization->Localize(*LocalizedText::ToText(type->DescriptionInfo->Name));
  }

  SceneObjectTypeId base{};
  const SceneObjectTypeId low = static_cast<SceneObjectTypeId>(900001);
  const SceneObjectTypeId middle = static_cast<SceneObjectTypeId>(900002);
  const SceneObjectTypeId high = static_cast<SceneObjectTypeId>(900003);
  std::shared_ptr<SceneObject> upgraded;
};

TEST_F(SectorLevelTabViewModelTest, ARequiredBuildingShowsItsLevelCountAndWhetherTheSectorHasIt) {
  localization->texts[std::string(RequiredItemViewModel::RequiredBuildingLevelKey)] =
      "{0} level {1}";
  struct Case {
    SceneObjectTypeId type;
    int32_t count;
    std::string description;
    std::string countText;
    bool done;
  };
  const std::vector<Case> cases = {
      {low, 1, NameOf(low), "", true},  // the upgraded building counts for its lower levels
      {low, 2, NameOf(low), "2", false},
      {middle, 1, NameOf(middle) + " level 2", "", true},
      {high, 1, NameOf(high) + " level 3", "", true},
      {kUnknownType, 3, "", "3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.type));
    auto row = std::make_shared<RequiredItemViewModel>();
    const auto guard = Read();
    row->Set(guard, {static_cast<int32_t>(c.type), c.count});
    EXPECT_EQ(row->Description.Value(), c.description);
    EXPECT_EQ(row->Count.Value(), c.countText);
    EXPECT_EQ(row->Done.Value(), c.done);
    EXPECT_EQ(row->Id.Value().TypeId, static_cast<int32_t>(c.type));
  }
}

TEST_F(SectorLevelTabViewModelTest, ShowsTheNextLevelsRequirementsAndTheTopLevelsAtTheTop) {
  // Level 1 is met through the upgraded building; level 2 asks for the lowest type of a mixed
  // row and for a row of unknown types only, which is left out.
  ServeTechnology({Level(1, {{{low}, 1}}), Level(2, {{{kUnknownType}, 1}, {{high, low}, 2}})});
  SectorLevelTabViewModel tab;
  {
    const auto guard = Read();
    tab.Set(guard, SceneDevelopmentTypeId::Technology);
  }
  EXPECT_EQ(tab.CurrentLevel->Level.Value(), 1);
  EXPECT_EQ(tab.CurrentLevel->DevelopmentTypeId.Value(), 1);
  EXPECT_EQ(tab.NextLevel->Level.Value(), 2);
  EXPECT_TRUE(tab.HasNextLevel.Value());
  ASSERT_EQ(tab.RequiredBuildings.Count(), 1);
  EXPECT_EQ(tab.RequiredBuildings.At(0)->Id.Value().TypeId, static_cast<int32_t>(low));
  EXPECT_EQ(tab.RequiredBuildings.At(0)->Count.Value(), "2");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "without a known object type"));

  // At the top level: both indicators show it and the list its own requirements.
  ServeTechnology({Level(1, {{{low}, 1}, {{middle}, 1}})});
  {
    const auto guard = Read();
    tab.Set(guard, SceneDevelopmentTypeId::Technology);
  }
  EXPECT_FALSE(tab.HasNextLevel.Value());
  EXPECT_EQ(tab.CurrentLevel->Level.Value(), 1);
  EXPECT_EQ(tab.NextLevel->Level.Value(), 1);
  EXPECT_EQ(tab.RequiredBuildings.Count(), 2);

  // No table for the kind: level 0, no next level, no rows.
  {
    const auto guard = Read();
    tab.Set(guard, SceneDevelopmentTypeId::Protection);
  }
  EXPECT_FALSE(tab.HasNextLevel.Value());
  EXPECT_EQ(tab.CurrentLevel->Level.Value(), 0);
  EXPECT_EQ(tab.NextLevel->DevelopmentTypeId.Value(), 2);
  EXPECT_EQ(tab.RequiredBuildings.Count(), 0);
}

}  // namespace
}  // namespace game
