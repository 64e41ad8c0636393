#pragma once
// The colourways of the wardrobe's items. Once an item has landed, the
// swatches beside the item panel show it in each of its colourways; a swatch
// recolours it on the character, its companion parts with it, and the item
// keeps that colourway (in flight, on landing and in the photo) while the
// scene lives. Neither a category choice nor a change of the changed flags.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gameplay/GameplayController.h"
#include "platform/core/component.h"
#include "platform/core/value_codec.h"
#include "platform/render/sprite.h"

// One category's colourways: per item, its palettes ("aabbcc>ddeeff ..."),
// one colourway after another, split by "|"; its thumbnail; and its slot in
// the item panel, whose first child shows the thumbnail.
struct CategoryColours {
  std::vector<std::string> palettes;
  std::vector<std::shared_ptr<plat::Sprite>> thumbs;
  std::vector<plat::Ref<plat::Object>> slots;
};

namespace plat {
template <>
struct RecordDescription<CategoryColours> {
  template <class B>
  static void describe(B& b) {
    b.field("palettes", &CategoryColours::palettes)
        .field("thumbs", &CategoryColours::thumbs)
        .field("slots", &CategoryColours::slots);
  }
};
}  // namespace plat

class ItemColours : public plat::Component {
  PLAT_COMPONENT(ItemColours)
 public:
  PLAT_FIELD(plat::Ref<GameplayController>, controller);
  // Per character, in the order of its table in the controller.
  PLAT_FIELD(std::vector<CategoryColours>, rozo);
  PLAT_FIELD(std::vector<CategoryColours>, rurav);
  // The row of swatches: child k is swatch k (its own drawing first); the
  // first child of each shows the item in that colourway, the second is the
  // tick of the chosen one.
  PLAT_FIELD(plat::Ref<plat::Object>, swatches);

  PLAT_HANDLER(SwatchClicked)(int colourway);

  // Colourways an item has, its own drawing among them.
  int colourwayCount(int character, int category, int item);
  // Dresses the item's sprites (worn, in flight and in the tables) in
  // colourway `colourway`; 0 is its own drawing. `pop` bounces the part.
  void choose(int character, int category, int item, int colourway, bool pop);
  int chosen(int character, int category, int item) const;
  // The item's slot in its panel, or null.
  plat::Object* slot(int character, int category, int item) const;

 protected:
  void update() override;

 private:
  using Key = std::tuple<int, int, int>;  // character, category, item
  struct Dressed {
    std::shared_ptr<plat::Sprite> item, companion, thumb;
  };
  const CategoryColours* colours(int character, int category) const;
  std::vector<plat::Sprite::ColourSwaps> palettesOf(int character, int category, int item);
  // The item's own sprites, kept the first time it is recoloured.
  Dressed& own(const Key& key);
  const Dressed& dressed(const Key& key, int colourway);
  void showRow(int character, int category, int item);
  void tick(int colourway);

  std::map<Key, int> chosen_;
  std::map<Key, Dressed> own_;
  std::map<std::tuple<int, int, int, int>, Dressed> made_;
  Key shown_{-1, -1, -1};
};
