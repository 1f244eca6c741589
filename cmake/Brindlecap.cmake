# Project-wide helpers: sanitizers, test registration, optional subfolders.

if(BRINDLECAP_SANITIZE)
    # No vptr check: the web engine's own items (in the window's item tree beside ours) come from a
    # library built without type information, so any member call on one from our code, a walk of
    # the item tree say, reads as a call on an object of the wrong type.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# The optimised builds drop code and data nothing refers to, and pack the relative relocations
# (the binary is position independent) into a few words each: the start-up maps fewer pages of
# the app's binary. Each function and datum in a section of its own also lets the app's link lay
# out together what the start-up uses (BRINDLECAP_START_ORDER, for the app's target).
set(BRINDLECAP_OPTIMISED $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options($<${BRINDLECAP_OPTIMISED}:-ffunction-sections> $<${BRINDLECAP_OPTIMISED}:-fdata-sections>)
add_link_options($<${BRINDLECAP_OPTIMISED}:LINKER:--gc-sections>)
include(CheckLinkerFlag)
check_linker_flag(CXX LINKER:-z,pack-relative-relocs BRINDLECAP_HAVE_PACKED_RELOCS)
if(BRINDLECAP_HAVE_PACKED_RELOCS)
    add_link_options($<${BRINDLECAP_OPTIMISED}:LINKER:-z,pack-relative-relocs>)
endif()
# Written by bench/startup/order-startup-sections; a linker without INSERT in its scripts goes without.
set(BRINDLECAP_START_ORDER ${CMAKE_CURRENT_LIST_DIR}/startup-order.ld)
check_linker_flag(CXX LINKER:-T,${BRINDLECAP_START_ORDER} BRINDLECAP_HAVE_START_ORDER)

# add_subdirectory for each listed folder that has a CMakeLists.txt, so folders can land one by one.
function(brindlecap_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# brindlecap_add_test(NAME SOURCES ... LIBS ... [ENV K=V ...] [WRAPPER cmd ...] [TIMEOUT s] [SHARDS n] [NO_SUPPORT_MAIN])
# One CTest test per binary; every test runs headless in its own temporary home (see tests/support).
function(brindlecap_add_test name)
    cmake_parse_arguments(T "NO_SUPPORT_MAIN" "TIMEOUT;SHARDS" "SOURCES;LIBS;ENV;WRAPPER" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_NO_SUPPORT_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${T_LIBS})
    else()
        target_link_libraries(${name} PRIVATE test_support ${T_LIBS})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    if(BRINDLECAP_SANITIZE)
        list(PREPEND T_WRAPPER ${PROJECT_SOURCE_DIR}/tests/lsan-retry)
    endif()
    set(env "QT_QPA_PLATFORM=offscreen;BRINDLECAP_TIME_SCALE=0.01;QT_QUICK_CONTROLS_STYLE=Material;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;${T_ENV}")
    if(T_SHARDS)
        # A long binary runs as several processes, each a share of its tests, so the suite's slowest
        # test is not one program run on one core (the sanitizer build is several times slower).
        math(EXPR last "${T_SHARDS} - 1")
        foreach(shard RANGE ${last})
            math(EXPR number "${shard} + 1")
            add_test(NAME ${name}_${number}of${T_SHARDS} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
            set_tests_properties(${name}_${number}of${T_SHARDS} PROPERTIES TIMEOUT ${T_TIMEOUT}
                ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
    endif()
endfunction()

if(BRINDLECAP_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "BRINDLECAP_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # clang 14 cannot emit UBSan's function-type checks for coroutine frames ("Cannot represent a
    # difference across sections"); every other UBSan check stays on.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# brindlecap_add_fuzzer(NAME SOURCES ... LIBS ... CORPUS dir)
# The sources define LLVMFuzzerTestOneInput. With BRINDLECAP_FUZZ it becomes a libFuzzer binary;
# in the test build the same entry is fed every file of CORPUS (found inputs kept as regressions).
function(brindlecap_add_fuzzer name)
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(BRINDLECAP_FUZZ)
        add_executable(${name} ${F_SOURCES})
        target_link_libraries(${name} PRIVATE ${F_LIBS})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    elseif(BRINDLECAP_TESTS AND TARGET fuzz_regress_main)
        add_executable(${name}_regress ${F_SOURCES})
        target_link_libraries(${name}_regress PRIVATE fuzz_regress_main ${F_LIBS})
        add_test(NAME ${name}_regress COMMAND ${name}_regress ${F_CORPUS})
        set_tests_properties(${name}_regress PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1")
    endif()
endfunction()

# Optional compiler cache for local builds; CI builds the same without it.
find_program(BRINDLECAP_CCACHE ccache)
if(BRINDLECAP_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${BRINDLECAP_CCACHE})
endif()
