#include "base/file_writer.h"

#include <system_error>
#include <utility>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/immortal.h"
#include "base/thread_pool_executor.h"

namespace base {

std::shared_ptr<FileWriter> FileWriter::Create(std::shared_ptr<IExecutor> executor) {
  return std::shared_ptr<FileWriter>(new FileWriter(std::move(executor)));
}

const std::shared_ptr<FileWriter>& FileWriter::Shared() {
  // Never destroyed: pool threads may still write at exit.
  static NoDestructor<std::shared_ptr<FileWriter>> shared(Create(ProcessExecutor()));
  return shared.Get();
}

FileWriter::FileWriter(std::shared_ptr<IExecutor> executor) : _executor(std::move(executor)) {}

FileWriter::~FileWriter() {
  // No task holds the writer now, so no thread writes: what is still queued lands here.
  {
    std::lock_guard lock(_mutex);
    if (_queue.empty()) return;
    _writing = true;
  }
  Drain();
}

void FileWriter::Replace(std::filesystem::path path, std::string data, bool moveAside, Done done) {
  Enqueue({moveAside ? Kind::kReplaceMovingAside : Kind::kReplace, std::move(path),
           std::make_shared<const std::string>(std::move(data)), std::move(done)});
}

void FileWriter::Remove(std::filesystem::path path, Done done) {
  Enqueue({Kind::kRemove, std::move(path), nullptr, std::move(done)});
}

std::optional<std::optional<std::string>> FileWriter::Pending(
    const std::filesystem::path& path) const {
  std::lock_guard lock(_mutex);
  const auto found = _pending.find(path.string());
  if (found == _pending.end()) return std::nullopt;
  if (!found->second.data) return std::optional<std::string>();
  return std::optional<std::string>(*found->second.data);
}

void FileWriter::Enqueue(Job job) {
  bool drainHere = false;
  bool post = false;
  {
    std::lock_guard lock(_mutex);
    PendingFile& pending = _pending[job.path.string()];
    pending.data = job.data;
    ++pending.writes;
    _queue.push_back(std::move(job));
    ++_queuedCount;
    if (!_writing && !_scheduled) {
      if (_executor) {
        _scheduled = true;
        post = true;
      } else {
        _writing = true;
        drainHere = true;
      }
    }
  }
  if (post) {
    try {
      // Weakly: the executor may outlive the writer (or hold the task unrun), and the writer
      // holds the executor; the destructor writes whatever is still queued.
      _executor->Post([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) return;
        {
          std::lock_guard lock(self->_mutex);
          self->_scheduled = false;
          // Another thread drains, this write included.
          if (self->_writing) return;
          self->_writing = true;
        }
        self->Drain();
      });
    } catch (...) {
      // No task to write on: the write is done here.
      {
        std::lock_guard lock(_mutex);
        _scheduled = false;
        if (_writing) return;
        _writing = true;
      }
      Drain();
    }
  }
  if (drainHere) Drain();
}

void FileWriter::Drain() {
  for (;;) {
    Job job;
    {
      std::lock_guard lock(_mutex);
      if (_queue.empty()) {
        _writing = false;
        break;
      }
      job = std::move(_queue.front());
      _queue.pop_front();
    }
    const Outcome outcome = Run(job);
    if (job.done) {
      try {
        job.done(outcome);
      } catch (...) {
        // A report that fails does not stop the writes after it.
      }
    }
    {
      std::lock_guard lock(_mutex);
      const auto found = _pending.find(job.path.string());
      if (found != _pending.end() && --found->second.writes == 0) _pending.erase(found);
      ++_doneCount;
    }
    _landed.notify_all();
  }
  _landed.notify_all();
}

FileWriter::Outcome FileWriter::Run(const Job& job) {
  Outcome outcome{job.path, std::nullopt, nullptr};
  try {
    switch (job.kind) {
      case Kind::kReplace:
        WriteFileReplacing(job.path, BytesOf(*job.data));
        break;
      case Kind::kReplaceMovingAside:
        outcome.movedAside = WriteFileMovingAside(job.path, BytesOf(*job.data));
        break;
      case Kind::kRemove: {
        std::error_code error;
        std::filesystem::remove(job.path, error);
        if (error) {
          throw IOException("Cannot remove " + job.path.string() + ": " + error.message());
        }
        break;
      }
    }
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

void FileWriter::Flush() {
  std::unique_lock lock(_mutex);
  const uint64_t target = _queuedCount;
  while (_doneCount < target) {
    if (!_writing) {
      _writing = true;
      lock.unlock();
      Drain();
      lock.lock();
    } else {
      _landed.wait(lock);
    }
  }
}

}  // namespace base
