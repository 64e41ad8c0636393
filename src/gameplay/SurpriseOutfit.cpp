#include "gameplay/SurpriseOutfit.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

PLAT_REGISTER(SurpriseOutfit);

namespace {
// Past the landing, so the next flight does not cut this one short.
constexpr double kAfterLanding = 0.05;

// An item behind a lock its rewarded advertisement has not opened yet.
bool locked(const plat::Object* slot) {
  if (!slot) return false;
  for (size_t i = 0; i < slot->childCount(); ++i)
    if (slot->child(i)->name() == "Lock" && slot->child(i)->activeSelf()) return true;
  return false;
}

bool hides(const itemsData& c, const itemsData& other) {
  return std::any_of(c.disableSprites.begin(), c.disableSprites.end(),
                     [&](const auto& r) { return r.get() == other.itemRender.get(); });
}
}  // namespace

void SurpriseOutfit::Surprise() {
  if (dressing_) return;
  dressing_ = true;
  startRoutine(dress(controller->selectedChar != 0 ? 1 : 0));
}

// A dress and the top it would take off cannot both come: a category that
// takes later ones off comes or not by a coin, and then those it would take
// off (or that would take it off) stay as they are.
plat::Routine SurpriseOutfit::dress(int character) {
  auto& table = character != 0 ? controller->ruravData : controller->rozoData;
  std::vector<size_t> dressed;
  for (size_t cat = 0; cat < table.size(); ++cat) {
    const itemsData& c = table[cat];
    const bool clashes = std::any_of(dressed.begin(), dressed.end(), [&](size_t d) {
      return hides(c, table[d]) || hides(table[d], c);
    });
    if (clashes) continue;
    const bool hidesLater = std::any_of(table.begin() + static_cast<std::ptrdiff_t>(cat) + 1, table.end(),
                                        [&](const itemsData& later) { return hides(c, later); });
    if (hidesLater && engine().random().range(0, 2) == 0) continue;
    std::vector<int> open;
    for (size_t i = 0; i < c.itemSprites.size(); ++i)
      if (!locked(colours->slot(character, static_cast<int>(cat), static_cast<int>(i)))) open.push_back(static_cast<int>(i));
    if (open.empty()) continue;
    const int item = open[static_cast<size_t>(engine().random().range(0, static_cast<int>(open.size())))];
    const int cat_ = static_cast<int>(cat);
    colours->choose(character, cat_, item, engine().random().range(0, colours->colourwayCount(character, cat_, item)),
                    false);
    controller->flyOn(character, cat_, item, flightSeconds);
    dressed.push_back(cat);
    co_await plat::wait(flightSeconds + kAfterLanding);
  }
  dressing_ = false;
}
