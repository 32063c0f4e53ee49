#pragma once

#include "engine/base/Random.h"

namespace battle {

// One draw of the process-wide random source, reduced by the caller with a modulo.
inline int rnd() {
    return engine::Random::next();
}

}  // namespace battle
