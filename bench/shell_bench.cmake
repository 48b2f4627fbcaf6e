# The process benchmarks run the program itself, as a shop's shell loop would.
add_dependencies(${name} varnholt)
target_compile_definitions(${name} PRIVATE VARNHOLT_PROGRAM="$<TARGET_FILE:varnholt>")
