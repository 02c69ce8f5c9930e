/*
 * Binds names to the fields and methods of the two test components, leaving members such as
 * journal, updates and pings unregistered.
 */
#include "tests/engine/core/TestComponents.h"

using enginetest::Counter;
using enginetest::Recorder;

ORCHARD_REFLECT(Recorder) {
  r.Field("label", &Recorder::label);
  r.Field("value", &Recorder::value);
  r.Method("Ping", &Recorder::Ping);
  r.Method("SetValue", &Recorder::SetValue);
}

ORCHARD_REFLECT(Counter) {
  r.Field("amount", &Counter::amount);
  r.Field("link", &Counter::link);
  r.Method("Ping", &Counter::Ping);
  r.Method("Add", &Counter::Add);
  r.Method("AddBonus", &Counter::AddBonus);
}
