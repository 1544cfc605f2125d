# CMake toolchain for 64-bit Windows on Debian's MinGW-w64: the -posix compilers (std::thread),
# MinGW's own headers and import libraries, and SDL, SDL_mixer and libmad as
# scripts/windows-deps.sh builds them from Debian's source packages. Nothing of the machine's
# Linux libraries is seen.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_host x86_64-w64-mingw32)
# Named in full: installing the -win32 flavour silently switches the unsuffixed names to it.
set(CMAKE_C_COMPILER ${mingw_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_host}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_host}-windres)

# The dependencies' prefix: built on first use, then reused while nothing it is keyed on changes.
# try_compile projects get it from the outer project rather than asking the script again.
if(NOT SKARNHOLT_WINDOWS_PREFIX)
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows-deps.sh
    OUTPUT_VARIABLE SKARNHOLT_WINDOWS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE deps_failed)
  if(deps_failed)
    message(FATAL_ERROR "scripts/windows-deps.sh could not build the Windows libraries")
  endif()
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SKARNHOLT_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_host} ${SKARNHOLT_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads only the Windows prefix's .pc files, whose paths are already absolute.
set(ENV{PKG_CONFIG_LIBDIR} ${SKARNHOLT_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# No MinGW runtime DLL beside the game: libgcc and libstdc++ go into each program, and so does
# winpthread (std::thread needs it) through the static archives that the compiler's own
# libraries are searched in from the end of the link line (packaging/windows/windows.cmake).
# Not -static, which would take SDL's import library for a static one.
# No link time stamp in the headers, so two builds of the same source give the same program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
