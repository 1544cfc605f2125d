# The Windows build's own parts (scripts/mingw-w64.cmake, preset "windows"): SDL's link line
# trimmed to the library, the game as a GUI program with its icon, manifest and version, and
# the DLLs it needs copied beside it.

# winpthread linked in rather than loaded from its DLL: its static archive right after the
# static libstdc++ that needs it, since the compiler's own -lpthread comes later still and
# would take the import library. (Linked whole instead, winpthread would bring a second
# version resource into the game.)
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -Wl,-Bstatic -lstdc++ -lwinpthread -Wl,-Bdynamic")

# A build configured against another dependencies prefix (scripts/windows-deps.sh made a new
# one for a new version, script or compiler) looks the libraries up again.
function(skarnholt_forget_other_prefix)
  if(NOT SKARNHOLT_WINDOWS_PREFIX STREQUAL SKARNHOLT_WINDOWS_PREFIX_FOUND)
    # pkg-config's answers and the library paths found from them.
    get_cmake_property(cached CACHE_VARIABLES)
    foreach(module ${ARGN})
      unset(__pkg_config_checked_${module} CACHE)
      list(FILTER cached INCLUDE REGEX "^pkgcfg_lib_${module}_")
      foreach(variable ${cached})
        unset(${variable} CACHE)
      endforeach()
      get_cmake_property(cached CACHE_VARIABLES)
    endforeach()
    set(SKARNHOLT_WINDOWS_PREFIX_FOUND ${SKARNHOLT_WINDOWS_PREFIX} CACHE INTERNAL
      "The dependencies prefix the libraries were found in")
  endif()
endfunction()

# SDL 1.2's flags for Windows rename every main to SDL_main and link SDL's own WinMain, the
# GUI subsystem and MinGW's start-up into anything that uses SDL, tests included. The game
# has its own entry (app/WindowsMain.cpp) and asks for the GUI subsystem itself.
function(skarnholt_plain_sdl_target target)
  get_target_property(options ${target} INTERFACE_COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^-Dmain=SDL_main$")
  set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_OPTIONS "${options}")
  get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  list(FILTER libraries EXCLUDE REGEX "(SDLmain|mingw32)(\\.a)?$")
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
  get_target_property(link_options ${target} INTERFACE_LINK_OPTIONS)
  if(link_options)
    list(FILTER link_options EXCLUDE REGEX "^-mwindows$")
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_OPTIONS "${link_options}")
  endif()
endfunction()

# The icon from the same PNGs the Linux desktop gets; the largest stored as PNG, as Windows does.
function(skarnholt_windows_icon output)
  find_program(ICOTOOL icotool REQUIRED)
  set(icons ${PROJECT_SOURCE_DIR}/packaging/icons)
  set(pngs)
  foreach(size 16 24 32 48 64 128)
    list(APPEND pngs ${icons}/${size}x${size}/apps/skarnholt.png)
  endforeach()
  set(large ${icons}/256x256/apps/skarnholt.png)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ICOTOOL} --create --output=${output} ${pngs} --raw=${large}
    DEPENDS ${pngs} ${large}
    COMMENT "Making the Windows icon")
endfunction()

function(skarnholt_windows_game target)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/windows)
  set(SKARNHOLT_WINDOWS_ICON ${generated}/skarnholt.ico)
  set(SKARNHOLT_WINDOWS_MANIFEST ${generated}/skarnholt.manifest)
  set(SKARNHOLT_WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
  set(SKARNHOLT_WINDOWS_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/skarnholt.manifest.in
    ${SKARNHOLT_WINDOWS_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/skarnholt.rc.in
    ${generated}/skarnholt.rc @ONLY)
  skarnholt_windows_icon(${SKARNHOLT_WINDOWS_ICON})
  set_source_files_properties(${generated}/skarnholt.rc PROPERTIES
    OBJECT_DEPENDS "${SKARNHOLT_WINDOWS_ICON};${SKARNHOLT_WINDOWS_MANIFEST}")
  target_sources(${target} PRIVATE ${generated}/skarnholt.rc)
  # No console window when a player starts it.
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()

# The DLLs the game loads, beside it, from the dependencies' prefix.
function(skarnholt_windows_dlls target)
  set(dlls)
  foreach(name libSDL-1-2-0 libSDL_mixer-1-2-0 libmad-0)
    set(dll ${SKARNHOLT_WINDOWS_PREFIX}/bin/${name}.dll)
    if(NOT EXISTS ${dll})
      message(FATAL_ERROR "${dll} is missing: run scripts/windows-deps.sh")
    endif()
    list(APPEND dlls ${dll})
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} $<TARGET_FILE_DIR:${target}>)
endfunction()
