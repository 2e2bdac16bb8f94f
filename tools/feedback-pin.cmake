# Writes the source that pins a program to one build of the feedback library: the SHA-256 of
# LIBRARY as the definition of PinnedFeedbackLibrary(), into OUT. The same library gives the
# same text, so the program builds to the same bytes.
#   cmake -DLIBRARY=<dll> -DOUT=<cpp> -P feedback-pin.cmake
file(SHA256 "${LIBRARY}" digest)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${digest}")
string(STRIP "${bytes}" bytes)
string(REGEX REPLACE ",$" "" bytes "${bytes}")
get_filename_component(name "${LIBRARY}" NAME)
set(text "// Written by the build: the SHA-256 of the ${name} this program was built with.
#include \"feedback/FeedbackPin.h\"

const Sha256Digest& PinnedFeedbackLibrary() {
    static const Sha256Digest digest = {{${bytes}}};
    return digest;
}
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
