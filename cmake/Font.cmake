# The editor's font, which is compiled into the binary. The labels need a very narrow TrueType face.
# Of those that Debian has, Routed Gothic Narrow keeps solid strokes down to the smallest text, 13 px.
find_file(RAVOK_FONT_FILE routed-gothic-narrow.ttf
    PATHS /usr/share/fonts /usr/local/share/fonts "$ENV{HOME}/Library/Fonts"
    PATH_SUFFIXES truetype/routed-gothic
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "The TrueType font of the editor")
if(NOT EXISTS "${RAVOK_FONT_FILE}")
    message(FATAL_ERROR "No font: install fonts-routed-gothic, or set RAVOK_FONT_FILE and "
                        "RAVOK_FONT_LICENSE to another narrow TrueType font and its notice.")
endif()

# Every copy of the font must travel with its notice. That is kept in this repository, because a
# minimal system installs packages without their documents.
set(RAVOK_FONT_LICENSE "${PROJECT_SOURCE_DIR}/resources/font-license.txt"
    CACHE FILEPATH "The licence notice of RAVOK_FONT_FILE")
install(FILES "${RAVOK_FONT_LICENSE}" DESTINATION . RENAME Ravok-Filter-Free-font-license.txt)
