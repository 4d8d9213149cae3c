#include "base/thread_pool_executor.h"

#include "base/immortal.h"

namespace base {

const std::shared_ptr<IExecutor>& ProcessExecutor() {
  // Never destroyed, like the pool: pool threads and timers may still post at exit.
  static NoDestructor<std::shared_ptr<IExecutor>> executor(
      std::make_shared<ThreadPoolExecutor>(ThreadPool::Shared()));
  return executor.Get();
}

}  // namespace base
