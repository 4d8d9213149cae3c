// The user family's commands of every form (every_form_cmds.h).
#include <cstdint>
#include <memory>
#include <string>

#include "game/models/commands/user_logic_cmds.h"
#include "support/every_form_cmds.h"
#include "support/game_test_forms.h"

namespace game {
namespace {

class UserNone final : public UserLogicCmd<> {
 public:
  UserNone() { SetServerMethod("User.None"); }
};
class UserIn final : public UserLogicInputCmd<int32_t> {
 public:
  UserIn() { SetServerMethod("User.In"); }

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return 1; }
};
class UserOut final : public UserLogicOutputCmd<int32_t> {
 public:
  UserOut() { SetServerMethod("User.Out"); }
};
// Logs its input and the reply's output when the reply is merged.
class UserBoth final : public UserLogicCmd<int32_t, std::string> {
 public:
  explicit UserBoth(test::CallLog* log) : _log(log) { SetServerMethod("User.Both"); }

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return 7; }
  void Edit(IGameplayModel& /*model*/, const int32_t& input, const std::string& output) override {
    if (_log) _log->push_back("Edit(" + std::to_string(input) + ", " + output + ")");
  }

 private:
  test::CallLog* _log;
};

}  // namespace

namespace test {

std::shared_ptr<core::ILogicCmd<>> MakeUserNone() { return std::make_shared<UserNone>(); }
std::shared_ptr<core::ILogicCmd<>> MakeUserIn() { return std::make_shared<UserIn>(); }
std::shared_ptr<core::ILogicCmd<>> MakeUserOut() { return std::make_shared<UserOut>(); }
std::shared_ptr<core::ILogicCmd<>> MakeUserBoth(CallLog* log) {
  return std::make_shared<UserBoth>(log);
}

}  // namespace test
}  // namespace game
