// The whole registration table of one start, in order, each row landed (with the interfaces it
// must resolve) or pending. A row moved, duplicated or registered without its entry here fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/type_name.h"
#include "core/app/app.h"
#include "support/app_assembly.h"
#include "support/registration_rows.h"

namespace game {
namespace {

using test::Lifetime;
using test::Row;

// The backend's registering handler, GameApp::OnRegister, the plugin component, the backend's
// registered handler.
std::vector<Row> Table() {
  // The order of the four group functions is part of what the tests compare: rows are appended
  // group by group, so swapping two groups changes the expected registration order.
  std::vector<Row> table;
  for (auto group : {&test::RegisteringHandlerRows, &test::GameAppOnRegisterRows,
                     &test::PluginComponentRows, &test::RegisteredHandlerRows}) {
    for (auto& row : group()) table.push_back(std::move(row));
  }
  return table;
}

// Pending rows are skipped and the rest keep their table order, so the result can be compared
// directly with the names recorded during a start.
std::vector<std::string> LandedNames(const std::vector<Row>& table) {
  std::vector<std::string> names;
  for (const auto& row : table) {
    if (row.landed) names.push_back(row.registeredName);
  }
  return names;
}

class RegistrationOrderTest : public ::testing::Test {
 protected:
  // Records the registrations of every start, from the first.
  void Start() {
    // The subscription is made in the callback that receives the app, before the run below, so
    // services registered during the start are recorded from the first one on.
    assembly = std::make_unique<test::AppAssembly>([this](GameApp& app) {
      app.OnServiceRegistered.Subscribe([this](const std::shared_ptr<core::IService>& service) {
        // Taking typeid of the dereferenced object gives its concrete class; typeid of the shared
        // pointer would name the pointer type for every service.
        const core::IService& object = *service;
        registered.push_back(base::TypeName(typeid(object), false));
      });
    });
    ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  }

  // Declared before the assembly and therefore destroyed after it: the subscribed handler writes
  // here through the captured fixture for as long as the app can raise the event.
  std::vector<std::string> registered;
  std::unique_ptr<test::AppAssembly> assembly;
};

TEST_F(RegistrationOrderTest, TheTableHoldsEveryRowOfTheFourGroups) {
  // The four terms follow the order of the groups in Table, 98 rows together, so adding a row
  // means raising its group's term.
  EXPECT_EQ(Table().size(), 5u + 48u + 16u + 29u);
}

TEST_F(RegistrationOrderTest, LandedRowsRegisterInTableOrderAndResolveToTheirOwner) {
  Start();
  const auto table = Table();
  EXPECT_EQ(registered, LandedNames(table));
  for (const auto& row : table) {
    if (row.landed) {
      EXPECT_THAT(row.unresolved(), ::testing::IsEmpty()) << row.name;
    }
  }
}

TEST_F(RegistrationOrderTest, TheLoopListHoldsTheLandedLoopRowsInOrder) {
  Start();
  std::vector<std::string> expected;
  for (const auto& row : Table()) {
    if (row.landed && row.loop) expected.push_back(row.registeredName);
  }
  std::vector<std::string> loops;
  for (const auto& loopable : assembly->App().Loopables()) {
    const core::ILoopable& object = *loopable;
    loops.push_back(base::TypeName(typeid(object), false));
  }
  EXPECT_EQ(loops, expected);
}

TEST_F(RegistrationOrderTest, ARestartMakesNewPerStartObjectsAndKeepsLongLivedOnes) {
  Start();
  const auto table = Table();
  std::map<std::string, int64_t> before;
  for (const auto& row : table) {
    // The ids are read while the first start's objects are still the current ones; after the
    // restart the same call answers for the new start.
    if (row.landed) before[row.name] = row.id();
  }
  // Emptied so that the comparison below sees the second start's registrations alone and not both
  // starts in a row.
  registered.clear();
  assembly->backend->RequestRestart();
  // The app is still in Loop when the restart is requested. This frame lets the request take
  // effect, so that the wait below is for the new start and not satisfied by the old state.
  assembly->RunFrames(1);
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  EXPECT_EQ(registered, LandedNames(table));
  for (const auto& row : table) {
    if (!row.landed) continue;
    if (row.lifetime == Lifetime::PerStart) {
      // A higher id means an object made later than the one noted before the restart, while an
      // equal id means the very same object was kept.
      EXPECT_GT(row.id(), before[row.name]) << row.name;
    } else {
      EXPECT_EQ(row.id(), before[row.name]) << row.name;
    }
  }
}

}  // namespace
}  // namespace game
