#pragma once
// The targets of a seed replay program (fuzz/CMakeLists.txt): each target's
// libFuzzer entry point under the target's name, in a table the build
// generates, ended by a row of null pointers.

#include <cstddef>
#include <cstdint>

struct FuzzReplayTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

extern const FuzzReplayTarget kFuzzReplayTargets[];
