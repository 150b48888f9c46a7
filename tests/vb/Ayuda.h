#pragma once
// Small helpers shared by the runtime tests.
#include <functional>

#include "vb/ErrorVB.h"

// The number of the runtime error the call raises; 0 when it raises none.
inline long NumeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::ErrorVB& e) {
        return e.numero;
    }
    return 0;
}
