# The translator's Lua runtime comes from Debian and is linked; its scripts are embedded at
# build time as byte arrays so that texts in other code pages stay byte-exact. They are embedded
# as bytecode, which a translator loads without parsing, compiled by compile_script built for the
# target; a cross build with no emulator to run it embeds them as text.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QVLUA REQUIRED IMPORTED_TARGET lua5.1 lua5.1-filesystem lua5.1-cjson)
list(APPEND QV_SHARED_LINK_LIBS PkgConfig::QVLUA)

# Package files embedded as they are installed (never copied into the tree).
find_file(QV_DKJSON_LUA dkjson.lua PATHS /usr/share/lua/5.1 NO_DEFAULT_PATH REQUIRED)
find_file(QV_CJSON_UTIL_LUA util.lua PATHS /usr/share/lua/5.1/cjson NO_DEFAULT_PATH REQUIRED)

set(QV_XLATOR_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QV_XLATOR_SCRIPTS
  json=${QV_XLATOR_DIR}/scripts/json.lua+${QV_DKJSON_LUA}
  util=${QV_CJSON_UTIL_LUA}
  commonTerms_eng=${QV_XLATOR_DIR}/scripts/commonTerms_eng.lua
  commonTerms_jpn=${QV_XLATOR_DIR}/scripts/commonTerms_jpn.lua
  commonTerms_kor=${QV_XLATOR_DIR}/scripts/commonTerms_kor.lua
  commonTerms_chs=${QV_XLATOR_DIR}/scripts/commonTerms_chs.lua
  commonTerms_fra=${QV_XLATOR_DIR}/scripts/commonTerms_fra.lua
  commonTerms_deu=${QV_XLATOR_DIR}/scripts/commonTerms_deu.lua
  qvmxl_defaultAttrTable=${QV_XLATOR_DIR}/scripts/qvmxl_defaultAttrTable.lua
  mxlator=${QV_XLATOR_DIR}/scripts/mxlator.lua
  qvmxl_utilities=${QV_XLATOR_DIR}/scripts/qvmxl_utilities.lua
  Tarvix_attributes_eng=${QV_XLATOR_DIR}/scripts/Tarvix_attributes_eng.lua
  Tarvix_attributes_jpn=${QV_XLATOR_DIR}/scripts/Tarvix_attributes_jpn.lua
  qvxlatorlua=${QV_XLATOR_DIR}/scripts/qvxlatorlua.lua)
set(QV_XLATOR_SCRIPT_DEPS ${QV_DKJSON_LUA} ${QV_CJSON_UTIL_LUA})
foreach(entry IN LISTS QV_XLATOR_SCRIPTS)
  if(entry MATCHES "^[^=]+=(.*)$")
    string(REPLACE "+" ";" files "${CMAKE_MATCH_1}")
    list(APPEND QV_XLATOR_SCRIPT_DEPS ${files})
  endif()
endforeach()
list(REMOVE_DUPLICATES QV_XLATOR_SCRIPT_DEPS)

set(QV_XLATOR_COMPILER)
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  add_executable(qvxlator_compile_script ${QV_XLATOR_DIR}/compile_script.c)
  target_link_libraries(qvxlator_compile_script PRIVATE PkgConfig::QVLUA)
  # Build tools stay out of bin/, which holds only the programs `./run demo` runs.
  set_target_properties(qvxlator_compile_script PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(QV_XLATOR_COMPILER
    --compiler ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:qvxlator_compile_script> --)
  list(APPEND QV_XLATOR_SCRIPT_DEPS qvxlator_compile_script)
endif()

set(QV_XLATOR_EMBEDDED ${CMAKE_BINARY_DIR}/generated/xlator/EmbeddedScripts.cpp)
add_custom_command(
  OUTPUT ${QV_XLATOR_EMBEDDED}
  COMMAND ${Python3_EXECUTABLE} ${QV_XLATOR_DIR}/embed_scripts.py ${QV_XLATOR_COMPILER}
          ${QV_XLATOR_EMBEDDED} ${QV_XLATOR_SCRIPTS}
  DEPENDS ${QV_XLATOR_DIR}/embed_scripts.py ${QV_XLATOR_SCRIPT_DEPS}
  COMMENT "Embedding translator scripts"
  VERBATIM)
list(APPEND QV_SHARED_GENERATED ${QV_XLATOR_EMBEDDED})
