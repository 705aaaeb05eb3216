# Who the program is, in one place: the Windows version resource, the Linux desktop entry, the AppStream
# metadata, the .deb and the XDG autostart entry all read these, through the generated header
# selvane_identity.h (target selvane_identity) or through these variables.
set(SELVANE_APP_ID "com.quenordis.Selvane")              # reverse-DNS id: desktop entry, icons, metainfo
set(SELVANE_ORGANISATION_ID "com.quenordis")
set(SELVANE_PRODUCT_NAME "Selvane")
set(SELVANE_EXECUTABLE_NAME "selvane")
set(SELVANE_BUILD_NUMBER 1)
set(SELVANE_DISPLAY_VERSION "${PROJECT_VERSION}+${SELVANE_BUILD_NUMBER}")
set(SELVANE_RELEASE_DATE "2026-12-16")
set(SELVANE_LEGAL_NOTICE "© 2026 Quenordis. Tous droits réservés.")

# The desktop entry (also the XDG autostart entry's source). The portal speaks French only.
set(SELVANE_DESKTOP_NAME "${SELVANE_PRODUCT_NAME}")
set(SELVANE_DESKTOP_GENERIC_NAME "Portail marchand")
set(SELVANE_DESKTOP_COMMENT "Recevez et validez les commandes Quenordis en temps réel")
set(SELVANE_DESKTOP_ICON "${SELVANE_APP_ID}")
# X11 matches windows to the entry by WM_CLASS; Qt's class is the application name, here the executable's.
set(SELVANE_DESKTOP_WM_CLASS "${SELVANE_EXECUTABLE_NAME}")
set(SELVANE_DESKTOP_CATEGORIES "Office;")
set(SELVANE_DESKTOP_KEYWORDS "commandes;livraison;restaurant;boutique;marchand;Quenordis;")

configure_file(${CMAKE_CURRENT_LIST_DIR}/selvane_identity.h.in
               ${PROJECT_BINARY_DIR}/generated/selvane_identity.h @ONLY)
add_library(selvane_identity INTERFACE)
target_include_directories(selvane_identity INTERFACE ${PROJECT_BINARY_DIR}/generated)
