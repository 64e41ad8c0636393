/*
 * Adds step to the tally, then shows the new total.
 */
#include "Counter.h"

PLAT_REGISTER(Counter);

void Counter::Add() {
  count_ += step;
  label->setText(std::to_string(count_));
}
