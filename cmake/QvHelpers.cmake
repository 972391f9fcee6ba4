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

# A deliverable exports the names its version script in cmake/exports lists and nothing else: the
# template instances that the standard library and Boost give default visibility stay inside, so
# no copy interposes on another library's and no STB_GNU_UNIQUE symbol keeps the library loaded
# after dlclose.
function(qv_export_only target)
  set(map ${CMAKE_SOURCE_DIR}/cmake/exports/${target}.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
