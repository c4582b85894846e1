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
find_program(QNV_ENV_PROGRAM env)
# A build configured with ccache turned off (CCACHE_DISABLE set, as CI does)
# runs the compiler without a launcher: each launcher was a process start per
# compile, and process starts are dear on the CI machines. Such a build keeps
# it off until it is configured again without CCACHE_DISABLE.
set(QNV_CCACHE_OFF FALSE)
if(DEFINED ENV{CCACHE_DISABLE} AND NOT "$ENV{CCACHE_DISABLE}" MATCHES "^(|0|[Ff][Aa][Ll][Ss][Ee]|[Nn][Oo])$")
  set(QNV_CCACHE_OFF TRUE)
endif()
if(CCACHE_PROGRAM AND QNV_ENV_PROGRAM AND NOT QNV_CCACHE_OFF)
  # Sources compiled on a precompiled header are cacheable only with these
  # sloppinesses; nothing here reads __DATE__ or __TIME__. env(1) sets them
  # (`cmake -E env` cost a sixth of a CPU-second per compile to start).
  set(CMAKE_CXX_COMPILER_LAUNCHER "${QNV_ENV_PROGRAM}"
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    "${CCACHE_PROGRAM}")
endif()

# LLVM's linker where it is installed: the test executables, the application
# and the fuzz replays link in a third of the CPU time GNU ld takes.
find_program(QNV_LLD ld.lld)
if(QNV_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(-fuse-ld=lld)
endif()

add_library(qnv_options INTERFACE)
target_compile_options(qnv_options INTERFACE -Wall -Wextra)
target_compile_definitions(qnv_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING)

# The sanitizers instrument the code under test. Test code itself (targets
# with the QNV_TEST_CODE property: the test executables, their mains, the
# peer launcher and the test precompiled headers) is compiled without them:
# GoogleTest's expanded assertions took twice as long to compile
# instrumented, half of the sanitizer build, and found nothing of ours. It
# still links the runtimes, so every allocation is checked.
if(QNV_SANITIZE)
  target_compile_options(qnv_options INTERFACE -fno-omit-frame-pointer
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:QNV_TEST_CODE>>>:-fsanitize=address$<COMMA>undefined;-fno-sanitize-recover=undefined>")
  target_link_options(qnv_options INTERFACE -fsanitize=address,undefined)
endif()

# Precompiled headers are shared: a few carrier libraries each compile one
# header set once, and every target of that kind reuses it. One header per
# target cost a 150-200 MB file and a compile that ccache cannot keep, for
# every library and test executable. A carrier links what its users link
# (qnv_options, the Qt modules), so the compile options and the Qt module
# defines the headers test are the same on both sides.
set(QNV_PCH_EMPTY "${CMAKE_BINARY_DIR}/qnv_pch_empty.cpp")
file(WRITE "${QNV_PCH_EMPTY}" "// Carrier of a shared precompiled header.\n")

function(qnv_pch_carrier name)
  cmake_parse_arguments(ARG "" "" "LINKS;HEADERS" ${ARGN})
  add_library(${name} STATIC "${QNV_PCH_EMPTY}")
  target_link_libraries(${name} PUBLIC qnv_options ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  if(name MATCHES "test$")
    target_compile_options(${name} PRIVATE ${QNV_TEST_COMPILE_OPTIONS})
    set_target_properties(${name} PROPERTIES QNV_TEST_CODE ON)
  endif()
endfunction()

# Carriers are made on first use: the Qt and GoogleTest packages are found
# only where the first target needs them.
function(qnv_reuse_pch target carrier)
  if(NOT TARGET ${carrier})
    set(core <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QVariant>
             <QtCore/QObject> <QtCore/QPointer> <functional> <memory> <vector>)
    set(widgets <QtGui/QColor> <QtGui/QFont> <QtGui/QImage> <QtGui/QPainter>
                <QtGui/QMouseEvent> <QtWidgets/QApplication> <QtWidgets/QWidget>)
    set(tests <gtest/gtest.h> <QtCore/QDir> <QtCore/QFile> <QtCore/QCoreApplication>)
    if(carrier STREQUAL "qnv_pch_core")
      qnv_pch_carrier(${carrier} LINKS Qt6::Core HEADERS ${core})
    elseif(carrier STREQUAL "qnv_pch_widgets")
      qnv_pch_carrier(${carrier} LINKS Qt6::Core Qt6::Gui Qt6::Widgets HEADERS ${core} ${widgets})
    elseif(carrier STREQUAL "qnv_pch_test")
      qnv_pch_carrier(${carrier} LINKS Qt6::Core GTest::gtest HEADERS ${core} ${tests})
    elseif(carrier STREQUAL "qnv_pch_uitest")
      qnv_pch_carrier(${carrier} LINKS Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest
        HEADERS ${core} ${widgets} ${tests})
    else()
      message(FATAL_ERROR "no precompiled header carrier ${carrier}")
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${carrier})
endfunction()

# qnv_add_library(<target> <folder> [SOURCES ...] [LINKS ...] [PRIVATE_LINKS ...] [PCH ...] [BATCH <n>])
#
# One static library per folder of src/ (<folder> relative to src/, e.g.
# ui/charts); SOURCES default to the folder's *.cpp and *.h.
#
# In a unity build a library is one batch (BATCH <n> makes batches of n
# sources): a fifth to two fifths less CPU time than batches of eight, for
# the precompiled header loaded and the shared headers' inline code compiled
# once per library; the largest (platform/ui, 48 sources) takes the compiler
# under 1 GB. So file-local names must be unique within the library.
#
# Include roots: src/ is on no target's include path. Each library gets its
# own root (<build>/include/<target>/) holding links to its folder's headers
# under their src/ paths, so `#include "ui/charts/Foo.h"` still reads from
# src/. A target sees its own root and the roots of what it links: LINKS are
# public (this folder's headers include them, so its users see them too),
# PRIVATE_LINKS only its sources see. An include of a folder that is not
# declared this way does not build.
function(qnv_add_library name folder)
  cmake_parse_arguments(ARG "" "BATCH" "SOURCES;LINKS;PRIVATE_LINKS;PCH" ${ARGN})
  if(NOT ARG_BATCH)
    set(ARG_BATCH 0)
  endif()
  set(dir "${PROJECT_SOURCE_DIR}/src/${folder}")
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  endif()
  # One link per header rather than one for the folder: a folder may hold
  # another target's folder (platform/ui inside platform).
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/${folder}")
  file(GLOB headers CONFIGURE_DEPENDS "${dir}/*.h")
  foreach(header IN LISTS headers)
    get_filename_component(file "${header}" NAME)
    file(CREATE_LINK "${header}" "${root}/${folder}/${file}" SYMBOLIC)
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
  target_include_directories(${name} PUBLIC "$<BUILD_INTERFACE:${root}>")
  target_link_libraries(${name} PUBLIC qnv_options ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  if(ARG_PCH)
    # The header list only says which kind of precompiled header the folder
    # wants: Qt Core alone, or the widget headers as well.
    if(ARG_PCH MATCHES "<Qt(Gui|Widgets)/")
      qnv_reuse_pch(${name} qnv_pch_widgets)
    else()
      qnv_reuse_pch(${name} qnv_pch_core)
    endif()
  endif()
endfunction()

# qnv_test(<name> SOURCES ... LIBS ... [LABELS ...] [MAIN <library>]
#           [SHARDS <n>] [BATCH <n>] [ISOLATED <Suite.Case> ...] [SECRET_SERVICE <Suite.Case> ...]
#           [X_SERVER <Suite.Case> ...])
# One GoogleTest executable. MAIN names the library that holds main()
# (default qnv_testmain, a QCoreApplication; widget tests use
# qnv_uitestmain, a QApplication). Every test executable is built on a
# precompiled header of GoogleTest and Qt (with the widget headers for
# widget tests): the tests' own sources are most of the build.
#
# By default each test case becomes a CTest test, which suits running one
# case while working on it. With QNV_GROUP_TESTS (the CI script) the
# executable runs as SHARDS CTest tests (GoogleTest's own sharding, default
# 2) instead: starting a process, its application object and fonts for each
# of two thousand cases cost three quarters of the tests' CPU time. The
# ISOLATED cases always run in a process of their own (a case that measures
# a fresh process, for example). SECRET_SERVICE cases need a desktop Secret
# Service: they run on their own under tests/scripts/with-secret-service.sh
# (a private D-Bus session with GNOME Keyring) and are left out of the
# shards; without it (the per-case tests) they skip themselves. X_SERVER
# cases need the desktop's own window system: they run on their own under
# tests/scripts/with-x-server.sh (Xvfb, Qt's xcb platform), likewise.
# Test code is compiled without optimisation: GoogleTest's templates made the
# tests more than half of the build at -O2 (about twice as long to compile),
# while the tests' time goes to the code under test, which keeps the build
# type's flags. The test precompiled headers are made the same way.
set(QNV_TEST_COMPILE_OPTIONS -O0)
# In the sanitizer build test code is not instrumented and its line tables
# (the build type's -g1) made its compile an eighth longer; a report's stack
# still names the test's functions, and the lines of the code under test.
if(QNV_SANITIZE)
  list(APPEND QNV_TEST_COMPILE_OPTIONS -g0)
endif()
option(QNV_GROUP_TESTS "Run each test executable as a few shards instead of one process per case" OFF)
function(qnv_test name)
  cmake_parse_arguments(ARG "" "MAIN;SHARDS;BATCH" "SOURCES;LIBS;LABELS;ISOLATED;SECRET_SERVICE;X_SERVER" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN qnv_testmain)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 2)
  endif()
  if(NOT ARG_BATCH)
    set(ARG_BATCH 0)
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qnv_options ${ARG_LIBS} GTest::gtest GTest::gmock ${ARG_MAIN})
  target_compile_options(${name} PRIVATE ${QNV_TEST_COMPILE_OPTIONS})
  # In a unity build a test executable is one batch (BATCH <n> makes batches
  # of n sources): its sources instantiate the same GoogleTest and Qt
  # templates, and compiling them together cost about half the CPU time of
  # batches of eight. A target whose one batch takes the compiler far more
  # memory (and time) than two sets BATCH.
  set_target_properties(${name} PROPERTIES QNV_TEST_CODE ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
  if(ARG_MAIN STREQUAL "qnv_uitestmain")
    qnv_reuse_pch(${name} qnv_pch_uitest)
  else()
    qnv_reuse_pch(${name} qnv_pch_test)
  endif()
  foreach(test IN LISTS ARG_SECRET_SERVICE)
    add_test(NAME ${test}/secret-service
      COMMAND bash "${PROJECT_SOURCE_DIR}/tests/scripts/with-secret-service.sh"
              $<TARGET_FILE:${name}> --gtest_brief=1 --gtest_filter=${test})
    set_tests_properties(${test}/secret-service PROPERTIES
      LABELS "${ARG_LABELS}" TIMEOUT 1500 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endforeach()
  # Each on a virtual X server of its own, in a process of its own.
  foreach(test IN LISTS ARG_X_SERVER)
    add_test(NAME ${test}/x-server
      COMMAND bash "${PROJECT_SOURCE_DIR}/tests/scripts/with-x-server.sh"
              $<TARGET_FILE:${name}> --gtest_brief=1 --gtest_filter=${test})
    set_tests_properties(${test}/x-server PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 1500)
  endforeach()
  if(NOT QNV_GROUP_TESTS)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    return()
  endif()
  set(environment QT_QPA_PLATFORM=offscreen GTEST_TOTAL_SHARDS=${ARG_SHARDS})
  set(apart ${ARG_ISOLATED} ${ARG_SECRET_SERVICE} ${ARG_X_SERVER})
  if(apart)
    list(JOIN apart ":" isolated)
    list(APPEND environment "GTEST_FILTER=-${isolated}")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}/${shard} PROPERTIES
      LABELS "${ARG_LABELS}" TIMEOUT 1500
      ENVIRONMENT "${environment};GTEST_SHARD_INDEX=${shard}")
  endforeach()
  foreach(test IN LISTS ARG_ISOLATED)
    add_test(NAME ${test} COMMAND ${name} --gtest_brief=1 --gtest_filter=${test})
    set_tests_properties(${test} PROPERTIES
      LABELS "${ARG_LABELS}" TIMEOUT 1500 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endforeach()
endfunction()
