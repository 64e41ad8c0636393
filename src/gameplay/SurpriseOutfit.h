#pragma once
// `SurpriseButton`: a random item in a random colourway in each of the open
// character's categories, one after another, each with its jump and sound.
// Drawn from the game's one random source, and only when pressed, so a
// seeded run repeats and a run that never presses it draws nothing more. Not
// a category choice: no count, changed flag or advertisement break moves.
#include "gameplay/GameplayController.h"
#include "gameplay/ItemColours.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

class SurpriseOutfit : public plat::Component {
  PLAT_COMPONENT(SurpriseOutfit)
 public:
  PLAT_FIELD(plat::Ref<GameplayController>, controller);
  PLAT_FIELD(plat::Ref<ItemColours>, colours);
  // Each item's flight; the next leaves once it has landed.
  PLAT_FIELD(float, flightSeconds) = 0.5f;

  PLAT_HANDLER(Surprise)();
  bool dressing() const { return dressing_; }

 protected:
  // Its routine ends with it; a later press starts afresh.
  void onDisable() override { dressing_ = false; }

 private:
  plat::Routine dress(int character);
  bool dressing_ = false;
};
