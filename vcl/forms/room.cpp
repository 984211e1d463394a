// SPDX-License-Identifier: MIT
#include "report.h"

#include <cstdlib>
#include <new>

void vcl::CheckRoomToLayOut(qsizetype characters) {
    // What Qt's line and text layouts take per character, measured on 10 Mi digits, with room.
    constexpr std::size_t kBytesPerCharacter = 64;
    if (characters < 65536)
        return;
    void *volatile room = std::malloc(std::size_t(characters) * kBytesPerCharacter);
    if (!room)
        throw std::bad_alloc();
    std::free(room);
}
