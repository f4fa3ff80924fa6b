# Windows builds (MinGW-w64): every binary links its C and C++ runtimes and the
# codec libraries statically, so it needs only the DLLs every Windows has.

# The codec libraries are static: their headers must not ask for DLL imports.
target_compile_definitions (Tembrix PUBLIC FLAC__NO_DLL)

# Debian's JUCE package links zlib by its bare name; it is the static build
# beside the other codec libraries.
target_link_directories (Tembrix PUBLIC ${TEMBRIX_CODECS_LIBRARY_DIRS})

add_link_options (-static -static-libgcc -static-libstdc++)
foreach (target Tembrix_VST3 Tembrix_VST Tembrix_Standalone)
    target_link_options (${target} PRIVATE -static -static-libgcc -static-libstdc++)
endforeach()

# Hosts look for the VST2 plug-in by its product name.
set_target_properties (Tembrix_VST PROPERTIES PREFIX "")

# 32-bit hosts look up the VST3 factory by its plain name; MinGW would export
# the stdcall-decorated one.
if (CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options (Tembrix_VST3 PRIVATE -Wl,--kill-at)
endif()
