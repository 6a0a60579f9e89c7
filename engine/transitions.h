#pragma once
// The one owner of "a transition is under way". Whatever carries the interface from one state to
// another (a panel's window growing or shrinking, the darkening fading, a screen change and the
// waits between its steps) takes a hold for its length; while any hold is taken the engine drops
// every device pointer press and every key going down (dropped, not queued: a player's tap in the
// middle of a change does nothing). A hold lives in the routine that takes it, so a routine that
// ends, is stopped or goes with its object gives it back.
#include <memory>

namespace fourteen {

class Transitions {
  public:
    class Hold {
      public:
        Hold() = default;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold(Hold&& o) noexcept : count_(std::move(o.count_)) {}
        Hold& operator=(Hold&& o) noexcept {
            Release();
            count_ = std::move(o.count_);
            return *this;
        }
        ~Hold() { Release(); }
        void Release() {
            if (count_) --*count_;
            count_.reset();
        }

      private:
        friend class Transitions;
        explicit Hold(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
        std::shared_ptr<int> count_;
    };

    Hold Take() { return Hold(count_); }
    bool UnderWay() const { return *count_ > 0; }
    int Holds() const { return *count_; }

  private:
    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

}  // namespace fourteen
