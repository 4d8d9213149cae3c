#pragma once

#include <memory>
#include <utility>

#include "core/app/service_cache.h"

namespace core::test {

// Puts `service` into T's registry slot for the scope and puts the previous occupant back after,
// for tests of plain framework objects that pull their services at construction.
template <class T>
class ScopedService {
 public:
  explicit ScopedService(std::shared_ptr<T> service)
      : _previous(ServiceCache<T>::Service.exchange(std::move(service))) {}
  ~ScopedService() { ServiceCache<T>::Service.store(std::move(_previous)); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  std::shared_ptr<T> _previous;
};

}  // namespace core::test
