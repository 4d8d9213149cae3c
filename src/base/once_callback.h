#pragma once

// A move-only callable that runs at most once: the call operator is rvalue-qualified, so a call
// reads `std::move(callback)(args...)` and leaves the callback empty; calling an lvalue does not
// compile. For hand-offs that are documented to run once (completions, the steps a transport
// strategy calls on its command, pool work items).
//
//   OnceCallback<void(int)> done = [](int n) { ... };
//   std::move(done)(7);  // runs; `done` is empty now
//   done(7);             // does not compile

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace base {

template <class Signature>
class OnceCallback;

namespace detail {
template <class T>
inline constexpr bool IsStdFunction = false;
template <class Signature>
inline constexpr bool IsStdFunction<std::function<Signature>> = true;
}  // namespace detail

template <class R, class... Args>
class OnceCallback<R(Args...)> {
 public:
  OnceCallback() noexcept = default;
  OnceCallback(std::nullptr_t) noexcept {}  // NOLINT: implicit, as an empty std::function
  // Any callable that can be invoked with Args... as R.
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, OnceCallback> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...> &&
           std::is_constructible_v<std::decay_t<F>, F>)
      OnceCallback(F&& f) {  // NOLINT: implicit, as std::function
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::IsStdFunction<D>) {
      if (!f) return;  // a null pointer or an empty std::function stays empty
    }
    _callable = std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(f));
  }

  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;
  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;

  explicit operator bool() const noexcept { return _callable != nullptr; }

  // Runs the callable once; the callback is empty before the callable starts, so it may safely
  // be reassigned from inside. An empty callback throws std::bad_function_call.
  R operator()(Args... args) && {
    auto callable = std::move(_callable);
    if (!callable) throw std::bad_function_call();
    return callable->Invoke(std::forward<Args>(args)...);
  }
  // A callback runs once: call it as std::move(callback)(...).
  R operator()(Args... args) & = delete;
  R operator()(Args... args) const& = delete;

 private:
  struct Concept {
    virtual ~Concept() = default;
    virtual R Invoke(Args&&... args) = 0;
  };
  template <class F>
  struct Model final : Concept {
    explicit Model(F&& f) : callable(std::move(f)) {}
    explicit Model(const F& f) : callable(f) {}
    R Invoke(Args&&... args) override { return std::invoke(callable, std::forward<Args>(args)...); }
    F callable;
  };

  std::unique_ptr<Concept> _callable;
};

// A task: no arguments, no result, runs once.
using OnceClosure = OnceCallback<void()>;

}  // namespace base
