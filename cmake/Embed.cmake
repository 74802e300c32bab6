# Compiles a file's bytes into a target, as the definition of
#     std::span<const uint8_t> <function>();
# which <header> declares.
#   ravok_embed(<target> HEADER <header> FUNCTION <qualified name> FILE <path>)
function(ravok_embed target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER;FUNCTION;FILE" "")
    string(MAKE_C_IDENTIFIER "${arg_FUNCTION}" stem)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/embedded/${stem}.cpp")
    set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedScript.cmake")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND "${CMAKE_COMMAND}" "-DHEADER=${arg_HEADER}" "-DFUNCTION=${arg_FUNCTION}"
                "-DINPUT=${arg_FILE}" "-DOUTPUT=${source}" -P "${script}"
        DEPENDS "${arg_FILE}" "${script}"
        VERBATIM)
    target_sources(${target} PRIVATE "${source}")
endfunction()
