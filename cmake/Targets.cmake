# The kinds of target that this project builds.

# One folder of src/, as a static library without exceptions.
#   ravok_add_library(<name> SOURCES <file>... [LINK <library>...])
function(ravok_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${name} PRIVATE -fno-exceptions)
    target_link_libraries(${name} PUBLIC ${arg_LINK})
endfunction()

# Fixtures, stand-ins and reference code under tests/support, built only for those who link them.
#   ravok_add_support(<name> SOURCES <file>... [LINK <library>...])
function(ravok_add_support name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PUBLIC ${arg_LINK})
endfunction()

# A GoogleTest program, labelled with the name of its folder. RAVOK_TEST_DIR names that folder.
#   ravok_add_test(<name> [THREADED] [NATIVE] SOURCES <file>... [LINK <library>...]
#                  [DEFINES <definition>...] [DEPENDS <target>...])
# THREADED: also runs under the thread sanitizer.
# NATIVE:   needs an X server or another program's library, so a cross build leaves it out.
function(ravok_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "THREADED;NATIVE" "" "SOURCES;LINK;DEFINES;DEPENDS")
    if((RAVOK_SANITIZE STREQUAL "thread" AND NOT arg_THREADED)
       OR (CMAKE_CROSSCOMPILING AND arg_NATIVE))
        return()
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_compile_definitions(${name}
        PRIVATE RAVOK_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}" ${arg_DEFINES})
    target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest_main)
    if(arg_DEPENDS)
        add_dependencies(${name} ${arg_DEPENDS})
    endif()
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME label)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES LABELS ${label})
endfunction()

# A Google Benchmark program, which scripts/bench runs.
#   ravok_add_benchmark(<name> SOURCES <file>... [LINK <library>...])
function(ravok_add_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LINK} benchmark::benchmark_main)
endfunction()

# A libFuzzer program, and a test that runs it briefly from the files in the SEEDS folders.
#   ravok_add_fuzzer(<name> SOURCES <file>... [LINK <library>...] [SEEDS <folder>...])
function(ravok_add_fuzzer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK;SEEDS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(corpus "${CMAKE_CURRENT_BINARY_DIR}/corpus/${name}")
    file(MAKE_DIRECTORY "${corpus}")
    add_test(NAME ${name} COMMAND ${name} -seed=1 -max_total_time=8 "${corpus}" ${arg_SEEDS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()
