#pragma once
// Non-dangling references between scene objects and components. A Ref
// remembers its target through a liveness token; once the target is
// destroyed, using the Ref throws MissingObjectError instead of touching
// freed memory.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace plat {

class MissingObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Shared between an object and the references to it; outlives neither
// meaningfully: expired once the object is freed.
struct Liveness {
  bool destroyed = false;
};

class Tracked {
 public:
  Tracked() : token_(std::make_shared<Liveness>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  std::weak_ptr<Liveness> token() const { return token_; }
  // Destroyed objects stay in memory until the end of the frame but no
  // longer count as alive.
  bool destroyed() const { return token_->destroyed; }

 protected:
  void markDestroyed() { token_->destroyed = true; }

 private:
  std::shared_ptr<Liveness> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Tracked*>(p)->token();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.tryGet()) {}

  bool alive() const {
    if (!ptr_) return false;
    auto t = token_.lock();
    return t && !t->destroyed;
  }
  explicit operator bool() const { return alive(); }

  T* get() const {
    if (!alive())
      throw MissingObjectError(ptr_ ? "The object of this reference has been destroyed"
                                    : "A reference is not set to an object");
    return ptr_;
  }
  T* tryGet() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool is(const T* p) const { return alive() && ptr_ == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Liveness> token_;
};

}  // namespace plat
