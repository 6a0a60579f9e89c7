#pragma once
// Routines: C++20 coroutines owned by a component and stepped by the engine once per frame.
//
//   Routine Fade(Image* img) {
//       while (img->color.a > 0) { img->color.a -= Time::Delta(); co_await NextFrame(); }
//   }
//   StartRoutine(Fade(img));
//
// A routine runs at once up to its first wait. Waits: NextFrame(), Seconds(s) of game time
// (0 means the next frame), Until(condition), and another routine's end (co_await ref).
// Every wait lasts at least until the next frame.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace fourteen {

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Until, Routine } kind = Kind::None;
    std::uint64_t frame = 0;  // frame in which the wait began
    double until = 0;         // game time for Seconds
    std::function<bool()> condition;
    std::uint64_t routine = 0;  // id of the routine waited for
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();  // a throwing routine is a programming error: logged, then aborts
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    // The scheduler takes the coroutine over.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Names a started routine; reads as finished once it has ended or been stopped.
class RoutineRef {
  public:
    RoutineRef() = default;
    explicit RoutineRef(std::uint64_t id) : id_(id) {}
    std::uint64_t Id() const { return id_; }
    bool Running() const;
    bool operator==(const RoutineRef&) const = default;

  private:
    std::uint64_t id_ = 0;
};

namespace routine_detail {
std::uint64_t CurrentFrame();
double CurrentTime();
template <class Fill>
struct Awaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        RoutineWait& w = h.promise().wait;
        w = RoutineWait{};
        w.frame = CurrentFrame();
        fill(w);
    }
    void await_resume() const noexcept {}
};
template <class F>
Awaiter<F> MakeAwaiter(F f) {
    return Awaiter<F>{std::move(f)};
}
}  // namespace routine_detail

inline auto NextFrame() {
    return routine_detail::MakeAwaiter([](RoutineWait& w) { w.kind = RoutineWait::Kind::NextFrame; });
}
inline auto Seconds(double s) {
    return routine_detail::MakeAwaiter([s](RoutineWait& w) {
        w.kind = RoutineWait::Kind::Seconds;
        w.until = routine_detail::CurrentTime() + s;
    });
}
inline auto Until(std::function<bool()> condition) {
    return routine_detail::MakeAwaiter([c = std::move(condition)](RoutineWait& w) mutable {
        w.kind = RoutineWait::Kind::Until;
        w.condition = std::move(c);
    });
}
inline auto operator co_await(RoutineRef r) {
    return routine_detail::MakeAwaiter([r](RoutineWait& w) {
        w.kind = RoutineWait::Kind::Routine;
        w.routine = r.Id();
    });
}

}  // namespace fourteen
