#pragma once

// The fixture of the in-game notification distributor's tests: the notifications fixture with
// the served static data and what the tables need besides, the distributor over two queues that
// keep what they are given, and a hit of the player's hero.

#include "game/models/gameplay/composite_model.h"
#include "game/view_models/modules/notifications/game/game_notification_distributor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/challenges/challenge_notifications.h"
#include "game/models/gameplay/modules/crafting/blueprint_learnt_notification.h"
#include "game/models/gameplay/modules/crafting/item_crafted_notification.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_completed_notification.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/experience_gained_notification.h"
#include "game/models/gameplay/modules/hero/new_level_notification.h"
#include "game/models/gameplay/modules/hero/parameters_restored_notification.h"
#include "game/models/gameplay/modules/hero/player_die_notification.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_destroyed_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/map/pve_event_scene_added_notification.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/offers/trigger_offer_added_notification.h"
#include "game/models/gameplay/modules/prizes/prize_claimed_notifications.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/modules/skills/skill_level_upped_notification.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/bank/navigation/retention_offer_day_taken_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/reward_gacha_offer_navigation.h"
#include "game/view_models/modules/death_menu/death_popup_navigation.h"
#include "game/view_models/modules/map/cancel_action_while_on_mount.h"
#include "game/view_models/modules/notifications/game/game_notification_data.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/map_event_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/notifications_fixture.h"

namespace game::test {

// A queue that keeps every item it is given.
class KeptNotificationQueue final : public INotificationQueue {
 public:
  void Enqueue(std::shared_ptr<const INotificationQueueItem> queueItem) override {
    items.push_back(std::dynamic_pointer_cast<const NotificationQueueItem>(queueItem)->Data());
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& data : items) texts.push_back(data->Messege);
    return texts;
  }
  std::vector<std::shared_ptr<const NotificationData>> items;
};

// The served static data with what the tables need besides: a three-level item chain (901-903)
// and a recipe that requires blueprint 1; with `bow`, the axe (11) shoots.
std::shared_ptr<StaticData> DistributorStatics(bool bow);

class GameNotificationDistributorTest : public NotificationsFixture {
 protected:
  // The texts of the notifications, then the fixture's own set-up (out of line, in
  // game_notification_distributor_fixture.cc, as the rest of the fixture's bodies).
  void SetUp() override;

  // Signs the world's player in with `health`, standing in the sector or, with `onMap`, on the
  // map, then makes the distributor.
  void Start(double health = 50.5, bool onMap = false, bool bow = false);
  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  void Distribute(const std::shared_ptr<const IGameNotification>& notification) {
    auto guard = Read();
    distributor->Distribute(guard, notification);
  }
  std::shared_ptr<SceneObject> Player();
  std::shared_ptr<DamageCausedNotification> Hit(int32_t targetId, double damage, bool missed,
                                                bool critical);

  std::shared_ptr<KeptNotificationQueue> toasts = std::make_shared<KeptNotificationQueue>();
  std::shared_ptr<KeptNotificationQueue> banners = std::make_shared<KeptNotificationQueue>();
  std::unique_ptr<GameNotificationDistributor> distributor;
};

}  // namespace game::test
