# The C examples as a user builds and runs them: the project in c_example/, configured and built
# against the libraries of LIBRARY_DIR in WORK_DIR, then each program of PROGRAMS run without
# LD_LIBRARY_PATH, with REGISTRY_FILE as its registry file. Each must exit 0, and its output must
# match every pattern of EXPECT_<program>.
#
# Also given: SOURCE_DIR, GENERATOR, C_COMPILER, C_FLAGS.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(libraries ${LIBRARY_DIR})
set(registry ${REGISTRY_FILE})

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

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH QV_REGISTRY_FILE=${registry}
                          ${WORK_DIR}/build/${program}
                  RESULT_VARIABLE exitCode OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
  message("== ${program}\n${printed}")
  if(NOT exitCode EQUAL 0)
    message(FATAL_ERROR "${program} exited with ${exitCode}\n${errors}")
  endif()
  foreach(pattern IN LISTS EXPECT_${program})
    if(NOT printed MATCHES "${pattern}")
      message(FATAL_ERROR "nothing ${program} printed matches: ${pattern}")
    endif()
  endforeach()
endforeach()
