#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "rarez/types.h"

namespace fuzz {

/// The body of every decoder's target. Loads `file` with flags that its last bytes choose, and
/// checks what the record promises, whether the load succeeds or not. Given a `format`, it passes
/// over files of any other, so that the search stays with one decoder.
///
/// A program that links this has a heap that refuses large blocks, rather than ending the run.
void loadImage(std::span<const uint8_t> file, std::optional<rarez::ImageFormat> format = {});

}  // namespace fuzz
