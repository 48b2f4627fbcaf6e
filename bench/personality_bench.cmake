target_compile_definitions(${name} PRIVATE
  VARNHOLT_SAMPLE_TONE_TABLE="${CMAKE_SOURCE_DIR}/resources/VARNHOLT.COD")
