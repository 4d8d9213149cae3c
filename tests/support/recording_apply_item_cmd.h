#pragma once

// A stand-in for the inventory's item use, ApplyItemCmd(inventoryId, storageId, slotIndex, count):
// a local command that records, in one list for all its instances, each command made and each
// run ("made 7 1 0 x3", "run 7 1 0 x3"). A test clears `Log()` before it starts.

#include <cstdint>
#include <string>
#include <vector>

#include "base/format.h"
#include "core/models/commands/wrapper_logic_cmd.h"

namespace game::test {

class RecordingApplyItemCmd final : public core::WrapperLogicCmd<> {
 public:
  RecordingApplyItemCmd(int32_t inventoryId, int32_t storageId, int32_t slotIndex, int32_t count)
      : WrapperLogicCmd("ApplyItemCmd"),
        _use(base::Format("{0} {1} {2} x{3}", inventoryId, storageId, slotIndex, count)) {
    Log().push_back("made " + _use);
  }

  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }

 protected:
  void Start() override {
    Notifier().OnStarting();
    Log().push_back("run " + _use);
    Notifier().OnOk();
    Notifier().OnFinished();
  }

 private:
  const std::string _use;
};

}  // namespace game::test
