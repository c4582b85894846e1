#pragma once
// Readable record colours and texts in failure messages.

#include "TestSupport.h"
#include "util/Color.h"

#include <ostream>

inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << '(' << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ')';
}
