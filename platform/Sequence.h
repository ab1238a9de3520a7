// Timed sequences: coroutines owned by a behaviour that wait for time, a frame end or a condition.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "platform/Coroutine.h"

// What a suspended sequence waits for; checked by the engine once per frame.
struct SequenceWait {
    enum class Kind { None, GameSeconds, RealSeconds, EndOfFrame, Condition };
    Kind kind = Kind::None;
    double seconds = 0;  // length of a timed wait, from the moment it was asked
    double until = 0;    // filled in by the engine from the matching clock
    std::function<bool()> condition;
};

class Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at first so the engine can register it before it runs to its first wait.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The awaitable behind every wait: it stores what to wait for in the promise and suspends.
struct SequenceAwait {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

inline SequenceAwait WaitForSeconds(double s) {
    return {{SequenceWait::Kind::GameSeconds, s, 0, {}}};
}
inline SequenceAwait WaitForRealSeconds(double s) {
    return {{SequenceWait::Kind::RealSeconds, s, 0, {}}};
}
inline SequenceAwait WaitForEndOfFrame() {
    return {{SequenceWait::Kind::EndOfFrame, 0, 0, {}}};
}
// g++ 12 destroys the temporaries of a co_await operand twice: a condition that captures an
// owning value (shared_ptr, string) must be named first (`auto wait = WaitUntil(...);
// co_await wait;`) or capture by reference.
inline SequenceAwait WaitUntil(std::function<bool()> condition) {
    return {{SequenceWait::Kind::Condition, 0, 0, std::move(condition)}};
}
