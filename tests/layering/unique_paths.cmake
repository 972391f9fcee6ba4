# Runs the configure-time check of the include roots over the fixture, whose two roots both hold
# c/Same.h: the check must refuse and name both files.
include(${QV_SOURCE_DIR}/cmake/QvHelpers.cmake)
qv_check_unique_paths(${QV_FIXTURE}/src/low ${QV_FIXTURE}/src/high)
