#include "base/thread_pool_executor.h"

namespace base {

const std::shared_ptr<IExecutor>& ProcessExecutor() {
  // Never destroyed, like the pool: pool threads and timers may still post at exit.
  static const auto* const executor =
      new std::shared_ptr<IExecutor>(std::make_shared<ThreadPoolExecutor>(ThreadPool::Shared()));
  return *executor;
}

}  // namespace base
