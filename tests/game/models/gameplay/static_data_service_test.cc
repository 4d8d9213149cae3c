/*
 * Takes one static data service through its life by way of its interface: empty, holding the very
 * object given to Set, and emptied by null or by uninitializing.
 */
#include "game/models/gameplay/static_data_service.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

TEST(StaticDataServiceTest, SetPublishesTheDataUntilUninitialized) {
  auto service = std::make_shared<StaticDataService>();
  IStaticDataService& asInterface = *service;
  EXPECT_FALSE(asInterface.Data());

  auto data = std::make_shared<StaticData>();
  data->ClientLocalization.emplace().Add("k", "v");
  asInterface.Set(data);
  EXPECT_EQ(asInterface.Data(), data);
  asInterface.Set(nullptr);
  EXPECT_FALSE(asInterface.Data());

  // Data is set again so that the emptiness checked next is the work of Uninitialize.
  asInterface.Set(data);
  service->Uninitialize().Wait();
  EXPECT_FALSE(asInterface.Data());
}

}  // namespace
}  // namespace game
