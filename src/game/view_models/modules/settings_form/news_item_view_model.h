#pragma once

// One row of the settings form's news list: the item's picture, header, short text that unfolds
// into the full text, the unread mark and the discussion button. Unfolding an unread item marks
// it read. Main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/url_service.h"

namespace game {

class NewsWrapperReadonly;

// The signed-in player's news part; none without a player or without news.
const NewsWrapperReadonly* SettingsFormNews(const IGameplayModelReadonly& model);

class NewsItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, int32_t> {
 public:
  core::BoolProperty IsNew;
  core::BoolProperty ShowFullDescription;
  core::BoolProperty IsDiscussionEnabled;
  core::StringProperty IconName;
  core::StringProperty HeaderText;
  core::StringProperty ShortDescription;
  core::StringProperty FullDescription;

  VIEW_MODEL(NewsItemViewModel, core::RootSimpleViewModel, VM_FIELD(IsNew),
             VM_FIELD(ShowFullDescription), VM_FIELD(IsDiscussionEnabled), VM_FIELD(IconName),
             VM_FIELD(HeaderText), VM_FIELD(ShortDescription), VM_FIELD(FullDescription),
             VM_COMMAND(GetFullDescription), VM_COMMAND(GoToDiscuss))

  // Shows the news item of that id; a row whose id is not among the news is left as it was.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const int32_t& newsId) override;
  // The unfold button: toggles the full text (never unfolds without one) and marks an unread
  // item read.
  void GetFullDescription();
  // The discussion button: opens the item's discussion page; nothing without one.
  void GoToDiscuss();

  int32_t NewsId() const noexcept { return _newsId; }

 private:
  void MarkNewsAsReaded();

  core::Dep<IUrlService> _url = core::PullRequired<IUrlService>();
  int32_t _newsId = 0;
  std::optional<std::string> _discussLink;
};

}  // namespace game
