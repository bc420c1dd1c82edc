# Shared compile settings and the helpers that tests, benchmarks and fuzzers use.

# Every executable and shared library links with lld where the compiler can use it: the
# default linker takes twice its CPU time over the default build's links and three times
# over the sanitizer build's larger objects. Without lld the compiler's own default
# linker links as before.
option(RHM_USE_LLD "Link with lld when the compiler can use it" ON)
if(RHM_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld RHM_LINKER_LLD)
  if(RHM_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Every target compiles with these warnings (all of them link rhm_options): no
# parameter or local may take a member's or an outer variable's name (-Wshadow). The
# presets the test command builds (default with gcc, asan with clang and its fuzz
# targets, tsan) set RHM_WARNINGS_AS_ERRORS, so that a warning fails the build
# (tests/buildtree checks it with a planted one); a build by hand with a newer
# compiler, which may warn where these did not, builds on without it.
option(RHM_WARNINGS_AS_ERRORS "Compiler warnings fail the build" OFF)
set(RHM_WARNING_FLAGS -Wall -Wextra -Wshadow)
if(RHM_WARNINGS_AS_ERRORS)
  list(APPEND RHM_WARNING_FLAGS -Werror)
endif()
add_library(rhm_options INTERFACE)
target_compile_options(rhm_options INTERFACE ${RHM_WARNING_FLAGS})
if(RHM_SANITIZE)
  target_compile_options(rhm_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rhm_options INTERFACE -fsanitize=address,undefined)
endif()
if(RHM_TSAN)
  target_compile_options(rhm_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(rhm_options INTERFACE -fsanitize=thread)
endif()
if(RHM_FUZZ)
  # The code the fuzz targets link gets coverage instrumentation; only the fuzz
  # targets link the driver. Undefined behaviour stops the run like any other finding.
  # Coverage only steers the fuzzers, so a target that no fuzz target links (a test
  # executable, a library only tests use) goes without it: RHM_NO_FUZZ_COVERAGE, set
  # by rhm_scope_fuzz_coverage below. It costs a tenth of an object's compile time.
  target_compile_options(rhm_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:RHM_NO_FUZZ_COVERAGE>>>:-fsanitize=fuzzer-no-link>)
  target_link_options(rhm_options INTERFACE -fsanitize=address,undefined)
endif()

# rhm_add_every_folder([EXCEPT <names...>]): adds every folder below the current one
# but the named ones (sources or data of the folder itself), in the order of their
# names. A folder without its CMakeLists.txt stops the configuration: nothing below
# is left out quietly.
# rhm_collect_targets(PROPERTY TARGET): one target that builds every target named in the
# global PROPERTY, and TARGET.txt in the build folder listing them a line each, for the
# test command's runs of every benchmark and every fuzz target.
function(rhm_collect_targets property name)
  get_property(_targets GLOBAL PROPERTY ${property})
  add_custom_target(${name})
  if(_targets)
    add_dependencies(${name} ${_targets})
  endif()
  list(JOIN _targets "\n" _lines)
  if(_targets)
    string(APPEND _lines "\n")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/${name}.txt "${_lines}")
endfunction()

function(rhm_add_every_folder)
  cmake_parse_arguments(F "" "" "EXCEPT" ${ARGN})
  file(GLOB _folders LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _folders)
  foreach(_folder IN LISTS _folders)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_folder} AND NOT _folder IN_LIST F_EXCEPT)
      add_subdirectory(${_folder})
    endif()
  endforeach()
endfunction()

# rhm_refuse_target_guards(<folders...>): stops the configuration at an if() on
# TARGET in the CMake files of the folders. Every library and test of the tree is
# always made, so such a guard can only leave something out without a word when a
# name changes. if(NOT TARGET x) alone, before the block that makes x once for many
# callers, is no such guard; the helpers here in cmake/ may ask as they need.
function(rhm_refuse_target_guards)
  set(_found)
  foreach(_folder IN LISTS ARGN)
    file(GLOB_RECURSE _files ${PROJECT_SOURCE_DIR}/${_folder}/CMakeLists.txt ${PROJECT_SOURCE_DIR}/${_folder}/*.cmake)
    foreach(_file IN LISTS _files)
      file(STRINGS ${_file} _lines REGEX "^[ \t]*(else)?if[ \t]*\\((.*[ \t(])?TARGET[ \t)]")
      foreach(_line IN LISTS _lines)
        # if(NOT TARGET x) before the block that makes x makes a shared target once.
        if(_line MATCHES "^[ \t]*if[ \t]*\\([ \t]*NOT[ \t]+TARGET[ \t]+[A-Za-z0-9_.+-]+[ \t]*\\)[ \t]*(#.*)?$")
          continue()
        endif()
        file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_file})
        string(STRIP "${_line}" _line)
        list(APPEND _found "  ${_rel}: ${_line}")
      endforeach()
    endforeach()
  endforeach()
  if(_found)
    list(JOIN _found "\n" _found)
    message(FATAL_ERROR "A guard on a target outside cmake/: every target is always made, so name it "
      "without asking (a missing package stops the configuration with REQUIRED):\n${_found}")
  endif()
endfunction()

# The targets below `dir` and its subfolders, into `out`.
function(rhm_targets_below dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    rhm_targets_below(${_sub} _below)
    list(APPEND _targets ${_below})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# Marks every compiled target that no fuzz target links, directly or through another
# library, with RHM_NO_FUZZ_COVERAGE.
function(rhm_scope_fuzz_coverage)
  get_property(_queue GLOBAL PROPERTY RHM_FUZZERS)
  set(_linked)
  while(_queue)
    list(POP_FRONT _queue _target)
    if(_target IN_LIST _linked OR NOT TARGET ${_target})
      continue()
    endif()
    get_target_property(_aliased ${_target} ALIASED_TARGET)
    if(_aliased)
      set(_target ${_aliased})
    endif()
    list(APPEND _linked ${_target})
    foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_libs ${_target} ${_property})
      foreach(_lib IN LISTS _libs)
        # $<LINK_ONLY:lib> of a static library's private dependencies.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
        if(TARGET ${_lib})
          list(APPEND _queue ${_lib})
        endif()
      endforeach()
    endforeach()
  endwhile()
  rhm_targets_below(${PROJECT_SOURCE_DIR} _all)
  foreach(_target IN LISTS _all)
    get_target_property(_type ${_target} TYPE)
    if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       AND NOT _target IN_LIST _linked)
      set_property(TARGET ${_target} PROPERTY RHM_NO_FUZZ_COVERAGE ON)
    endif()
  endforeach()
endfunction()
if(RHM_FUZZ)
  # After every folder has made its targets.
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL rhm_scope_fuzz_coverage)
endif()

# rhm_add_test(NAME <name> LABEL <label> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; its cases are registered with CTest under <label>,
# and the executable joins the build target check-<label>.
include(GoogleTest)
find_package(GTest REQUIRED)

# The test executables that read bytes from outside (the network, installation and
# user files) besides the engine's: with the engine's they carry the label "asan"
# as well and run under AddressSanitizer + UndefinedBehaviorSanitizer in the asan
# preset (build target check-asan). A name here that no test has any more stops the
# configuration (rhm_check_test_lists below).
set(RHM_ASAN_TESTS
  gamestate_tests
  rpc_tests replica_tests net_core_tests
  renderer_tests sound_tests toolkit_tests
  world_files_tests world_render_tests world_scene_tests world_frame_tests world_icon_tests
  estate_tests app_services_tests objects_tests
  launcher_update_tests launcher_format_tests launcher_startup_tests
  world_character_tests chat_tests
  mainwindow_tests
  creatures_tests
  gamepass_tests gamepass_session_tests
  objects_hobby_tests)

# The test executables' own files may be compiled at another optimisation level than
# the build type's: their code checks rather than computes, and at -Og a test object
# takes a half to two thirds of the compiler's time at -O2. The default preset sets -Og;
# the libraries, programs and benchmarks that the tests exercise keep the build type's
# flags. Empty: the build type's level for the tests as well.
set(RHM_TEST_OPTIMIZE "" CACHE STRING "Optimisation flag of the test executables' own files (empty: the build type's)")
function(rhm_test_optimize target)
  if(RHM_TEST_OPTIMIZE)
    target_compile_options(${target} PRIVATE ${RHM_TEST_OPTIMIZE})
  endif()
endfunction()

# Every test object parses GoogleTest and GoogleMock, a good share of its compile
# time: the test executables share one precompiled header of them. They compile
# with the same flags, which the shared header needs (under -Winvalid-pch a target
# with flags of its own would warn that the header was not used).
option(RHM_TEST_PCH "Test executables share one precompiled GoogleTest header" ON)
function(rhm_use_test_pch target)
  if(NOT RHM_TEST_PCH)
    return()
  endif()
  if(NOT TARGET rhm_test_pch)
    add_executable(rhm_test_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(rhm_test_pch PRIVATE rhm_options GTest::gtest GTest::gmock GTest::gtest_main)
    target_precompile_headers(rhm_test_pch PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
    rhm_test_optimize(rhm_test_pch)
    if(RHM_TEST_BATCHES)
      # The flags of the executables that share the header (rhm_test_unity).
      target_compile_options(rhm_test_pch PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM rhm_test_pch)
  if(CCACHE_PROGRAM)
    # ccache caches objects built with a precompiled header only with these.
    set_property(TARGET ${target} rhm_test_pch PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  endif()
endfunction()

# The files of one test executable parse mostly the same project headers, which is
# most of their compile time: every test executable compiles its files together, a
# few per unit (a file costs about half as much as alone).
#
# FILE-LOCAL NAMES MUST BE DISTINCT WITHIN A TEST EXECUTABLE: a helper, constant or
# fixture in a file's anonymous namespace (or `static`) shares its unit with the
# other files of the same executable, so two files that both define `kHat` or
# `MakeConfig` no longer compile. Name such helpers after the file (`kShopHat`), or
# put one shared definition in a support header when they are truly the same thing.
# (The switch has a new name so that build folders configured while batching was
# off batch too: a cached option keeps its old value.)
#
# A file that cannot share a unit with its neighbours is listed in
# RHM_TEST_UNITY_SKIP by its path below tests/ and compiles alone; an executable
# that cannot be batched at all is listed in RHM_TEST_UNITY_SKIP_TARGETS.
option(RHM_TEST_BATCHES "Test executables compile their files in batches" ON)
# Files per batch; 0 puts each executable's files into one unit, which shows every
# clash within it at once.
set(RHM_TEST_BATCH_SIZE 8 CACHE STRING "Files per batch of a test executable (0: the whole executable in one unit)")
set(RHM_TEST_UNITY_SKIP_TARGETS)
set(RHM_TEST_UNITY_SKIP
  app/GameWindowTest.cpp
  chat/ChatBarTest.cpp
  chat/ChatCallsTest.cpp
  chat/ChatFakes.cpp
  chat/HandPhoneMessagesTest.cpp
  chat/ReceivedChatTest.cpp
  engine_replica/ObjectIdTest.cpp
  gamestate/FishingStateTest.cpp
  gamestate/FurnitureSwitchTest.cpp
  gamestate/HandPhoneStateTest.cpp
  gamestate/OwnFurnitureTest.cpp
  gamestate/RoomFurnitureTest.cpp
  gamestate/TravelStateTest.cpp
  launcher/UnpackTest.cpp
  loading/FrontWindowTest.cpp
  loading/GameSessionTest.cpp
  loading/SceneLifeTest.cpp
  mainwindow/CameraBoxTest.cpp
  mainwindow/HotKeyTest.cpp
  mainwindow/ItemListFrameTest.cpp
  mainwindow/ItemListScene.cpp
  mainwindow/KnockBoxesTest.cpp
  mainwindow/MainWindowItemsTest.cpp
  mainwindow/MainWindowTest.cpp
  mainwindow/MessageBoxTest.cpp
  mainwindow/OptionBoxTest.cpp
  mainwindow/PickingTest.cpp
  mainwindow/RendererPictures.cpp
  objects/ActionStateTest.cpp
  objects/ActionTableTest.cpp
  objects/AtmosphereFurnitureTest.cpp
  objects/CharacterTest.cpp
  objects/DressTest.cpp
  objects/ItemChangeHooksTest.cpp
  objects/PortalTest.cpp
  objects/ReleaseAndSteerTest.cpp
  replica/BadInputTest.cpp
  replica/MembersTest.cpp
  rpc/ClientConnectionTest.cpp
  rpc/GoldenCallTest.cpp
  stage/StudioTwoClientsFrameTest.cpp
  talk/CharacterLabelTest.cpp
  talk/ReceivedOnHarnessTest.cpp
  toolkit/BridgeTest.cpp
  uihobby/FlowerBoxTest.cpp
  uiitems/ItemDetailsTest.cpp
  world/AnimationPackTest.cpp
  world/DataTablesTest.cpp
  world/ItemDatabaseTemplatesTest.cpp
  world/ModelDrawTest.cpp
  world/OldWorldFilesTest.cpp
  world/StudioModelTest.cpp
  world/TerrainPickTest.cpp
  world/ZMeshObjectTest.cpp)
function(rhm_test_unity target)
  if(NOT RHM_TEST_BATCHES)
    return()
  endif()
  if(target IN_LIST RHM_TEST_UNITY_SKIP_TARGETS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RHM_TEST_BATCH_SIZE})
  # A fixture in a file's anonymous namespace is that file's own even when the file
  # is included into a unit, which is what the warning is about.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # Every listed file of this folder, also one added to the target later.
  file(RELATIVE_PATH _here ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(_file IN LISTS RHM_TEST_UNITY_SKIP)
    get_filename_component(_dir ${_file} DIRECTORY)
    if(_dir STREQUAL _here)
      set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/${_file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# The libraries listed here compile their files in batches too: their files parse
# the same client headers, which costs more than their own code. A file that cannot
# share a unit (a macro or a file-local name of its own that a neighbour also uses)
# is listed in RHM_LIBRARY_UNITY_SKIP by its path below the source tree and compiles
# alone. The same rule as for the tests: file-local names distinct within a library.
# Distinct names are for what is truly each file's own: a helper that two files need
# goes into a header of the library (or of a lower one), never into a renamed copy.
set(RHM_LIBRARY_UNITY
  sorvikweb_core
  rhm_rpc rhm_net rhm_replica rhm_app rhm_appdialogs rhm_world rhm_objects rhm_creatures rhm_scene
  rhm_widgets rhm_ui rhm_chat rhm_estate rhm_hobby rhm_items rhm_social rhm_shell
  rhm_launcher rhm_sampledata
  rhm_gameserver
  KWc tarvofl TarvoYSnd tarvofox)
# Not `platform`: it is a static library that several shared libraries link, and each
# takes the members it needs. A batch makes one member of many files, so every shared
# library would carry its own copy of the batch's globals (AddressSanitizer reports
# them as one-definition violations).
# The renderer's fillers for wider vector units give their loops the same names as
# the plain ones on purpose (one per instruction set, picked at run time).
set(RHM_LIBRARY_UNITY_SKIP
  renderer/src/FillersAvx2.cpp
  renderer/src/FillersAvx512.cpp)
# A folder configured with it OFF builds and links every file alone. The test command
# builds none such (its libraries cost what a cold build does): scripts/check-includes
# parses the files a change reaches alone instead, and a header keeps its functions
# inline or templated, so that no file links only beside its batch mates.
option(RHM_LIBRARY_BATCHES "Listed libraries compile their files in batches" ON)
# Files per batch. 0 puts each library's files into one unit, which shows every
# clash of file-local names within a library at once (batches of 8 show only those
# of files that happen to share a batch, and the batches move as files are added).
# The presets that scripts/test builds set 0: a library's headers are parsed once, a
# third of a cold build's library compile time (a folder of 8 suits work on one file).
set(RHM_LIBRARY_BATCH_SIZE 8 CACHE STRING "Files per batch of a batched library (0: the whole library in one unit)")
function(rhm_batch_libraries)
  if(NOT RHM_LIBRARY_BATCHES)
    return()
  endif()
  foreach(_target IN LISTS RHM_LIBRARY_UNITY)
    if(NOT TARGET ${_target})
      message(FATAL_ERROR "RHM_LIBRARY_UNITY names ${_target}, which no folder makes any more")
    endif()
    set_target_properties(${_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RHM_LIBRARY_BATCH_SIZE})
    # A batch includes its files as if they were headers, so GCC takes a file's own
    # anonymous types for a header's (as for the tests above).
    target_compile_options(${_target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    get_target_property(_sources ${_target} SOURCES)
    get_target_property(_source_dir ${_target} SOURCE_DIR)
    foreach(_src IN LISTS _sources)
      get_filename_component(_path ${_src} ABSOLUTE BASE_DIR ${_source_dir})
      file(RELATIVE_PATH _path ${PROJECT_SOURCE_DIR} ${_path})
      if(_path IN_LIST RHM_LIBRARY_UNITY_SKIP)
        set_source_files_properties(${_src} TARGET_DIRECTORY ${_target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
# After every folder has made its targets.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL rhm_batch_libraries)

# How CTest runs a test executable. "case": every GoogleTest case is a CTest test
# of its own, in a process of its own (`ctest -R Suite.Case` picks one). "shards":
# the executable's cases run in RHM_TEST_SHARDS processes (CTest tests
# <name>/<i>of<n>), which saves a start per case; a sanitizer's start costs far
# more than most cases. A failing shard's output names each failed case
# ("[  FAILED  ] Suite.Case"); run one case by hand with --gtest_filter=Suite.Case.
set(RHM_TEST_PROCESSES "case" CACHE STRING "CTest runs each GoogleTest case (case) or a few shards of each executable (shards)")
set_property(CACHE RHM_TEST_PROCESSES PROPERTY STRINGS case shards)
set(RHM_TEST_SHARDS 4 CACHE STRING "Processes per test executable when RHM_TEST_PROCESSES is shards")
# Executables with a case that fails after some other case in the same process
# (state left behind): one process per case until that is mended.
set(RHM_TEST_CASE_PROCESSES)

# The lists of test executables above, checked once every test folder is read: a
# renamed executable would otherwise lose its sanitizer run or its settings quietly.
function(rhm_check_test_lists)
  foreach(_list RHM_ASAN_TESTS RHM_TEST_UNITY_SKIP_TARGETS RHM_TEST_CASE_PROCESSES)
    foreach(_t IN LISTS ${_list})
      if(NOT TARGET ${_t})
        message(FATAL_ERROR "${_list} names ${_t}, which is no test executable any more")
      endif()
    endforeach()
  endforeach()
endfunction()

# Whether `target` links `wanted`, directly or through the libraries it links.
function(rhm_target_links out target wanted)
  set(_todo ${target})
  set(_seen)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(_t ${CMAKE_MATCH_1})
    endif()
    if(_t STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_alias)
      list(APPEND _todo ${_alias})
      continue()
    endif()
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    get_target_property(_ilibs ${_t} INTERFACE_LINK_LIBRARIES)
    foreach(_l IN LISTS _libs _ilibs)
      if(_l AND NOT _l MATCHES "NOTFOUND$")
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The libraries whose process-wide seams every test linking them gets fresh recording
# fakes of (tests/support/FreshSeams.h), each with the file that registers them and
# the libraries those fakes reach beyond it (the place scene's fake makes the local
# character through the scene's game pass).
set(RHM_FRESH_SEAMS "rhm_app=FreshSeamsApp" "rhm_objects=FreshSeamsObjects=rhm_scene" "rhm_scene=FreshSeamsScene"
  "rhm_estate=FreshSeamsEstate" "rhm_ui=FreshSeamsUi" "rhm_replica=FreshSeamsReplica"
  "rhm_creatures=FreshSeamsCreatures" "tarvofox=FreshSeamsToolkit=rhm_test_recorder")
function(rhm_link_fresh_seams target)
  foreach(_pair IN LISTS RHM_FRESH_SEAMS)
    string(REPLACE "=" ";" _pair "${_pair}")
    list(GET _pair 0 _lib)
    list(GET _pair 1 _file)
    set(_reach)
    list(LENGTH _pair _fields)
    if(_fields GREATER 2)
      list(SUBLIST _pair 2 -1 _reach)
    endif()
    if(NOT TARGET ${_lib})
      message(FATAL_ERROR "RHM_FRESH_SEAMS names ${_lib}, which no folder makes any more")
    endif()
    rhm_target_links(_links ${target} ${_lib})
    if(NOT _links)
      continue()
    endif()
    set(_seams rhm_test_fresh_${_lib})
    if(NOT TARGET ${_seams})
      add_library(${_seams} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/${_file}.cpp)
      target_include_directories(${_seams} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
      target_link_libraries(${_seams} PRIVATE ${_lib} ${_reach} rhm_fresh_seams rhm_options GTest::gtest)
    endif()
    target_link_libraries(${target} PRIVATE ${_seams})
  endforeach()
endfunction()

# The registry of those seams (tests/support/FreshSeams.h), from which the starts of
# the tests, the fuzz targets and the benchmarks install them; made by the first that
# needs it.
function(rhm_fresh_seam_registry)
  if(NOT TARGET rhm_fresh_seams)
    add_library(rhm_fresh_seams STATIC ${PROJECT_SOURCE_DIR}/tests/support/FreshSeams.cpp)
    target_include_directories(rhm_fresh_seams PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(rhm_fresh_seams PRIVATE rhm_options)
  endif()
endfunction()

# Links `target` with the fresh seams of the libraries it links, once the whole tree
# is read, so that links added after this call count too. (A deferred call reads its
# arguments when it runs: the name is written in now.)
function(rhm_defer_fresh_seams target)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL rhm_link_fresh_seams [[${target}]])")
endfunction()

function(rhm_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET rhm_test_main)
    rhm_fresh_seam_registry()
    add_library(rhm_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(rhm_test_main PUBLIC rhm_fresh_seams PRIVATE rhm_options GTest::gtest GTest::gmock)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} rhm_options GTest::gtest GTest::gmock rhm_test_main)
  rhm_defer_fresh_seams(${T_NAME})
  rhm_test_optimize(${T_NAME})
  rhm_use_test_pch(${T_NAME})
  rhm_test_unity(${T_NAME})
  set(_asan FALSE)
  if(T_LABEL STREQUAL "engine" OR T_NAME IN_LIST RHM_ASAN_TESTS)
    set(_asan TRUE)
  endif()
  set(_shards FALSE)
  if(RHM_TEST_PROCESSES STREQUAL "shards" AND NOT T_NAME IN_LIST RHM_TEST_CASE_PROCESSES)
    set(_shards TRUE)
  endif()
  if(_shards)
    set(_labels ${T_LABEL})
    if(_asan)
      list(APPEND _labels asan)
    endif()
    foreach(_i RANGE 1 ${RHM_TEST_SHARDS})
      math(EXPR _index "${_i} - 1")
      set(_shard ${T_NAME}/${_i}of${RHM_TEST_SHARDS})
      add_test(NAME ${_shard} COMMAND ${T_NAME} --gtest_brief=1
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      # A shard holds many cases: its time limit is the sum a slow one may need.
      set_tests_properties(${_shard} PROPERTIES LABELS "${_labels}" TIMEOUT 1800
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${RHM_TEST_SHARDS};GTEST_SHARD_INDEX=${_index}")
    endforeach()
  else()
    gtest_discover_tests(${T_NAME}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${T_LABEL} TIMEOUT 120
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(_asan AND NOT _shards)
    # The discovered tests get their labels from a list the discovery cannot pass
    # on, so a second file, read by CTest after the discovered tests, adds "asan".
    set(_asan_labels ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_asan_labels.cmake)
    file(WRITE ${_asan_labels}
      "foreach(t IN LISTS ${T_NAME}_TESTS)\n"
      "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABEL};asan\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_asan_labels})
  endif()
  if(_asan)
    if(NOT TARGET check-asan)
      add_custom_target(check-asan)
    endif()
    add_dependencies(check-asan ${T_NAME})
  endif()
  if(NOT TARGET check-${T_LABEL})
    add_custom_target(check-${T_LABEL})
  endif()
  add_dependencies(check-${T_LABEL} ${T_NAME})
endfunction()

# Tests that start a Python script run the interpreter by its own path: a version
# manager's stand-in found first in PATH can cost seconds at every start.
if(NOT RHM_PYTHON3)
  execute_process(COMMAND python3 -c "import sys; print(sys.executable)"
    OUTPUT_VARIABLE _python3 OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _python3_rc)
  if(NOT _python3_rc EQUAL 0 OR NOT _python3)
    set(_python3 python3)
  endif()
  set(RHM_PYTHON3 ${_python3} CACHE FILEPATH "The Python interpreter that tests start")
endif()

# rhm_add_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...>)
# The sources define FuzzOneInput (fuzz/FuzzTarget.h); the shared start, whose objects
# join every fuzz target whole, owns libFuzzer's entry and installs fresh seams before
# each input.
function(rhm_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET rhm_fuzz_start)
    rhm_fresh_seam_registry()
    add_library(rhm_fuzz_start OBJECT ${PROJECT_SOURCE_DIR}/fuzz/FuzzStart.cpp)
    target_link_libraries(rhm_fuzz_start PUBLIC rhm_fresh_seams PRIVATE rhm_options)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} rhm_fuzz_start rhm_options)
  rhm_defer_fresh_seams(${F_NAME})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  # Every fuzzer lands in one folder, where the fuzz smoke of scripts/test runs it.
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY RHM_FUZZERS ${F_NAME})
endfunction()
