# One static library per source folder. A folder links only the folders below it in the
# layering, so a call the wrong way fails to link; tests/layering checks the includes.

set(MOLTRANE_WARNINGS -Wall -Wextra -Wpedantic)
# GCC 12 at -O3 reports overlapping copies (-Wrestrict) inside std::string's own inlined code,
# where none can happen: the optimised builds, which every set-up command makes, leave it out.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND MOLTRANE_WARNINGS $<$<CONFIG:Release,RelWithDebInfo>:-Wno-restrict>)
endif()
if(MOLTRANE_WERROR)
  list(APPEND MOLTRANE_WARNINGS -Werror)
  # GCC 12 at -O3 reports overlapping copies (-Wrestrict) and unset members
  # (-Wmaybe-uninitialized) inside std::string's own inlined code where none can happen; they
  # stay warnings there rather than stopping the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND MOLTRANE_WARNINGS -Wno-error=restrict -Wno-error=maybe-uninitialized)
  endif()
endif()

add_library(moltrane_options INTERFACE)
target_compile_options(moltrane_options INTERFACE ${MOLTRANE_WARNINGS})
target_include_directories(moltrane_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(MOLTRANE_SANITIZE)
  target_compile_options(moltrane_options INTERFACE -fsanitize=address,undefined
                         -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(moltrane_options INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz targets steer by the edges they reach in the code under test, so that code carries
# the coverage hooks too (the targets themselves link the fuzzer's runtime).
if(MOLTRANE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(moltrane_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# moltrane_layer(NAME DEPS...) builds src/NAME/*.cpp into the library moltrane_NAME.
function(moltrane_layer name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  # A folder that holds only headers so far is an interface library.
  if(sources)
    add_library(moltrane_${name} STATIC ${sources})
    set(scope PUBLIC)
    # The default build, optimised with debug information, is what the set-up commands build
    # and install: its code is optimised as far as the release's, since a dry run of every
    # program before it goes to the machine takes a seventh longer at -O2. Given after the
    # build type's own flags, so it is the level that holds; the tests' own code keeps -O2.
    target_compile_options(moltrane_${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O3>)
  else()
    add_library(moltrane_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(moltrane_${name} ${scope} moltrane_options)
  foreach(dep IN LISTS ARGN)
    if(TARGET moltrane_${dep})
      target_link_libraries(moltrane_${name} ${scope} moltrane_${dep})
    else()
      target_link_libraries(moltrane_${name} ${scope} ${dep})
    endif()
  endforeach()
endfunction()

# moltrane_layer_tests(NAME LIBS...) builds tests/NAME/*.cpp into one GoogleTest binary.
function(moltrane_layer_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  # Tables of cases leave trailing fields at their defaults on purpose. Set on the sources so
  # the flag comes after the warning set of the libraries (clang honours the last one).
  set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -Wno-missing-field-initializers)
  target_link_libraries(${name}_tests PRIVATE ${ARGN} moltrane_testsupport GTest::gtest_main
                        GTest::gmock)
  gtest_discover_tests(${name}_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_TIMEOUT 60)
endfunction()
