# The source tree mirrors the installed shared folder under share/. The build copies it to
# <build>/share and writes <build>/registry.ini naming that folder as the shared directory, so
# that tests and the demo find it through QV_REGISTRY_FILE.
file(GLOB_RECURSE QV_SHARE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/share/*)
set(QV_SHARE_OUTPUTS)
foreach(source IN LISTS QV_SHARE_SOURCES)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/share ${source})
  set(output ${CMAKE_BINARY_DIR}/share/${relative})
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
                     DEPENDS ${source} VERBATIM)
  list(APPEND QV_SHARE_OUTPUTS ${output})
endforeach()
add_custom_target(qvshare ALL DEPENDS ${QV_SHARE_OUTPUTS})

set(QV_SHARE_DIR ${CMAKE_BINARY_DIR}/share)
set(QV_REGISTRY_FILE ${CMAKE_BINARY_DIR}/registry.ini)
# The plug-in's bitfile folders (written without the trailing separator the plug-in adds).
set(QV_BITFILE_DIR ${CMAKE_BINARY_DIR}/bitfiles)
set(QV_EXTENSION_BITFILE_DIR ${CMAKE_BINARY_DIR}/bitfiles/extensions)
file(MAKE_DIRECTORY ${QV_BITFILE_DIR} ${QV_EXTENSION_BITFILE_DIR})
file(CONFIGURE OUTPUT ${QV_REGISTRY_FILE}
     CONTENT "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=@QV_SHARE_DIR@\n\
[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Tarvix\\Bitfiles]\nPath=@QV_BITFILE_DIR@\n\
[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Tarvix\\FPGA Extensions Bitfiles]\nPath=@QV_EXTENSION_BITFILE_DIR@\n"
     @ONLY)
