#pragma once
// Values a server process keeps by key for its requests, shared by its request threads. Bounded:
// when full, it starts again empty, so what it keeps must be found again from the database.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace fourteen::server {

template <class Value>
class KeptValues {
  public:
    explicit KeptValues(std::size_t capacity) : capacity_(capacity) {}
    std::optional<Value> Find(const std::string& key) {
        std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    void Keep(const std::string& key, const Value& value) {
        std::lock_guard lock(mutex_);
        if (values_.size() >= capacity_) values_.clear();
        values_.insert_or_assign(key, value);
    }

  private:
    std::size_t capacity_;
    std::mutex mutex_;
    std::unordered_map<std::string, Value> values_;
};

}  // namespace fourteen::server
