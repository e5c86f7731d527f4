# One place for the warning set every target of ours builds with.
function(chipmate_warnings target)
  # -Wconversion: the records hold 16-bit fields, so a silent narrowing is a real fault.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
  # clang's -Wconversion also takes in sign conversions (int indexes into std::array), which
  # g++ leaves to -Wsign-conversion; both compilers check the same narrowing this way.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-sign-conversion)
  endif()
  # The clang fuzz build reports clang's own warnings without failing on them.
  if(NOT CHIPMATE_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 at -O3 (Release) inlines the library's std::string copy into short assignments and
  # then reports impossible overlaps (-Wrestrict, "accessing 9223372036854775810 or more
  # bytes") and a small string's own buffer as read uninitialised (-Wmaybe-uninitialized on
  # `kinds = "  "`); at -O2 (RelWithDebInfo) the same comes and goes with what is inlined
  # (`statusSumcheck = "?"`). Both are that compiler's false positives on correct code, so
  # they are turned off for it in those two build types only; other compilers, other g++
  # versions and the other build types (MinSizeRel included, which does not trip them) keep
  # them as errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      "$<$<CONFIG:Release,RelWithDebInfo>:-Wno-restrict;-Wno-maybe-uninitialized>")
  endif()
endfunction()
