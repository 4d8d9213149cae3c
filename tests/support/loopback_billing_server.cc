/*
 * Binds the billing path prefix of a LoopbackServer to the local server's billing handlers and
 * records each answer they give. The handlers, the mutex and the recorded answers sit together in
 * one State, which both this object and the route's lambda hold. The route appends an answer under
 * the mutex, and Answers() copies the matching ones out under the same mutex.
 */
#include "support/loopback_billing_server.h"

#include <mutex>
#include <utility>

#include "apps/local_server/billing_handlers.h"
#include "apps/local_server/world_store.h"

namespace test_support {

struct LoopbackBillingServer::State {
  explicit State(local_server::WorldStore& world) : handlers(world) {}

  local_server::BillingHandlers handlers;
  mutable std::mutex mutex;  // guards answers
  std::vector<Answer> answers;
};

LoopbackBillingServer::LoopbackBillingServer(LoopbackServer& server,
                                             local_server::WorldStore& world)
    : _state(std::make_shared<State>(world)) {
  server.OnPath(
      std::string(local_server::BillingHandlers::kPathPrefix),
      [state = _state](const ReceivedRequest& request) {
        const local_server::BillingReply reply = state->handlers.Handle(request.path, request.body);
        {
          // Taken only after Handle has returned, so the lock does not span the handlers' work.
          std::lock_guard lock(state->mutex);
          state->answers.push_back({request.path, reply.status, reply.body, request.body});
        }
        Reply answer = Reply::Json(reply.body);
        answer.status = reply.status;
        return answer;
      });
}

std::vector<LoopbackBillingServer::Answer> LoopbackBillingServer::Answers(
    std::string_view path) const {
  std::lock_guard lock(_state->mutex);
  std::vector<Answer> found;
  for (const Answer& answer : _state->answers) {
    if (path.empty() || answer.path == path) found.push_back(answer);
  }
  return found;
}

}  // namespace test_support
