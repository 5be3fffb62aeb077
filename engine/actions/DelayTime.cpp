/*
 * Creates waits; a copy and a reverse are the same thing, a new delay of equal length.
 */
#include "engine/actions/DelayTime.h"

#include "engine/actions/ActionCreate.h"

namespace eng {

DelayTime* DelayTime::create(double duration) { return createAction<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }
DelayTime* DelayTime::reverse() const { return DelayTime::create(_duration); }

}  // namespace eng
