// The first entry fixture's loading up to the first scene.
#include "support/view_models/loading_scene_first_entry_fixture.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/date_time.h"

namespace game::test {
namespace {

// Raids switched on: a stored report opens its popup first.
constexpr const char* kRaidsOn = R"({"n":{"x":60},"ra":{"e":true}})";

}  // namespace

void LoadingSceneFirstEntryTest::LoadInto(const EntryWorld& world, bool isNewUser) {
  _mark = popups->Records().size();
  Show();
  Authenticated(std::nullopt);
  SignedIn(isNewUser, 0, kRaidsOn);
  const base::DateTime now = clock->UtcNow();
  SignInWorld([&world, now](UserGameData& data) { EnterWorld(data, world, now); });
  auto data = EntryStatics(*statics->Data(), world);
  ASSERT_TRUE(data);
  statics->Set(data);
  if (isNewUser) Video()->RaiseFinished();
  LoadThroughTheSounds();
}

}  // namespace game::test
