# Cross-compiles Launcher.exe and its Windows tests with clang and lld on
# Debian's MinGW-w64 headers and libraries: the release build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_SYSROOT /usr/${triple})
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# clang brings no C++ library for this target: it takes the one of Debian's
# MinGW-w64 GCC (posix threads), with its headers, libgcc and libgcc_eh.
execute_process(COMMAND ${triple}-g++-posix -print-file-name=include
  OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET gcc_include PARENT_PATH gcc_libraries)
set(CMAKE_CXX_FLAGS_INIT
  "-isystem ${gcc_include}/c++ -isystem ${gcc_include}/c++/${triple} -ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${gcc_libraries} -static -Wl,--gc-sections")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lpthread")
