# Source collection by folder: a new folder under src/ needs no edit here.
function(qv_collect_sources out)
  set(result)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Everything under src/ that the other deliverables do not own.
function(qv_collect_api_sources out)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
  foreach(folder IN LISTS ARGN)
    list(FILTER all EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${folder}/")
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
