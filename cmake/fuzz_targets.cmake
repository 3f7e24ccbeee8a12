# The libraries a fuzz target links, for fuzz/CMakeLists.txt and for the replays of its
# regressions among the tests: the lowest layer the target reaches, with the test support
# of that layer (the gb18030 encoder, record outlines, databases in memory).
function(morvane_fuzz_target_libraries name result)
  if(name MATCHES "^rules_" OR name MATCHES "^engine_")
    set(${result} morvane_core PARENT_SCOPE)
  elseif(name MATCHES "^text_codec_")
    set(${result} morvane_core_test_support PARENT_SCOPE)
  elseif(name MATCHES "^settings_")
    set(${result} morvane_app PARENT_SCOPE)
  else()
    set(${result} morvane_test_support PARENT_SCOPE)
  endif()
endfunction()
