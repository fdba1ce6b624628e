# The RTF entry form and entry list, with the line notation and the logo they share, and what
# the printouts share with them: the list's page plan and the data both documents read.
add_library(zcore_rtf STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Logo.h ${CMAKE_CURRENT_LIST_DIR}/Logo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RtfSchreiber.h ${CMAKE_CURRENT_LIST_DIR}/RtfSchreiber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RtfMeldebogen.h ${CMAKE_CURRENT_LIST_DIR}/RtfMeldebogen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Seitenplan.h ${CMAKE_CURRENT_LIST_DIR}/Seitenplan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dokumentdaten.h ${CMAKE_CURRENT_LIST_DIR}/Dokumentdaten.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RtfMeldeliste.h ${CMAKE_CURRENT_LIST_DIR}/RtfMeldeliste.cpp
  ${CMAKE_SOURCE_DIR}/src/core/transfer/LaufDaten.h
)
target_link_libraries(zcore_rtf PUBLIC zr_policy zcore_main zcore_entries zcore_club Qt6::Core)
