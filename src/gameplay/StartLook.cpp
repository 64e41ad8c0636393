/*
 * Keeps a snapshot of each character part for putting back later; a part must be noted before it
 * is dressed, since its first note is the one kept.
 */
#include "gameplay/StartLook.h"

#include <algorithm>

#include "platform/core/object.h"

void StartLook::note(const plat::Ref<plat::SpriteRenderer>& part) {
  plat::SpriteRenderer& p = *part;
  if (std::any_of(looks_.begin(), looks_.end(), [&](const Look& l) { return l.part.is(&p); })) return;
  looks_.push_back({part, p.sprite(), p.enabled()});
}

void StartLook::restore(plat::SpriteRenderer& part) const {
  // Looked up before anything is set, so a part never noted throws with its picture and showing
  // untouched.
  const Look& l = lookOf(part);
  part.setSprite(l.sprite);
  part.setEnabled(l.shown);
}

void StartLook::restoreShowing(plat::SpriteRenderer& part) const { part.setEnabled(lookOf(part).shown); }

void StartLook::restorePicture(plat::SpriteRenderer& part) const { part.setSprite(lookOf(part).sprite); }

const StartLook::Look& StartLook::lookOf(const plat::SpriteRenderer& part) const {
  const auto it = std::find_if(looks_.begin(), looks_.end(), [&](const Look& l) { return l.part.is(&part); });
  if (it == looks_.end()) throw plat::MissingObjectError(part.describe() + " was not there when the scene started");
  return *it;
}
