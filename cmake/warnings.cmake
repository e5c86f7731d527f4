# One place for the warning set every target of ours builds with.
function(chipmate_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  # The clang fuzz build reports clang's own warnings without failing on them.
  if(NOT CHIPMATE_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
