/*
 * Opens and closes the picker; a valid choice swaps the background's sprite, keeps its index and
 * closes the picker.
 */
#include "gameplay/Backdrops.h"

#include "audio/AudioManager.h"
#include "platform/base/log.h"
#include "platform/core/object.h"

PLAT_REGISTER(Backdrops);

void Backdrops::Open() {
  AudioManager::instance->Play("Mainbuttoncliked");
  picker->setActive(true);
}

void Backdrops::Close() { picker->setActive(false); }

void Backdrops::Choose(int place) {
  // With 4 places, 0 to 3 pass; -1 or 4 is logged and the picker stays open.
  if (place < 0 || static_cast<size_t>(place) >= places.size()) {
    plat::log::error("Backdrops.Choose(" + std::to_string(place) + "): there is no place " + std::to_string(place));
    return;
  }
  AudioManager::instance->Play("Mainbuttoncliked");
  chosen_ = place;
  background->setSprite(places[static_cast<size_t>(place)]);
  picker->setActive(false);
}
