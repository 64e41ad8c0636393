#pragma once
// One budget for the pixels kept to be drawn again: the sizes sprites are
// rasterised at, a renderer's textures of them and its kept scaled or turned
// copies. One rule for all: past the budget the least recently used go
// first, whichever cache holds them, but never any used in the frame being
// drawn. What goes is made again if it is drawn again.
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

class PixelCache {
 public:
  virtual ~PixelCache() = default;
  virtual int64_t keptBytes() const = 0;
  // The frame its least recently used pixels were last used in; nullopt when
  // it holds none that may go.
  virtual std::optional<uint64_t> oldestUse() const = 0;
  // Lets those go.
  virtual void dropOldest() = 0;
};

// The frame number pixels are used in, moved on by each frame drawn.
uint64_t pixelClock();
void advancePixelClock();

// Lets the least recently used pixels of the caches go until all together
// hold at most `limit` bytes, sparing those used in frame pixelClock().
void fitPixelBudget(const std::vector<PixelCache*>& caches, int64_t limit);

}  // namespace plat
