#pragma once
// Leaves the splash scene for the main menu after a fixed wait. The pending
// call goes with the splash scene if something else leaves it first.
#include "platform/core/component.h"

class SplashQuelby : public plat::Component {
  PLAT_COMPONENT(SplashQuelby)
 public:
  static constexpr double kWait = 3.0;

  PLAT_HANDLER(LoadMain)();

 protected:
  void start() override;
};
