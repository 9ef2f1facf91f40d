# The 32-bit Windows program, built here with Debian's mingw-w64: the posix threading flavour, so
# that std::thread works, linked statically, so that no compiler DLL has to travel with it.
#   cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# g++ 12 warns of overlapping copies inside std::string's own operator+ and assign once they are
# inlined at -O2 and above (GCC bug 105651), in code that copies nothing of the kind.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict -fno-omit-frame-pointer")
# The call stack a crash report records is walked along the frame pointers (CaptureStackBackTrace
# on 32-bit Windows), which -O2 leaves out otherwise.

# Programs of this build run under wine, in a prefix of the build's own (tools/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
