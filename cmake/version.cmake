# The version of the program, its names, and the version information of its executables.
# The version is the CMake project's (3.2.0 and the build number): the executables' version
# resources and the installer package take it from there.

set(OSTRA_PRODUCT_NAME "OSTRA v3.2 control desk")
set(OSTRA_COMPANY "TARNEX")
set(OSTRA_COPYRIGHT "Copyright (C) 2026 TARNEX")

# The packaging script reads the version of a configured tree here.
file(WRITE ${CMAKE_BINARY_DIR}/ostra-version.txt "${PROJECT_VERSION}\n")

# ostra_version_resource(TARGET DESCRIPTION FILE_NAME): gives an executable its version
# information, with the description that the file's properties show and its file name:
#   ostra_version_resource(ostradesk "OSTRA v3.2 control desk" ostradesk.exe)
function(ostra_version_resource target description file_name)
  set(OSTRA_FILE_DESCRIPTION "${description}")
  set(OSTRA_ORIGINAL_FILENAME "${file_name}")
  set(OSTRA_INTERNAL_NAME "${target}")
  set(rc ${CMAKE_BINARY_DIR}/version/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/res/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
