# zcore_print: the drawing surface in page units, the printed entry form and entry list.
add_library(zcore_print STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Zeichengeraet.h
  ${CMAKE_CURRENT_LIST_DIR}/ZeichenAufzeichnung.h ${CMAKE_CURRENT_LIST_DIR}/ZeichenAufzeichnung.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DruckPrimitive.h ${CMAKE_CURRENT_LIST_DIR}/DruckPrimitive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DruckRahmen.h ${CMAKE_CURRENT_LIST_DIR}/DruckRahmen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DruckMeldebogen.h ${CMAKE_CURRENT_LIST_DIR}/DruckMeldebogen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DruckMeldeliste.h ${CMAKE_CURRENT_LIST_DIR}/DruckMeldeliste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DruckKopien.h ${CMAKE_CURRENT_LIST_DIR}/DruckKopien.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DruckZiel.h ${CMAKE_CURRENT_LIST_DIR}/DruckZiel.cpp
)
# The logo figure lives with the RTF writers, so that both documents show the same one.
target_link_libraries(zcore_print PUBLIC zr_policy zcore_rtf zcore_main zcore_entries zcore_club Qt6::Core)
