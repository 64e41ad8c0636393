#pragma once
// One wardrobe category of a character, configured in the scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value_codec.h"
#include "platform/render/sprite_renderer.h"

struct itemsData {
  std::string itemName;
  // The grid of item buttons; its first child carries the entry animation.
  plat::Ref<plat::Object> itemGrid;
  // The part of the character this category dresses.
  plat::Ref<plat::SpriteRenderer> itemRender;
  std::vector<std::shared_ptr<plat::Sprite>> itemSprites;
  bool backhair = false;
  bool frockdownpart = false;
  bool eyes = false;
  std::vector<plat::Ref<plat::SpriteRenderer>> disableSprites;
  bool ischanged = false;
};

namespace plat {
template <>
struct RecordDescription<itemsData> {
  template <class B>
  static void describe(B& b) {
    b.field("itemName", &itemsData::itemName)
        .field("itemGrid", &itemsData::itemGrid)
        .field("itemRender", &itemsData::itemRender)
        .field("itemSprites", &itemsData::itemSprites)
        .field("backhair", &itemsData::backhair)
        .field("frockdownpart", &itemsData::frockdownpart)
        .field("eyes", &itemsData::eyes)
        .field("disableSprites", &itemsData::disableSprites)
        .field("ischanged", &itemsData::ischanged);
  }
};
}  // namespace plat
