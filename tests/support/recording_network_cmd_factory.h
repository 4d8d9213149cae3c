#pragma once

// A network command factory that records every order a logic command places and answers with
// what the test chose: by default an inert network command that never reports (the logic
// command then waits, as for a request that never returns). Any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/commands/network_cmd.h"
#include "game/models/network/network_cmd_factory.h"

namespace game::test {

class RecordingNetworkCmdFactory final : public INetworkCmdFactory {
 public:
  // What one order asked for, and what it got. Held weakly: a logic command holds its factory.
  struct Order {
    std::string family;
    bool hasInput = false;
    bool hasOutput = false;
    bool coordinated = false;
    std::string tag;
    std::weak_ptr<core::ILogicCmd<>> cmd;
    std::weak_ptr<core::INetworkCmd> answer;
  };

  // Makes the answer to an order; without one, or when it gives none, the order gets an inert
  // network command.
  using Answer = std::function<std::shared_ptr<core::INetworkCmd>(const NetworkCmdOrder&)>;

  RecordingNetworkCmdFactory() = default;

  std::shared_ptr<core::INetworkCmd> Create(const NetworkCmdOrder& order) const override {
    std::shared_ptr<core::INetworkCmd> made = answerWith ? answerWith(order) : nullptr;
    if (!made) made = std::make_shared<InertNetworkCmd>(order.Cmd()->Tag());
    std::lock_guard lock(_mutex);
    _orders.push_back({std::string(order.Family()), order.HasInput(), order.HasOutput(),
                       order.Coordinated(), order.Cmd()->Tag(), order.Cmd(), made});
    return made;
  }

  // Set before the first order.
  Answer answerWith;

  std::vector<Order> Orders() const {
    std::lock_guard lock(_mutex);
    return _orders;
  }

 private:
  class InertNetworkCmd final : public core::INetworkCmd {
   public:
    explicit InertNetworkCmd(std::string tag) : _tag(std::move(tag)) {}
    std::string Tag() const override { return _tag; }
    void SetTimeout(int32_t /*ms*/) override {}
    void SetFailover(bool /*enabled*/) override {}
    void SetResponseCharSet(const std::optional<std::string>& /*value*/) override {}
    void Execute() override {}
    void Abort() override {}

   private:
    std::string _tag;
  };

  mutable std::mutex _mutex;
  mutable std::vector<Order> _orders;
};

}  // namespace game::test
