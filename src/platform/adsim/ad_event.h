#pragma once
// Notifications of the ad network: a list of handlers that the network calls
// from the frame loop, and the subscription that keeps one handler attached.
//
//   plat::AdSubscription loaded_ = sdk.interstitial().onLoaded.subscribe([this] { ... });
//   loaded_.reset();  // detached; also when loaded_ goes
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

namespace detail {
struct AdNetwork;
void reportAdHandlerFailure(const std::string& event, const char* message);
}  // namespace detail

// Keeps one handler attached while it lives. Move-only; detaches on reset()
// or destruction, so a handler never outlives the component that owns it.
class AdSubscription {
 public:
  AdSubscription() = default;
  explicit AdSubscription(std::function<void()> detach) : detach_(std::move(detach)) {}
  AdSubscription(AdSubscription&& o) noexcept : detach_(std::exchange(o.detach_, {})) {}
  AdSubscription& operator=(AdSubscription&& o) noexcept {
    if (this != &o) {
      reset();
      detach_ = std::exchange(o.detach_, {});
    }
    return *this;
  }
  AdSubscription(const AdSubscription&) = delete;
  AdSubscription& operator=(const AdSubscription&) = delete;
  ~AdSubscription() { reset(); }

  bool attached() const { return static_cast<bool>(detach_); }
  void reset() {
    if (auto d = std::exchange(detach_, {})) d();
  }

 private:
  std::function<void()> detach_;
};

// One notification with its handlers, called in the order they subscribed.
// A handler that throws is logged; the others still run.
template <class... A>
class AdEvent {
 public:
  [[nodiscard]] AdSubscription subscribe(std::function<void(A...)> handler) {
    const int id = slots_->next++;
    slots_->list.emplace_back(id, std::move(handler));
    std::weak_ptr<Slots> weak = slots_;
    return AdSubscription([weak, id] {
      if (auto s = weak.lock()) std::erase_if(s->list, [id](const auto& p) { return p.first == id; });
    });
  }
  size_t handlerCount() const { return slots_->list.size(); }

 private:
  friend struct detail::AdNetwork;

  // Handlers that subscribe during a call wait for the next one; those that
  // detach during it are not called.
  void emit(const std::string& name, A... args) const {
    const std::shared_ptr<Slots> keep = slots_;
    std::vector<int> ids;
    for (const auto& p : keep->list) ids.push_back(p.first);
    for (int id : ids) {
      std::function<void(A...)> f;
      for (const auto& p : keep->list)
        if (p.first == id) f = p.second;
      if (!f) continue;
      try {
        f(args...);
      } catch (const std::exception& e) {
        detail::reportAdHandlerFailure(name, e.what());
      } catch (...) {
        detail::reportAdHandlerFailure(name, "unknown exception");
      }
    }
  }

  struct Slots {
    std::vector<std::pair<int, std::function<void(A...)>>> list;
    int next = 1;
  };
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace plat
