# Options shared by every target of the project: language level, warnings,
# explicit byte/text conversions, and the build helpers (ccache, sanitizers).

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_AUTOMOC OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_library(qnv_options INTERFACE)
target_compile_options(qnv_options INTERFACE -Wall -Wextra)
target_compile_definitions(qnv_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING)
target_include_directories(qnv_options INTERFACE "${PROJECT_SOURCE_DIR}/src")

if(QNV_SANITIZE)
  target_compile_options(qnv_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(qnv_options INTERFACE -fsanitize=address,undefined)
endif()

# qnv_library(<name> SOURCES ... LIBS ... [PCH headers...])
# One library per source folder; dependencies point down the layers.
function(qnv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PCH" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC qnv_options ${ARG_LIBS})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# qnv_test(<name> SOURCES ... LIBS ... [LABELS ...] [MAIN <library>])
# One GoogleTest executable; each test case becomes a CTest test. MAIN names
# the library that holds main() (default qnv_testmain, a QCoreApplication;
# widget tests use qnv_uitestmain, a QApplication).
function(qnv_test name)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN qnv_testmain)
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qnv_options ${ARG_LIBS} GTest::gtest GTest::gmock ${ARG_MAIN})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
