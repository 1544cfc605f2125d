# Regenerates the assets into OUTPUT_DIR and compares each, byte for byte, with the committed
# file of the same name in COMMITTED_DIR: the assets are the project's own and can be made
# again from the generator's sources. The window icon is packaging/make-icon.sh's, not the
# generator's, and is left out. The committed music is lame 3.100's encoding; another
# version of lame may give other bytes.
#   cmake -DGENERATOR=... -DCOMMITTED_DIR=... -DOUTPUT_DIR=... -P compare-regenerated.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUTPUT_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../../assets/write-assets.cmake)

file(GLOB committed RELATIVE ${COMMITTED_DIR} ${COMMITTED_DIR}/*)
file(GLOB regenerated RELATIVE ${OUTPUT_DIR} ${OUTPUT_DIR}/*)
list(REMOVE_ITEM committed icon.bmp)
set(faults)
foreach(name IN LISTS committed)
  if(NOT EXISTS ${OUTPUT_DIR}/${name})
    list(APPEND faults "${name}: committed, but the generator no longer makes it")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED_DIR}/${name} ${OUTPUT_DIR}/${name}
    RESULT_VARIABLE differs)
  if(differs)
    file(SIZE ${COMMITTED_DIR}/${name} committed_size)
    file(SIZE ${OUTPUT_DIR}/${name} regenerated_size)
    list(APPEND faults "${name}: differs (committed ${committed_size} bytes, regenerated ${regenerated_size})")
  endif()
endforeach()
foreach(name IN LISTS regenerated)
  if(NOT name IN_LIST committed)
    list(APPEND faults "${name}: made by the generator, but not committed")
  endif()
endforeach()

list(LENGTH committed compared)
if(faults)
  list(JOIN faults "\n  " report)
  message(FATAL_ERROR "regenerated assets differ from the committed ones in ${OUTPUT_DIR}:\n  ${report}")
endif()
message(STATUS "${compared} regenerated assets equal the committed files")
