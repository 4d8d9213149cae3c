#pragma once

// A chain processor that answers every question of a chain (action 20) with the result
// {"i": the question's id, "s": 2, "p": "chosen"}, as a question handler would, and hands every
// other step to the real processor it wraps. A command's CreateProcessor seam returns it so that
// its chain produces results and the command sends again with "r".

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/login/auth_action_dto.h"
#include "game/models/login/auth_actions_chain.h"

namespace game::test {

class AnsweringProcessor final : public IAuthActionsProcessor {
 public:
  explicit AnsweringProcessor(std::shared_ptr<IAuthActionsProcessor> inner)
      : _inner(std::move(inner)) {}

  std::shared_ptr<IAuthAction> Process(const DeviceAuthAction& action,
                                       const std::shared_ptr<AuthActionsChain>& chain) override {
    if (action.Type != DeviceAuthActionType::AskQuestion) return _inner->Process(action, chain);
    return std::make_shared<Answer>(chain, action.AskQuestionParams->Id);
  }
  std::shared_ptr<IAuthAction> RestoreState(
      const std::shared_ptr<AuthActionsChain>& chain) override {
    return _inner->RestoreState(chain);
  }
  std::shared_ptr<IAuthAction> SaveState(const std::shared_ptr<AuthActionsChain>& chain) override {
    return _inner->SaveState(chain);
  }

 private:
  class Answer final : public IAuthAction {
   public:
    Answer(std::shared_ptr<AuthActionsChain> chain, int32_t id)
        : _chain(std::move(chain)), _id(id) {}
    bool MainThreadRequired() const override { return false; }
    void Apply(ILoginModel& model) override {
      _chain->Next(model, DeviceAuthActionResult{AskQuestionResultParams{_id, 2, "chosen"}});
    }

   private:
    std::shared_ptr<AuthActionsChain> _chain;
    int32_t _id;
  };

  std::shared_ptr<IAuthActionsProcessor> _inner;
};

}  // namespace game::test
