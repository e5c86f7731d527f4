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
endfunction()
