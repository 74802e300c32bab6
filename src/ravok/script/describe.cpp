#include "ravok/script/describe.h"

#include <cstdlib>

#include "ravok/core/fatal.h"

namespace ravok {

void FreeBlock::operator()(void* block) const {
    std::free(block);
}

HeapText copyText(std::string_view text) {
    auto* chars = static_cast<char*>(std::malloc(text.size() + 1));
    if (!chars) outOfMemory("ravok/script/describe");
    text.copy(chars, text.size());
    chars[text.size()] = '\0';
    return HeapText(chars);
}

}  // namespace ravok
