# What both MinGW-w64 toolchains share; STOWIX_MINGW_TRIPLET names the target.
# The -posix compilers: the default -win32 thread model has no std::mutex.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${STOWIX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STOWIX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${STOWIX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${STOWIX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file to copy: the C and C++ runtimes and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
