#pragma once

// The settings form's news list: one row per news item of type News, in the stored order,
// refreshed when the news or their read marks change. Main thread.

#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/settings_form/news_item_view_model.h"

namespace game {

class NewsViewModel final : public RootGameplayRefreshableViewModel {
 public:
  core::BoolProperty IsNewsEmpty;
  core::Collection<NewsItemViewModel> NewsCollection;

  VIEW_MODEL(NewsViewModel, RootGameplayRefreshableViewModel, VM_FIELD(IsNewsEmpty),
             VM_FIELD(NewsCollection))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // An empty list keeps the rows it had.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
