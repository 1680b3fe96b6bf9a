# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix-thread compilers, whose
# std::thread showerchart's painters use), every program linked statically: the .exe files need
# no DLL beside them, only those of Windows itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Files past 2 GB: a 64-bit off_t for ftruncate and fstat.
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
# No link time in the programs' headers: the same sources give the same .exe files.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s -Wl,--no-insert-timestamp")
