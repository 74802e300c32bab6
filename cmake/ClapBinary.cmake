# A loadable CLAP plug-in that exports nothing but clap_entry, and the rule that installs it as
# <prefix>/<INSTALL_AS>.clap: a plain file on Linux, a bundle on macOS.
#   ravok_add_clap_binary(<name> INSTALL_AS <name> BUNDLE_ID <id> SOURCES <file>...
#                         LINK <library>...)
function(ravok_add_clap_binary name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "INSTALL_AS;BUNDLE_ID" "SOURCES;LINK")
    add_library(${name} MODULE ${arg_SOURCES})
    target_compile_options(${name} PRIVATE -fno-exceptions)
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

    if(APPLE)
        set_target_properties(${name} PROPERTIES SUFFIX .dylib OSX_ARCHITECTURES arm64)
        target_link_options(${name} PRIVATE LINKER:-exported_symbol,_clap_entry LINKER:-dead_strip)

        set(contents "${arg_INSTALL_AS}.clap/Contents")
        configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Info.plist.in" Info.plist @ONLY)
        install(FILES "${CMAKE_CURRENT_BINARY_DIR}/Info.plist" DESTINATION "${contents}")
        install(PROGRAMS $<TARGET_FILE:${name}>
            DESTINATION "${contents}/MacOS" RENAME "${arg_INSTALL_AS}")
    else()
        set(exports "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/clap_exports.map")
        set_target_properties(${name} PROPERTIES LINK_DEPENDS "${exports}")
        target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}"
            LINKER:--exclude-libs,ALL LINKER:--gc-sections LINKER:--as-needed
            # Bound at load, so that the audio thread never enters the dynamic linker.
            LINKER:-z,now LINKER:-z,relro)
        if(NOT RAVOK_SANITIZE)  # a sanitizer's run-time comes with the program that loads it
            target_link_options(${name} PRIVATE LINKER:--no-undefined)
        endif()

        install(PROGRAMS $<TARGET_FILE:${name}> DESTINATION . RENAME "${arg_INSTALL_AS}.clap")
    endif()
endfunction()
