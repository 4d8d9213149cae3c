#pragma once

// Holds the full-screen input block over one command: blocked once the command starts (a command
// its rule check refuses never starts, so it neither blocks nor unblocks), unblocked once when it
// finishes, whatever became of the screen that sent it; `finished` runs after the unblock.

#include <functional>
#include <memory>
#include <utility>

#include "core/models/ui/block_ui_service.h"

namespace game {

template <class TCmd>
void BlockUiWhileRunning(TCmd& cmd, const std::shared_ptr<core::IBlockUiService>& blockUi,
                         std::function<void()> finished) {
  auto blocked = std::make_shared<bool>(false);
  cmd.IfStarting([blocked, blockUi] {
       *blocked = true;
       blockUi->BlockUi();
     })
      .IfFinished([blocked, blockUi, finished = std::move(finished)] {
        if (std::exchange(*blocked, false)) blockUi->UnblockUi();
        if (finished) finished();
      });
}

}  // namespace game
