#include "game/models/gameplay/modules/support/support_wrapper.h"

#include <memory>

#include "core/app/services.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/modules/support/support_answer_notification.h"

namespace game {

void SupportWrapper::IncreacreCommentCount(const std::string& ticketId) {
  if (!_tickets) return;
  for (const auto& ticket : *_tickets) {
    if (ticket && ticket->Id == ticketId) {
      ++ticket->CommentCount;
      return;
    }
  }
}

void SupportWrapper::MarkTicketAsUnread(const std::string& ticketId) {
  if (!_tickets || _tickets->empty()) return;
  IncreacreCommentCount(ticketId);
  OnReplyCountChange.Enqueue();
  OnTicketUpdated.Enqueue(ticketId);
  // Pulled at use: a model built where no notification service is registered works until a
  // reply arrives.
  core::PullRequired<IGameNotificationService>()->Enqueue(
      std::make_shared<SupportAnswerNotification>());
}

}  // namespace game
