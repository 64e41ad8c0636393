/*
 * Recolours wardrobe items by overwriting their entries in the controller's sprite tables, so that
 * later reads of those tables get the chosen colourway. A swatch press goes through choose, which
 * fetches or makes the recoloured sprites, replaces the table entries and then repaints the
 * renderers that still hold the old sprite. own_ keeps the originals and made_ the recoloured
 * copies, which are made from the originals and not from one another. update polls the controller
 * and redraws the row of swatches when the landed item changes.
 */
#include "gameplay/ItemColours.h"

#include <sstream>

#include "audio/AudioManager.h"
#include "platform/anim/tween.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_graphics.h"

PLAT_REGISTER(ItemColours);

namespace tween = plat::tween;

namespace {
// The swatch's bounce on the part: up a little, and back.
constexpr float kPopScale = 1.08f;
constexpr float kPopSeconds = 0.1f;

using Sprites = std::vector<std::shared_ptr<plat::Sprite>>;

// The table of the companion part that follows this category's items, if any.
Sprites* companionsOf(GameplayController& c, int character, const itemsData& category) {
  if (character != 0) return category.eyes ? &c.RuravCloseeyeSprites : nullptr;
  // The first flag set wins, so the order matters: companionRenderer tests the flags in the same
  // order, or a sprite from one table would be compared with another part's renderer.
  if (category.backhair) return &c.backHairSprites;
  if (category.frockdownpart) return &c.frockdownsprites;
  if (category.eyes) return &c.CloseeyeSprites;
  return nullptr;
}

plat::SpriteRenderer* companionRenderer(GameplayController& c, int character, const itemsData& category) {
  if (character != 0) return category.eyes ? c.buddycloseeyesreneer.get() : nullptr;
  if (category.backhair) return c.backHairRender.get();
  if (category.frockdownpart) return c.frockdownrender.get();
  if (category.eyes) return c.closeeyesrender.get();
  return nullptr;
}

std::shared_ptr<plat::Sprite> at(const Sprites& s, int i) {
  // An index past the end gives null, so a companion or thumbnail table may be shorter than the
  // item table.
  return i >= 0 && static_cast<size_t>(i) < s.size() ? s[static_cast<size_t>(i)] : nullptr;
}

// A renderer showing `was` shows `now` instead; one showing anything else is left.
bool swap(plat::SpriteRenderer* r, const std::shared_ptr<plat::Sprite>& was, const std::shared_ptr<plat::Sprite>& now) {
  // Sprites are compared by pointer, not by picture. A null `was` never matches, so a renderer
  // showing nothing is not filled in.
  if (!r || !was || r->sprite() != was) return false;
  r->setSprite(now);
  return true;
}

std::shared_ptr<plat::Sprite> recolour(const std::shared_ptr<plat::Sprite>& s, const plat::Sprite::ColourSwaps& p) {
  if (!s) return nullptr;
  // A recolouring that yields nothing falls back to the sprite itself, so the item does not
  // vanish.
  auto made = s->recoloured(p);
  return made ? made : s;
}
}  // namespace

const CategoryColours* ItemColours::colours(int character, int category) const {
  const auto& table = character != 0 ? rurav : rozo;
  if (category < 0 || static_cast<size_t>(category) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(category)];
}

std::vector<plat::Sprite::ColourSwaps> ItemColours::palettesOf(int character, int category, int item) {
  std::vector<plat::Sprite::ColourSwaps> out;
  const CategoryColours* c = colours(character, category);
  if (!c || item < 0 || static_cast<size_t>(item) >= c->palettes.size()) return out;
  std::stringstream ways(c->palettes[static_cast<size_t>(item)]);
  std::string way;
  // "aabbcc>ddeeff 112233>445566|aabbcc>000000" gives two palettes, the first with two swaps.
  while (std::getline(ways, way, '|')) {
    plat::Sprite::ColourSwaps swaps;
    std::stringstream pairs(way);
    std::string pair;
    while (pairs >> pair) {
      // Six characters, the '>' and six more make 13. A pair of another shape is dropped alone;
      // the rest of its palette still counts.
      if (pair.size() != 13 || pair[6] != '>') {
        plat::log::error("ItemColours: \"" + pair + "\" is no colour swap (aabbcc>ddeeff); it is left out");
        continue;
      }
      swaps[pair.substr(0, 6)] = pair.substr(7);
    }
    // Added even when no swap was accepted, so the colourways after it keep their numbers.
    out.push_back(std::move(swaps));
  }
  return out;
}

int ItemColours::colourwayCount(int character, int category, int item) {
  // Two palettes give a count of 3, with colourways 0 to 2. An item without palettes still counts
  // 1.
  return 1 + static_cast<int>(palettesOf(character, category, item).size());
}

plat::Object* ItemColours::slot(int character, int category, int item) const {
  const CategoryColours* c = colours(character, category);
  if (!c || item < 0 || static_cast<size_t>(item) >= c->slots.size()) return nullptr;
  return c->slots[static_cast<size_t>(item)].get();
}

int ItemColours::chosen(int character, int category, int item) const {
  auto it = chosen_.find({character != 0 ? 1 : 0, category, item});
  return it == chosen_.end() ? 0 : it->second;
}

ItemColours::Dressed& ItemColours::own(const Key& key) {
  // The first call for a key must come before choose overwrites the tables. Later calls return the
  // kept sprites, since the table may hold a recoloured one by then.
  auto it = own_.find(key);
  if (it != own_.end()) return it->second;
  const auto [character, category, item] = key;
  itemsData& c = (character != 0 ? controller->ruravData : controller->rozoData).at(static_cast<size_t>(category));
  Sprites* companions = companionsOf(*controller, character, c);
  const CategoryColours* colours = this->colours(character, category);
  Dressed d{at(c.itemSprites, item), companions ? at(*companions, item) : nullptr,
            colours ? at(colours->thumbs, item) : nullptr};
  return own_.emplace(key, std::move(d)).first->second;
}

const ItemColours::Dressed& ItemColours::dressed(const Key& key, int colourway) {
  const Dressed& mine = own(key);
  if (colourway == 0) return mine;
  const auto [character, category, item] = key;
  auto made = made_.find({character, category, item, colourway});
  if (made != made_.end()) return made->second;
  const auto palettes = palettesOf(character, category, item);
  // Colourway 0 has no palette, so colourway 2 uses palettes[1].
  const auto& p = palettes.at(static_cast<size_t>(colourway - 1));
  // Recolours the originals: once colourway 1 has turned aabbcc into ddeeff, a swap from aabbcc
  // would find nothing to replace.
  Dressed d{recolour(mine.item, p), recolour(mine.companion, p), recolour(mine.thumb, p)};
  return made_.emplace(std::make_tuple(character, category, item, colourway), std::move(d)).first->second;
}

void ItemColours::choose(int character, int category, int item, int colourway, bool pop) {
  // Folded to 0 or 1 so that the key equals those built by update and looked up by chosen.
  character = character != 0 ? 1 : 0;
  auto& table = character != 0 ? controller->ruravData : controller->rozoData;
  if (category < 0 || static_cast<size_t>(category) >= table.size()) return;
  itemsData& c = table[static_cast<size_t>(category)];
  if (item < 0 || static_cast<size_t>(item) >= c.itemSprites.size()) return;
  if (colourway < 0 || colourway >= colourwayCount(character, category, item)) {
    plat::log::error("ItemColours: item " + std::to_string(item) + " of \"" + c.itemName + "\" has no colourway " +
                     std::to_string(colourway));
    return;
  }
  const Key key{character, category, item};
  // Comes before the table writes below, because the first call for an item records its originals
  // from the tables.
  const Dressed now = dressed(key, colourway);
  Sprites* companions = companionsOf(*controller, character, c);
  // The outgoing sprites are remembered because swap recognises a worn part by the sprite it still
  // shows.
  const auto wasItem = c.itemSprites[static_cast<size_t>(item)];
  const auto wasCompanion = companions ? at(*companions, item) : nullptr;
  c.itemSprites[static_cast<size_t>(item)] = now.item;
  // Null here means no companion or an index past its table, so nothing is written.
  if (wasCompanion) (*companions)[static_cast<size_t>(item)] = now.companion;
  chosen_[key] = colourway;
  // Another item than the one on the row can be chosen, and then the ticks stay as they are.
  if (shown_ == key) tick(colourway);
  const bool worn = swap(c.itemRender.get(), wasItem, now.item);
  swap(companionRenderer(*controller, character, c), wasCompanion, now.companion);
  swap(controller->tempObj.get(), wasItem, now.item);
  // The item's slot in its panel shows it in its colourway too.
  plat::Object* s = slot(character, category, item);
  if (s && s->childCount() > 0 && now.thumb) s->child(0)->require<plat::Image>().setSprite(now.thumb);
  if (pop && worn) {
    plat::Object& part = c.itemRender->object();
    plat::Ref<plat::Object> ref(&part);
    // Ends a bounce still running, so quick presses do not leave two tweens working on one scale.
    tween::kill(part);
    // Up to 1.08 in 0.1 seconds, then back to 1 in another 0.1. The part may be gone by then, so
    // the callback tests its Ref.
    tween::scale(part, kPopScale, kPopSeconds).onComplete([ref] {
      if (ref) tween::scale(*ref, 1.0f, kPopSeconds);
    });
  }
}

void ItemColours::SwatchClicked(int colourway) {
  // A press applies to the item whose swatches are on the row; -1 means the row is hidden.
  const auto [character, category, item] = shown_;
  if (item < 0) return;
  AudioManager::instance->Play("Mainbuttoncliked");
  choose(character, category, item, colourway, true);
}

// Follows what the controller shows: the row changes only when the open
// category or its landed item does, so an idle room draws nothing new.
void ItemColours::update() {
  const int character = controller->selectedChar != 0 ? 1 : 0;
  const int category = controller->openCategory();
  const int item = category < 0 ? -1 : controller->landedItem(character, category);
  // Without a landed item the key is the same whatever the character or category, so moving
  // between such states does not redo the row.
  const Key now = item < 0 ? Key{-1, -1, -1} : Key{character, category, item};
  if (now == shown_) return;
  shown_ = now;
  showRow(character, category, item);
}

void ItemColours::showRow(int character, int category, int item) {
  if (item < 0) {
    swatches->setActive(false);
    return;
  }
  const int count = colourwayCount(character, category, item);
  for (size_t k = 0; k < swatches->childCount(); ++k) {
    plat::Object& swatch = *swatches->child(k);
    const bool has = static_cast<int>(k) < count;
    swatch.setActive(has);
    // Asking for the thumbnail makes the whole colourway, item and companion included, so a later
    // press finds it in made_.
    if (has && swatch.childCount() > 0)
      swatch.child(0)->require<plat::Image>().setSprite(dressed({character, category, item}, static_cast<int>(k)).thumb);
  }
  tick(chosen(character, category, item));
  swatches->setActive(true);
}

// The chosen colourway's swatch wears the tick.
void ItemColours::tick(int colourway) {
  for (size_t k = 0; k < swatches->childCount(); ++k) {
    plat::Object& swatch = *swatches->child(k);
    if (swatch.childCount() > 1) swatch.child(1)->setActive(static_cast<int>(k) == colourway);
  }
}
