#pragma once
// Timed routines: sequences with waits in game time, written as coroutines.
//
//   plat::Routine Blink::run() {
//     co_await plat::wait(4.0);
//     eyes->setEnabled(false);
//   }
#include "platform/core/coroutine.h"
#include <exception>
#include <utility>

namespace plat {

class Routine {
 public:
  struct promise_type {
    double wait = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  // Runs to the next wait; returns the wait in seconds. Rethrows an escaped exception.
  double step() {
    h_.promise().wait = 0;
    h_.resume();
    if (h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, nullptr));
    return h_.promise().wait;
  }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = seconds; }
  void await_resume() const noexcept {}
};

// Resumes in the first frame at least this many seconds of game time later
// (never in the same frame, even for 0).
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }

}  // namespace plat
