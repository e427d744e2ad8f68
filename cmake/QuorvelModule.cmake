# Gives a target one precompiled header from cmake/pch. Files that include oneTBB keep their own
# include order: Qt's `emit` keyword breaks oneTBB's headers when they come after Qt's.
function(quorvel_precompile target header)
  if(NOT QUORVEL_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${header})
  foreach(source ${ARGN})
    file(STRINGS ${source} tbb_includes REGEX "#include <(tbb|oneapi)/")
    if(tbb_includes)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Moc's step depends only on the headers it saw last time, so a header with Q_OBJECT added to an
# existing build folder never got its moc file and the link failed. When the list of a target's
# headers changes, its step is made to run again.
function(quorvel_rerun_moc_on_new_headers target)
  set(headers ${ARGN})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  string(SHA1 digest "${headers}")
  set(digest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen_headers.sha1)
  set(previous "")
  if(EXISTS ${digest_file})
    file(READ ${digest_file} previous)
  endif()
  if(NOT previous STREQUAL digest)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  file(WRITE ${digest_file} ${digest})
endfunction()

# One library per module, its sources found by glob so that adding a file needs no CMake edit.
# A module with no sources yet is an interface library carrying its include path.
function(quorvel_module name)
  cmake_parse_arguments(ARG "NO_QT" "DIR" "EXCLUDE;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    quorvel_rerun_moc_on_new_headers(${name} ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(ARG_NO_QT)
      quorvel_precompile(${name} StdPch.h ${cpp})
    else()
      quorvel_precompile(${name} QtPch.h ${cpp})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# One test program per folder of tests/, each test registered with ctest under the module's labels
# (one label, or a list such as "image;engine"). Qt tests run on the offscreen platform unless a
# test sets its own.
function(quorvel_tests dir labels)
  cmake_parse_arguments(ARG "QT" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" exe "test_${dir}")
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_QT)
    quorvel_precompile(${exe} QtPch.h ${sources})
  else()
    quorvel_precompile(${exe} StdPch.h ${sources})
  endif()
  if(ARG_QT)
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} quorvel_test_support_qt GTest::gmock)
  else()
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} quorvel_test_support GTest::gmock)
  endif()
  # A list of labels passes through three list expansions on its way to the discovered tests
  # (here, the discovery script, its set_tests_properties); its separators are escaped for each.
  string(REPLACE ";" "\\\\\\\\\\\\\\;" labels "${labels}")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()
