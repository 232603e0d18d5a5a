# The include rule between the source folders: a folder may include its own headers and
# those of the folders below it, never those above it nor those of another folder on its
# own level. A violation stops the configuration.
#
# Bottom up; the steps of 10 leave room for a folder between two others.
set(VELMORA_LAYER_protocol   0)  # the frame and the parameter block's layout (shared with the simulator)
set(VELMORA_LAYER_events     0)  # waits in the event loop
set(VELMORA_LAYER_ui        10)  # the panel toolkit and the panel definitions
set(VELMORA_LAYER_common    20)  # globals, navigation, dimming, outside text
set(VELMORA_LAYER_params    30)  # parameter and frame variables, calibration words, mode routines
set(VELMORA_LAYER_link      40)  # the sensor link, its exchanges and the window's transfers
set(VELMORA_LAYER_display   50)  # live displays, graphs, the live loop
set(VELMORA_LAYER_calib     60)  # calibration sequences
set(VELMORA_LAYER_teach     70)  # the colour teach table, the calculation-mode change
set(VELMORA_LAYER_assist    80)  # the teach assistants
set(VELMORA_LAYER_recorder  90)  # recording frames to a file
set(VELMORA_LAYER_plant    100)  # publishing to the plant's MQTT broker
set(VELMORA_LAYER_viewer   110)  # the record-file viewer
set(VELMORA_LAYER_app      120)  # start-up, the wiring, the program's entry point

function(velmora_check_layers src_dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${src_dir}
       ${src_dir}/*.cpp ${src_dir}/*.h)
  set(violations "")
  foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    if(NOT DEFINED VELMORA_LAYER_${folder})
      continue()
    endif()
    set(own ${VELMORA_LAYER_${folder}})
    file(STRINGS ${src_dir}/${source} includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
      if(NOT DEFINED VELMORA_LAYER_${target} OR target STREQUAL folder)
        continue()
      endif()
      set(level ${VELMORA_LAYER_${target}})
      if(level GREATER own)
        list(APPEND violations "${source}: ${line} (${target}/ is above ${folder}/)")
      elseif(level EQUAL own)
        list(APPEND violations "${source}: ${line} (${target}/ is on the level of ${folder}/)")
      endif()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes against the layer rule (a folder includes one above it or beside it):\n  ${text}")
  endif()
endfunction()
