/*
 * Puts the scene bed's world under a command fixture and turns what commands leave behind into
 * strings a test can compare. The constructor sets the clock and the static data before it fills
 * the records and builds the player. FillBed replaces records only, so a test that calls it again
 * needs Rebuild after it.
 */
#include "support/inventory_scene_cmd_fixture.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/preliminary/preliminary_action.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

InventorySceneCmdFixture::InventorySceneCmdFixture() {
  time->Set(kSceneBedNow);
  statics->Set(test::ReadStaticData(kSceneBedStatics));
  FillBed();
  Rebuild();
}

void InventorySceneCmdFixture::FillBed() {
  FillSceneBedData(*data, SceneBedSector(), kSceneBedContainer, true);
  // The same starting state in each test keeps random results repeatable.
  data->Random = std::make_shared<StatefulRandom>(77);
  data->PreliminaryData = std::make_shared<UserPreliminaryData>();
  data->PreliminaryData->LastAppliedId = 4;
}

InventorySceneCmdFixture::~InventorySceneCmdFixture() {
  if (player) player->Dispose();
  events->Drain();
  model->player = nullptr;
}

void InventorySceneCmdFixture::Rebuild() {
  if (player) player->Dispose();
  player = std::make_shared<ModulesUser>(*model, data);
  model->player = player;
}

// Keeps the order of the queue and skips actions that carry no move. A move in container 1 from
// storage 1, slot 0 to storage 2, slot 1 without a count reads "1.1.0 -> 1.2.1 x-1".
std::vector<std::string> InventorySceneCmdFixture::QueuedMoves() const {
  std::vector<std::string> moves;
  for (const auto& action : player->PreliminaryActions()->Actions()) {
    const auto dto = action->ToDto();
    if (!dto.MoveItem) continue;
    const auto& m = *dto.MoveItem;
    moves.push_back(std::to_string(m.FromContainerId) + "." + std::to_string(m.FromStorageId) +
                    "." + std::to_string(m.FromSlotIndex) + " -> " +
                    std::to_string(m.ToContainerId) + "." + std::to_string(m.ToStorageId) + "." +
                    std::to_string(m.ToSlotIndex) + " x" + std::to_string(m.Count.value_or(-1)));
  }
  return moves;
}

// Only the newest report is read. Its exception is rethrown because its type can be learned only
// by catching it, and the LogicException handler stands first so that the code is included in the
// text. An exception outside std::exception and LogicException would leave this method.
std::string InventorySceneCmdFixture::LastFailure() const {
  const auto reports = errorService->Reports();
  if (reports.empty()) return "none";
  try {
    std::rethrow_exception(reports.back().exception);
  } catch (const core::LogicException& e) {
    return std::to_string(e.Code()) + " " + e.what();
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace game::test
