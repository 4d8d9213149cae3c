/*
 * Turns the player's news into a list of ids and lets the row view models look up their own items
 * by id. Without a player or news, Subscribe enables nothing and Refresh ends with the empty flag
 * set.
 */
#include "game/view_models/modules/settings_form/news_view_model.h"

#include <cstdint>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"

namespace game {

void NewsViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                              core::GuardRef<IGameplayModelReadonly> guard) {
  if (const NewsWrapperReadonly* news = SettingsFormNews(*guard.Model()))
    subscriber.Enable(news->OnChanged);
}

void NewsViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  std::vector<int32_t> ids;
  if (const NewsWrapperReadonly* news = SettingsFormNews(*guard.Model())) {
    for (const auto& item : news->GetNews()) {
      if (item) ids.push_back(item->Id);
    }
  }
  // The flag is written on both paths, because with no ids the collection is not touched and
  // cannot itself tell that the list is empty.
  IsNewsEmpty.Set(ids.empty());
  if (!ids.empty()) core::CollectionSetterExtensions::Set(NewsCollection, guard, ids);
}

}  // namespace game
