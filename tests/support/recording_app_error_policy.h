/*
 * Collects the errors handed to the app's error policy in one locked list, with the service where
 * one was named.
 */
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "core/app/app_contracts.h"

namespace core::test {

// Records every report, from any thread.
class RecordingAppErrorPolicy : public IAppErrorPolicy {
 public:
  struct Report {
    std::shared_ptr<IService> service;  // empty for the one-argument form
    // Shares ownership of the exception, so a test can rethrow it later to inspect it.
    std::exception_ptr error;
  };

  void Handle(const std::exception_ptr& e) override { Add({nullptr, e}); }
  void Handle(const std::shared_ptr<IService>& service, const std::exception_ptr& e) override {
    Add({service, e});
  }

  // A copy taken under the lock; later reports do not change it.
  std::vector<Report> Reports() const {
    std::lock_guard lock(_mutex);
    return _reports;
  }

 private:
  void Add(Report report) {
    std::lock_guard lock(_mutex);
    _reports.push_back(std::move(report));
  }

  mutable std::mutex _mutex;
  std::vector<Report> _reports;
};

}  // namespace core::test
