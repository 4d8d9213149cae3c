#pragma once

namespace core {

// One full-screen input blocker, shown or hidden (no count: one UnblockUi hides it however many
// BlockUi calls came before). Any thread: each call queues its step for the main thread.
class IBlockUiService {
 public:
  virtual ~IBlockUiService() = default;
  virtual void BlockUi() = 0;
  virtual void UnblockUi() = 0;
};

}  // namespace core
