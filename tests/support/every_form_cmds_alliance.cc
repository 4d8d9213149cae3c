// The alliance family's commands of every form (every_form_cmds.h).
#include <cstdint>
#include <memory>

#include "game/models/commands/alliance_logic_cmds.h"
#include "support/every_form_cmds.h"
#include "support/game_test_forms.h"

namespace game {
namespace {

class AllianceNone final : public AllianceLogicCmd<> {
 public:
  AllianceNone() { SetServerMethod("Alliance.None"); }
};
class AllianceIn final : public AllianceLogicInputCmd<int32_t> {
 public:
  AllianceIn() { SetServerMethod("Alliance.In"); }

 protected:
  int32_t Start(const IGameplayModelReadonly& /*model*/) override { return 1; }
};
class AllianceOut final : public AllianceLogicOutputCmd<int32_t> {
 public:
  AllianceOut() { SetServerMethod("Alliance.Out"); }
};
class AllianceBoth final : public AllianceLogicCmd<int32_t, int32_t> {
 public:
  AllianceBoth() { SetServerMethod("Alliance.Both"); }

 protected:
  int32_t Start(const IGameplayModelReadonly& /*model*/) override { return 1; }
};

}  // namespace

namespace test {

std::shared_ptr<core::ILogicCmd<>> MakeAllianceNone() { return std::make_shared<AllianceNone>(); }
std::shared_ptr<core::ILogicCmd<>> MakeAllianceIn() { return std::make_shared<AllianceIn>(); }
std::shared_ptr<core::ILogicCmd<>> MakeAllianceOut() { return std::make_shared<AllianceOut>(); }
std::shared_ptr<core::ILogicCmd<>> MakeAllianceBoth() { return std::make_shared<AllianceBoth>(); }

}  // namespace test
}  // namespace game
