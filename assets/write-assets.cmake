# Writes every asset the generator makes into OUTPUT_DIR: runs the generator, then encodes its
# music with lame. assets/make-assets.sh writes them into assets/game; a test of tests/assets,
# into the build folder to compare them with the committed files.
#   cmake -DGENERATOR=<asset_generator> -DOUTPUT_DIR=<folder> -P assets/write-assets.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable GENERATOR OUTPUT_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "write-assets.cmake needs -D${variable}=...")
  endif()
endforeach()
find_program(LAME lame)
if(NOT LAME)
  message(FATAL_ERROR "lame not found: it encodes the music (Debian package lame)")
endif()

file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(music_wav ${OUTPUT_DIR}/Buzz-0001.wav)
execute_process(COMMAND ${GENERATOR} ${OUTPUT_DIR} ${music_wav} COMMAND_ERROR_IS_FATAL ANY)
# Constant 80 kbit/s joint stereo at 44.1 kHz: small, and what the game's decoder plays
# without resampling. No tags and no ReplayGain scan, so the file depends only on the audio.
execute_process(
  COMMAND ${LAME} --quiet --cbr -b 80 --resample 44.1 --noreplaygain ${music_wav} ${OUTPUT_DIR}/Buzz-0001.mp3
  RESULT_VARIABLE encoded)
file(REMOVE ${music_wav})
if(NOT encoded EQUAL 0)
  message(FATAL_ERROR "lame could not encode the music: ${encoded}")
endif()
