#include "Countdown.h"

#include "platform/core/object.h"

PLAT_REGISTER(Countdown);

void Countdown::start() { startRoutine("count", from); }

plat::Routine Countdown::count(int start) {
  for (int n = start; n > 0; --n) {
    label->setText(std::to_string(n));
    co_await plat::wait(interval);  // game time; the routine ends if the object is deactivated
  }
  label->object().setActive(false);
}
