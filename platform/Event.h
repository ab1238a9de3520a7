// A list of handlers called in the order they were attached.
#pragma once

#include <functional>
#include <vector>

template <class... Args>
class Event {
  public:
    void operator+=(std::function<void(Args...)> handler) {
        handlers_.push_back(std::move(handler));
    }
    void operator()(Args... args) const {
        auto handlers = handlers_;  // a handler may attach more
        for (auto& h : handlers)
            h(args...);
    }
    size_t size() const { return handlers_.size(); }

  private:
    std::vector<std::function<void(Args...)>> handlers_;
};
