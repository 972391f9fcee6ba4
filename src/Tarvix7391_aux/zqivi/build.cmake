# The IVI wrapper's operations: the slot table joined with the engine header's function list.
set(QV_ZQIVI_OPERATIONS ${CMAKE_BINARY_DIR}/generated/zqivi/IviWrapperOperations.h)
add_custom_command(
  OUTPUT ${QV_ZQIVI_OPERATIONS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/generate_operations.py
          ${CMAKE_SOURCE_DIR}/standins/qvivi/include/qvivi.h ${CMAKE_CURRENT_LIST_DIR}/IviWrapperOperations.txt
          ${QV_ZQIVI_OPERATIONS}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/generate_operations.py ${CMAKE_CURRENT_LIST_DIR}/IviWrapperOperations.txt
          ${CMAKE_SOURCE_DIR}/standins/qvivi/include/qvivi.h
  COMMENT "Generating the IVI wrapper's operations"
  VERBATIM)
list(APPEND QV_AUX_GENERATED ${QV_ZQIVI_OPERATIONS})
