# The MIDI part of the platform layer. Included by platform/CMakeLists.txt before the library is
# made, so paths are relative to platform/.
set(PLATFORM_MIDI_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/cable_clock.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/messages.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/port_names.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/alsa_subscribers.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/ports.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/input_assembly.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/jack_port.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/rtmidi_devices.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/sysex_pause.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/fake_midi.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/midi/mmsystem.cpp
)

# ALSA's own error printer must be silenced when no sequencer exists, so the library talks to
# libasound directly as well as through RtMidi. The library target does not exist yet here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
cmake_language(DEFER CALL target_link_libraries winplatform PRIVATE PkgConfig::ALSA)
