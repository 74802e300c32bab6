set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Without fused multiply-add every operation rounds once, alike on x86-64 and arm64.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-math-errno)
add_compile_options(-ffunction-sections -fdata-sections)

if(RAVOK_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A "unique" symbol would pin the plug-in in the host's memory after dlclose.
    add_compile_options(-fno-gnu-unique -Wno-psabi)
endif()

if(RAVOK_SANITIZE)
    # Sanitized builds keep their assertions, and the standard library's bounds checks too.
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS")
    add_compile_options(-fsanitize=${RAVOK_SANITIZE} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${RAVOK_SANITIZE})
else()
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
endif()

find_package(Threads REQUIRED)
