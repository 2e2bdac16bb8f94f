/* The tool's version: the one place it is written. Read by the resource script (version
   resource, version label), the code, the feedback library and the scripts, which take the
   text from the WENDRICK_VERSION_TEXT line. The manifest carries a copy, which a test checks. */
#pragma once

#define WENDRICK_VERSION_MAJOR    1
#define WENDRICK_VERSION_MINOR    0
#define WENDRICK_VERSION_BUILD    21
#define WENDRICK_VERSION_REVISION 1008
#define WENDRICK_VERSION_TEXT     "1.0.21.1008"

#define WENDRICK_WIDEN_(text) L##text
#define WENDRICK_WIDEN(text) WENDRICK_WIDEN_(text)
#define WENDRICK_VERSION_WTEXT WENDRICK_WIDEN(WENDRICK_VERSION_TEXT)
