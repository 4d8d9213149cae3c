/*
 * Passes each input id to the news part's MarkAsRead while the edit guard is held. Success is
 * reported only after the guard's block has closed; a missing news part throws before any id is
 * marked.
 */
#include "game/models/gameplay/modules/news/commands/mark_as_read_news_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

MarkAsReadNewsCmd::MarkAsReadNewsCmd(std::vector<int32_t> ids)
    : WrapperInputLogicCmd("MarkAsReadNewsCmd") {
  SetInput(std::move(ids));
}

void MarkAsReadNewsCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = _models->Edit();
    NewsWrapper* news = guard.Model()->User().News();
    if (!news) throw base::InvalidOperationException("The player's model has no news part");
    for (int32_t id : Input()) news->MarkAsRead(id);
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
