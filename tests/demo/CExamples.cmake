# The C examples as a user builds and runs them: the project in c_example/, configured and built
# against the libraries of LIBRARY_DIR in WORK_DIR, then each program of PROGRAMS run without
# LD_LIBRARY_PATH, with REGISTRY_FILE as its registry file. Each must exit 0, and its output must
# match every pattern of EXPECT_<program>.
#
# With SHIPPED (file names of LIBRARY_DIR), the lib folder is moved as a user moves it: those files,
# links kept as links, go to WORK_DIR/lib, the shared folder SHARE_DIR to WORK_DIR/share and a
# registry file naming them to WORK_DIR; nothing of the build moves. The examples are built against
# that copy, and the dynamic loader must load every one of their libraries that is shipped from it,
# and nothing from LIBRARY_DIR.
#
# Also given: SOURCE_DIR, GENERATOR, C_COMPILER, C_FLAGS.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(libraries ${LIBRARY_DIR})
set(registry ${REGISTRY_FILE})
if(SHIPPED)
  set(libraries ${WORK_DIR}/lib)
  foreach(name IN LISTS SHIPPED)
    if(NOT EXISTS ${LIBRARY_DIR}/${name})
      message(FATAL_ERROR "${name} is not in ${LIBRARY_DIR}")
    endif()
    file(COPY ${LIBRARY_DIR}/${name} DESTINATION ${libraries})
  endforeach()
  file(COPY ${SHARE_DIR}/ DESTINATION ${WORK_DIR}/share)
  file(MAKE_DIRECTORY ${WORK_DIR}/bitfiles/extensions)
  set(registry ${WORK_DIR}/registry.ini)
  file(WRITE ${registry}
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=${WORK_DIR}/share\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Tarvix\\Bitfiles]\nPath=${WORK_DIR}/bitfiles\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Tarvix\\FPGA Extensions Bitfiles]\n"
       "Path=${WORK_DIR}/bitfiles/extensions\n")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/demo/c_example -B ${WORK_DIR}/build -G ${GENERATOR}
                        -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${C_FLAGS}" -DQV_SOURCE_DIR=${SOURCE_DIR}
                        -DQV_LIBRARY_DIR=${libraries}
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT failed)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE failed OUTPUT_VARIABLE log
                  ERROR_VARIABLE log)
endif()
if(failed)
  message(FATAL_ERROR "the C examples did not build against ${libraries}:\n${log}")
endif()

# The loader reports each library it looks for and initializes, on the standard error.
set(loaderReport "")
if(SHIPPED)
  set(loaderReport LD_DEBUG=files)
endif()
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH QV_REGISTRY_FILE=${registry}
                          ${loaderReport} ${WORK_DIR}/build/${program}
                  RESULT_VARIABLE exitCode OUTPUT_VARIABLE printed ERROR_VARIABLE loader)
  message("== ${program}\n${printed}")
  if(NOT exitCode EQUAL 0)
    string(REGEX REPLACE "(^|\n) *[0-9]+:[^\n]*" "" errors "${loader}")
    message(FATAL_ERROR "${program} exited with ${exitCode}\n${errors}")
  endif()
  if(SHIPPED)
    # Each library the loader initializes, by its full path.
    string(REGEX MATCHALL "calling init: [^\n]+" inits "${loader}")
    set(fromCopy "")
    foreach(init IN LISTS inits)
      string(REGEX REPLACE "^calling init: " "" path "${init}")
      get_filename_component(folder ${path} DIRECTORY)
      get_filename_component(name ${path} NAME)
      if(folder STREQUAL libraries)
        list(APPEND fromCopy ${name})
      elseif(name IN_LIST SHIPPED)
        message(FATAL_ERROR "${program} loaded ${path}, not the copy in ${libraries}")
      endif()
    endforeach()
    string(FIND "${loader}" "${LIBRARY_DIR}/" inBuild)
    if(NOT inBuild EQUAL -1)
      set(start 0)
      if(inBuild GREATER 200)
        math(EXPR start "${inBuild} - 200")
      endif()
      string(SUBSTRING "${loader}" ${start} 400 context)
      message(FATAL_ERROR "${program} looked for a library in ${LIBRARY_DIR}:\n...${context}...")
    endif()
    message("${program} loaded from ${libraries}: ${fromCopy}")
  endif()
  foreach(pattern IN LISTS EXPECT_${program})
    if(NOT printed MATCHES "${pattern}")
      message(FATAL_ERROR "nothing ${program} printed matches: ${pattern}")
    endif()
  endforeach()
endforeach()
