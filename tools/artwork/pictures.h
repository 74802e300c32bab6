#pragma once

#include <span>
#include <string_view>

#include "artwork/controls.h"
#include "artwork/png_file.h"

namespace artwork {

/// One of the files in resources/, and how it is made.
struct Resource {
    std::string_view fileName;
    Picture (*draw)();
    Bytes (*encode)(ravok::ImageRef<const ravok::RGBA8>);
};

std::span<const Resource> resources();

}  // namespace artwork
