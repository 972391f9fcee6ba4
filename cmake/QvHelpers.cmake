# The include roots, from the floors of the layering table (tools/layers.txt): every folder a
# floor names under src/, bottom floor first.
function(qv_read_include_roots out table)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines)
  set(roots)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^except[ \t]")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words floor)
    foreach(folder IN LISTS words)
      if(folder MATCHES "^src/")
        if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
          message(FATAL_ERROR "${table}: floor ${floor} names ${folder}, which is no folder")
        endif()
        list(APPEND roots ${CMAKE_SOURCE_DIR}/${folder})
      endif()
    endforeach()
  endforeach()
  set(${out} ${roots} PARENT_SCOPE)
endfunction()

# Two roots holding the same relative path would let one header shadow the other, depending on
# the order of the include directories: refuse it, naming both.
function(qv_check_unique_paths)
  set(entries)
  set(depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(depends)  # run by the check's own test
  endif()
  foreach(root IN LISTS ARGN)
    file(GLOB_RECURSE found ${depends} RELATIVE ${root} ${root}/*.h ${root}/*.hpp ${root}/*.inc ${root}/*.c
         ${root}/*.cpp)
    foreach(path IN LISTS found)
      list(APPEND entries "${path}|${root}")
    endforeach()
  endforeach()
  list(SORT entries)
  set(previousPath)
  set(previousRoot)
  set(clashes)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 root)
    if(path STREQUAL previousPath)
      string(APPEND clashes "\n  ${previousRoot}/${path}\n  ${root}/${path}")
    endif()
    set(previousPath ${path})
    set(previousRoot ${root})
  endforeach()
  if(clashes)
    message(FATAL_ERROR "The same path stands under two include roots; one would shadow the other:${clashes}")
  endif()
endfunction()

# The C++ sources under the given folders.
function(qv_collect_sources out)
  set(result)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A leaf folder's build.cmake adds generated sources and libraries to its deliverable's lists; a
# macro, so that what the pieces set stays in the deliverable's scope.
macro(qv_include_build_pieces folder)
  file(GLOB_RECURSE qvBuildPieces CONFIGURE_DEPENDS ${folder}/build.cmake)
  foreach(qvBuildPiece IN LISTS qvBuildPieces)
    include(${qvBuildPiece})
  endforeach()
endmacro()

# A deliverable exports the names its version script in cmake/exports lists and nothing else: the
# template instances that the standard library and Boost give default visibility stay inside, so
# no copy interposes on another library's and no STB_GNU_UNIQUE symbol keeps the library loaded
# after dlclose.
function(qv_export_only target)
  set(map ${CMAKE_SOURCE_DIR}/cmake/exports/${target}.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# Every shared library of the folder and the folders under it carries the run path $ORIGIN and no
# other, in the build tree too: it finds the libraries beside it wherever the folder is copied.
function(qv_origin_run_paths folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    qv_origin_run_paths(${subfolder})
  endforeach()
endfunction()
