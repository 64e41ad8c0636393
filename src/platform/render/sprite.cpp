/*
 * Makes sprites from SVG text or from files, and shares those loaded by path. An SVG file is only
 * measured at load; readText() fetches its text when raster(), rasteriseAhead() or recoloured()
 * first needs it, and a failure there marks the sprite failed for good. A res() value goes through
 * decode() to Sprites::get(), which loads a path once and then hands out the same sprite. The
 * pixel budget sees the cached sprites as one cache, through keptBytes(), oldestUse() and
 * dropOldest().
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/media/svg_size.h"

namespace plat {

std::shared_ptr<Sprite> Sprite::fromSvgText(std::string svg, std::string label) {
  std::shared_ptr<Sprite> s(new Sprite());
  s->label_ = std::move(label);
  if (const std::string wrong = svgSize(svg, s->width_, s->height_); !wrong.empty())
    throw std::runtime_error(s->label_ + " " + wrong);
  s->svg_ = std::move(svg);
  s->vector_ = true;
  return s;
}

std::shared_ptr<Sprite> Sprite::fromFile(const std::filesystem::path& file) {
  std::string why;
  if (file.extension() == ".svg") {
    // A scene names many pictures it does not draw yet: only the size and
    // the check that the file is whole now, the text when first drawn.
    std::shared_ptr<Sprite> s(new Sprite());
    s->label_ = file.string();
    s->file_ = file;
    s->vector_ = true;
    std::optional<FileEnds> ends = readFileEnds(file, kSvgHeadBytes, kSvgTailBytes, &why);
    if (!ends) throw std::runtime_error("cannot read " + file.string() + ": " + why);
    // No value means the two ends did not settle the size, so the whole file is read and measured;
    // an empty string means nothing is wrong. That text is dropped again, and svg_ stays empty
    // until readText().
    std::optional<std::string> wrong = svgSizeOfEnds(*ends, s->width_, s->height_);
    if (!wrong) {
      const std::optional<std::string> text = readFile(file, &why);
      if (!text) throw std::runtime_error("cannot read " + file.string() + ": " + why);
      wrong = svgSize(*text, s->width_, s->height_);
    }
    if (!wrong->empty()) throw std::runtime_error(s->label_ + " " + *wrong);
    return s;
  }
  std::optional<std::string> bytes = readFile(file, &why);
  if (!bytes) throw std::runtime_error("cannot read " + file.string() + ": " + why);
  return fromBytes(std::move(*bytes), file.string(), file.extension() == ".svg");
}

namespace {
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::shared_ptr<Sprite> Sprite::recoloured(const ColourSwaps& swaps) {
  if (!vector_ || failed_ || !readText()) return nullptr;
  std::string out;
  out.reserve(svg_.size());
  for (size_t i = 0; i < svg_.size(); ++i) {
    out += svg_[i];
    // Exactly six hex digits: "#aabbcc80" or an id "#g0" is left alone.
    if (svg_[i] != '#' || i + 6 >= svg_.size() || isHex(i + 7 < svg_.size() ? svg_[i + 7] : ' ')) continue;
    std::string key = svg_.substr(i + 1, 6);
    if (!std::all_of(key.begin(), key.end(), isHex)) continue;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = swaps.find(key);
    if (it == swaps.end()) continue;
    // The # is already in `out`, so only the digits are replaced: at "#FFAA00" the key is
    // "ffaa00", and i + 6 lands on the last digit, which the loop then steps past. Replaced text
    // is not looked at again, so two colours can trade places.
    out += it->second;
    i += 6;
  }
  return fromSvgText(std::move(out), label_ + " (recoloured)");
}

bool Sprite::readText() {
  if (!svg_.empty() || file_.empty()) return true;
  // Read here, on the drawing thread, so the threads that rasterise only
  // share a text that no longer changes.
  std::string why;
  std::optional<std::string> text = readFile(file_, &why);
  // Measured into locals: width_ and height_ keep the size found at load, which the new text must
  // match exactly.
  float w = 0, h = 0;
  if (text) why = svgSize(*text, w, h);
  if (text && why.empty() && (w != width_ || h != height_))
    why = "it is now " + std::to_string(std::lround(w)) + "x" + std::to_string(std::lround(h)) + ", not " +
          std::to_string(std::lround(width_)) + "x" + std::to_string(std::lround(height_)) + " as when it was loaded";
  else if (text && !why.empty())
    why = "it changed since it was loaded and now " + why;
  if (!text || !why.empty()) {
    // Drawn as nothing from now on, as when rasterising fails.
    failed_ = true;
    log::error("Cannot rasterise " + label_ + ": " + why);
    return false;
  }
  svg_ = std::move(*text);
  return true;
}

std::shared_ptr<Sprite> Sprites::get(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  const auto file = pathUnder(engine_.config().assetsDir, path);
  if (!file) throw std::runtime_error("\"" + printable(path) + "\" is not a path inside the assets folder");
  auto sprite = Sprite::fromFile(*file);
  // Reached only when loading succeeded, so a path that threw is tried again on the next call. The
  // key is the path as written.
  cache_.emplace(path, sprite);
  return sprite;
}

int64_t Sprites::keptBytes() const {
  int64_t bytes = 0;
  for (const auto& [path, s] : cache_) bytes += s->keptBytes();
  return bytes;
}

std::optional<uint64_t> Sprites::oldestUse() const {
  std::optional<uint64_t> oldest;
  for (const auto& [path, s] : cache_)
    if (const std::optional<uint64_t> used = s->oldestUse(); used && (!oldest || *used < *oldest)) oldest = used;
  return oldest;
}

void Sprites::dropOldest() {
  Sprite* oldest = nullptr;
  uint64_t when = 0;
  // On a tie the first path in map order goes. One call lets go of one size of one sprite, and the
  // sprite itself stays cached.
  for (const auto& [path, s] : cache_)
    if (const std::optional<uint64_t> used = s->oldestUse(); used && (!oldest || *used < when)) oldest = s.get(), when = *used;
  if (oldest) oldest->dropOldest();
}

void Codec<std::shared_ptr<Sprite>>::decode(const Value& v, std::shared_ptr<Sprite>& out, LoadContext& ctx) {
  if (v.kind == Value::Kind::Null) {
    out = nullptr;
    return;
  }
  if (!v.isCall("res") || v.items.size() != 1 || v.items[0].kind != Value::Kind::String)
    throw ValueError("expected res(\"path\") or null, got " + v.describe());
  // get() throws before `out` is assigned, so a failed load leaves it as it was; the caller gets a
  // ValueError, as for a malformed value.
  try {
    out = ctx.engine().service<Sprites>().get(v.items[0].s);
  } catch (const std::runtime_error& e) {
    throw ValueError(e.what());
  }
}

}  // namespace plat
