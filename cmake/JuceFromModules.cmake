# Loads JUCE from a copy of its modules (TEMBRIX_JUCE_MODULES_DIR, the patched
# copy cmake/JucePatches.cmake makes) with the CMake helpers of the installed
# package (JUCE_DIR). The package's own configuration file would add its
# installed modules instead, and its version file refuses every 32-bit build.

if (NOT EXISTS "${JUCE_DIR}/JUCEUtils.cmake")
    message (FATAL_ERROR "JUCE_DIR must name the installed JUCE package's CMake folder")
endif()

include ("${JUCE_DIR}/JUCEModuleSupport.cmake")
include ("${JUCE_DIR}/JUCEUtils.cmake")

if (NOT TARGET juce::juceaide)
    find_program (TEMBRIX_JUCEAIDE juceaide
        PATHS "${JUCE_DIR}/../../juce" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if (NOT TEMBRIX_JUCEAIDE)
        message (FATAL_ERROR "juceaide not found beside ${JUCE_DIR}")
    endif()
    add_executable (juce::juceaide IMPORTED)
    set_target_properties (juce::juceaide PROPERTIES IMPORTED_LOCATION "${TEMBRIX_JUCEAIDE}")
endif()

set (JUCE_MODULES_DIR "${TEMBRIX_JUCE_MODULES_DIR}" CACHE INTERNAL "The path to JUCE modules")

foreach (module juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_plugin_client
                juce_audio_processors juce_audio_utils juce_core juce_data_structures juce_dsp
                juce_events juce_graphics juce_gui_basics juce_gui_extra)
    juce_add_module ("${TEMBRIX_JUCE_MODULES_DIR}/${module}" ALIAS_NAMESPACE juce)
endforeach()
