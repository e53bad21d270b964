# The fuzz targets and the library headers each one needs; a target is built
# only once all of them exist. Shared by the fuzz build and the replay tests.
set(TARKELC_FUZZ_TARGETS fuzz_transcoders fuzz_uri fuzz_sax2 fuzz_dom_roundtrip fuzz_dom_paths
  fuzz_content_model fuzz_regex)
set(fuzz_transcoders_NEEDS util/TransService.hpp)
set(fuzz_uri_NEEDS util/XMLUri.hpp util/XMLURL.hpp)
set(fuzz_sax2_NEEDS parsers/SAX2XMLReaderImpl.hpp sax/XMLReaderFactory.hpp
  framework/MemBufInputSource.hpp)
set(fuzz_regex_NEEDS util/regx/RegularExpression.hpp)
set(fuzz_content_model_NEEDS validators/common/DFAContentModel.hpp validators/DTD/DTDElementDecl.hpp)
set(fuzz_dom_roundtrip_NEEDS parsers/TarkelDOMParser.hpp dom/DOMLSSerializer.hpp
  framework/MemBufInputSource.hpp)
set(fuzz_dom_paths_NEEDS parsers/TarkelDOMParser.hpp framework/MemBufInputSource.hpp)

# Sets `out` to ON when every header `target` needs exists under `src`.
function(tarkelc_fuzz_target_ready target src out)
  set(ready ON)
  foreach(header ${${target}_NEEDS})
    if(NOT EXISTS ${src}/tarkelc/${header})
      set(ready OFF)
    endif()
  endforeach()
  set(${out} ${ready} PARENT_SCOPE)
endfunction()
