/*
 * Builds a player's model over a container given as JSON, with the static data set before the
 * first build. SetContainer replaces the inventory record and then rebuilds the player, so a
 * reference taken earlier from Inventory() or Container() must be fetched again.
 */
#include "support/inventory_bed.h"

#include <memory>
#include <string>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

InventoryBed::InventoryBed() {
  statics->Set(test::ReadStaticData(kInventoryBedStatics));
  SetContainer(kInventoryBedContainer);
}

InventoryBed::~InventoryBed() {
  if (player) player->Dispose();
  user->Dispose();
}

void InventoryBed::SetContainer(const std::string& container) {
  data->InventoryData =
      json::FromJsonStr<std::shared_ptr<UserInventoryData>>(R"({"p":)" + container + "}");
  Rebuild();
}

void InventoryBed::Rebuild() {
  // The previous player is disposed before another is built over the same record.
  if (player) player->Dispose();
  player = std::make_shared<ModulesUser>(model, data);
  model.player = player;
}

std::string InventoryBed::ContainerJson() const { return json::ToJsonStr(Container()); }

}  // namespace game::test
