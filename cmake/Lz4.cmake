# The imported target lz4_static. It is linked statically, so the plug-in needs no liblz4 to load.

if(CMAKE_CROSSCOMPILING AND NOT APPLE)
    set(sysroot "${PROJECT_BINARY_DIR}/sysroot/usr")
    set(RAVOK_LZ4_INCLUDE_DIR "${sysroot}/include")
    set(RAVOK_LZ4_LIBRARY "${sysroot}/lib/aarch64-linux-gnu/liblz4.a")
    if(NOT EXISTS "${RAVOK_LZ4_LIBRARY}")
        message(FATAL_ERROR "No liblz4 for arm64: run scripts/unpack-arm64-lz4 first.")
    endif()
else()
    find_path(RAVOK_LZ4_INCLUDE_DIR lz4.h REQUIRED)
    find_library(RAVOK_LZ4_LIBRARY liblz4.a REQUIRED)
endif()

add_library(lz4_static STATIC IMPORTED)
set_target_properties(lz4_static PROPERTIES
    IMPORTED_LOCATION "${RAVOK_LZ4_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RAVOK_LZ4_INCLUDE_DIR}")
