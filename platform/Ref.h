// A reference that reads as none once its target is destroyed or reused, so stale pointers are
// caught.
#pragma once

#include <memory>

// Base of everything that can be destroyed while others still point at it.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    bool IsDestroyed() const { return !token_; }
    std::weak_ptr<char> Watch() const { return token_; }
    // A new life for an object that is reused: references to its last life read as none, so a
    // pooled object handed out again is not mistaken for the one they pointed at.
    void Renew() {
        if (token_) token_ = std::make_shared<char>(0);
    }

  protected:
    void MarkDestroyed() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) : p_(p), watch_(p ? p->Watch() : std::weak_ptr<char>{}) {}
    T* get() const { return watch_.expired() ? nullptr : p_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* p_ = nullptr;
    std::weak_ptr<char> watch_;
};
