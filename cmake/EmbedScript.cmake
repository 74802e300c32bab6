# The build step of ravok_embed. A string literal compiles far faster than a list of numbers.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
file(WRITE "${OUTPUT}" "#include \"${HEADER}\"

std::span<const uint8_t> ${FUNCTION}() {
    static const uint8_t bytes[] = \"${escaped}\";
    return {bytes, sizeof bytes - 1};
}
")
