#pragma once
// The care scenes' random number component: the pretend-play layer's PtdRandomNumber under the name
// the care scenes were authored with, so both names load the same behaviour.

#include "pretend/components/random_number.h"

namespace quenfold {

class RandomNumber : public vantrel::pretend::PtdRandomNumber {
  QF_BEHAVIOUR(RandomNumber)
};

}  // namespace quenfold
