// Draws the editor's pictures and writes them as PNG files.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "artwork/pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: ravok-artwork <output folder>\n");
        return 2;
    }
    for (const artwork::Resource& resource : artwork::resources()) {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / resource.fileName;
        const artwork::Bytes bytes = resource.encode(resource.draw().toRef());
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
        if (!file.flush()) {
            std::fprintf(stderr, "ravok-artwork: cannot write %s\n", path.c_str());
            return 1;
        }
    }
}
