/*
 * Copies one news item from the gameplay model into the row's properties and serves the row's two
 * buttons. Set finds the item by id and keeps that id and the discussion link, which the buttons
 * use later without reading the model again. Marking as read goes through a command; the unread
 * mark here is recomputed from the model when Set runs again.
 */
#include "game/view_models/modules/settings_form/news_item_view_model.h"

#include <memory>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/news/commands/mark_as_read_news_cmd.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"

namespace game {

const NewsWrapperReadonly* SettingsFormNews(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().News() : nullptr;
}

void NewsItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                            const int32_t& newsId) {
  const NewsWrapperReadonly* news = SettingsFormNews(*guard.Model());
  if (!news) return;
  std::shared_ptr<NewsDto> item;
  for (const auto& candidate : news->GetNews()) {
    if (candidate && candidate->Id == newsId) {
      item = candidate;
      break;
    }
  }
  // Nothing has been written up to here, so an unknown id cannot leave the row half filled.
  if (!item) return;
  _newsId = newsId;
  const NewsDetails* details = item->Details.get();
  // Missing details clear the texts instead of skipping them, so a refilled row keeps nothing of
  // its earlier item. ShowFullDescription is left alone: a refill does not fold a text the player
  // has just unfolded.
  IconName.Set(details ? details->Image : std::nullopt);
  HeaderText.Set(details ? LocalizedText::ToText(details->Header) : std::nullopt);
  ShortDescription.Set(details ? LocalizedText::ToText(details->TextShort) : std::nullopt);
  FullDescription.Set(details ? LocalizedText::ToText(details->Text) : std::nullopt);
  IsNew.Set(!news->IsRead(item->Id));
  const DiscussionAction* discussion = details ? details->Discussion.get() : nullptr;
  if (discussion && discussion->Enabled) {
    IsDiscussionEnabled.Set(true);
    _discussLink = discussion->DiscussionLink;
  } else {
    IsDiscussionEnabled.Set(false);
    // GoToDiscuss goes by the link and not by the flag, so the link of an earlier fill has to be
    // dropped here.
    _discussLink.reset();
  }
}

void NewsItemViewModel::GetFullDescription() {
  ShowFullDescription.Set(FullDescription.Value().has_value() && !ShowFullDescription.Value());
  MarkNewsAsReaded();
}

void NewsItemViewModel::GoToDiscuss() {
  if (_discussLink) _url->OpenUrl(*_discussLink);
}

void NewsItemViewModel::MarkNewsAsReaded() {
  // Folding and unfolding an item already read sends no further command.
  if (!IsNew.Value()) return;
  std::make_shared<MarkAsReadNewsCmd>(std::vector<int32_t>{_newsId})->Execute();
}

}  // namespace game
