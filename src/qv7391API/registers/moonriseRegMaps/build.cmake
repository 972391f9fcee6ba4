# Register maps: one data file (*.regmap) per map anywhere in the device-support library, turned
# into C++ at build time by generate_regmap.py. The data file's 'file' line names the generated header.
file(GLOB_RECURSE QV_REGMAP_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.regmap)
set(QV_REGMAP_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/generate_regmap.py)
foreach(data IN LISTS QV_REGMAP_FILES)
  file(STRINGS ${data} regmapFileLine REGEX "^[ \t]*file[ \t]")
  string(REGEX REPLACE "^[ \t]*file[ \t]+([^ \t#]+).*$" "\\1" regmapHeader "${regmapFileLine}")
  if(regmapHeader STREQUAL "" OR regmapHeader STREQUAL regmapFileLine)
    message(FATAL_ERROR "${data}: no 'file' line")
  endif()
  set(regmapOut ${CMAKE_BINARY_DIR}/generated/${regmapHeader})
  add_custom_command(
    OUTPUT ${regmapOut}.h ${regmapOut}.cpp
    COMMAND ${Python3_EXECUTABLE} ${QV_REGMAP_GENERATOR} ${data} ${regmapOut}.h ${regmapOut}.cpp
    DEPENDS ${data} ${QV_REGMAP_GENERATOR}
    COMMENT "Generating register map ${regmapHeader}"
    VERBATIM)
  list(APPEND QV_API_GENERATED ${regmapOut}.h ${regmapOut}.cpp)
endforeach()
