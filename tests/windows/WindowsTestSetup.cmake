# What the Windows build's tests need before any is defined: GoogleTest built from Debian's
# sources (Debian has no MinGW build of it), Wine to run every test program, and the few
# POSIX calls the tests make.
set(SKARNHOLT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources (Debian's googletest package), built for the Windows tests")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${SKARNHOLT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Runs each test program under Wine with the build's own Wine prefix and the game's DLLs.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${PROJECT_SOURCE_DIR}/scripts/windows-run.sh ${CMAKE_BINARY_DIR})
# The test lists are read when CTest runs, once Wine is up (scripts/test-windows.sh), not at
# build time, when a Wine started by the build would hold the build's output pipe open.
set(SKARNHOLT_DISCOVERY_MODE DISCOVERY_MODE PRE_TEST)

add_compile_options(-include ${CMAKE_CURRENT_LIST_DIR}/../support/WindowsPosix.h)
