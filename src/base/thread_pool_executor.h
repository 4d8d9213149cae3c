#pragma once

// The thread pool behind the IExecutor interface, and the process's executor: the one place
// that names ThreadPool::Shared(). The composition root registers ProcessExecutor() as the
// IExecutor service; the process-wide timer schedule and HTTP client run on it too.

#include <memory>

#include "base/executor.h"
#include "base/thread_pool.h"

namespace base {

class ThreadPoolExecutor final : public IExecutor {
 public:
  // `pool` outlives the executor.
  explicit ThreadPoolExecutor(ThreadPool& pool) noexcept : _pool(pool) {}

  // A work item of the pool; an escaping exception goes to the pool's unhandled-exception
  // handler.
  void Post(OnceClosure task) override { _pool.QueueUserWorkItem(std::move(task)); }

 private:
  ThreadPool& _pool;
};

// ThreadPool::Shared() as an executor; never destroyed.
const std::shared_ptr<IExecutor>& ProcessExecutor();

}  // namespace base
