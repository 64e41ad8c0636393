#pragma once
// A tally that a button adds to: a field the scene sets, a handler the
// scene's button calls, and a label showing the count.
#include "platform/core/component.h"
#include "platform/ui/ui_graphics.h"

class Counter : public plat::Component {
  PLAT_COMPONENT(Counter)
 public:
  PLAT_FIELD(int, step) = 1;                 // step = 2
  PLAT_FIELD(plat::Ref<plat::Text>, label);  // label = node("Canvas/Count")
  PLAT_HANDLER(Add)();                       // onClick = [call("Counter", "Counter.Add")]

  int count() const { return count_; }

 private:
  int count_ = 0;
};
