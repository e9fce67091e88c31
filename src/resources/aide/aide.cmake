# Le fichier d'aide "Alvane.chm", ressource "AIDE" : les pages HTML de ce dossier
# compilées par chmcmd (paquet Debian fp-utils), puis contrôlées par
# alvane-verifier-aide avant d'être retenues. Un fichier qui perd une page que le
# programme ouvre, ou une image qu'une page montre, fait échouer la construction.

find_program(ALVANE_CHMCMD chmcmd REQUIRED)

add_executable(alvane-verifier-aide ${CMAKE_CURRENT_LIST_DIR}/verifier_aide.cpp)
target_include_directories(alvane-verifier-aide PRIVATE ${CHM_INCLUDE})
target_link_libraries(alvane-verifier-aide PRIVATE alvane_noyau ${CHM_BIBLIOTHEQUE})

set(ALVANE_AIDE_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(ALVANE_AIDE_COMPILATION ${CMAKE_CURRENT_BINARY_DIR}/aide/compilation)
set(ALVANE_AIDE_CHM ${CMAKE_CURRENT_BINARY_DIR}/aide/Alvane.chm)
file(MAKE_DIRECTORY ${ALVANE_AIDE_COMPILATION})
file(GLOB ALVANE_AIDE_FICHIERS CONFIGURE_DEPENDS
    ${ALVANE_AIDE_SOURCE}/*.htm ${ALVANE_AIDE_SOURCE}/*.css ${ALVANE_AIDE_SOURCE}/*.hhp
    ${ALVANE_AIDE_SOURCE}/*.hhc ${ALVANE_AIDE_SOURCE}/*.hhk ${ALVANE_AIDE_SOURCE}/images/*.png)

# chmcmd lit le projet dans les sources et écrit le fichier dans son dossier courant ;
# le fichier n'est retenu qu'une fois contrôlé, pour qu'un échec n'en laisse aucun.
add_custom_command(
    OUTPUT ${ALVANE_AIDE_CHM}
    COMMAND ${CMAKE_COMMAND} -E rm -f Alvane.chm
    COMMAND ${ALVANE_CHMCMD} --verbosity 0 ${ALVANE_AIDE_SOURCE}/Alvane.hhp
    COMMAND alvane-verifier-aide Alvane.chm
    COMMAND ${CMAKE_COMMAND} -E copy Alvane.chm ${ALVANE_AIDE_CHM}
    WORKING_DIRECTORY ${ALVANE_AIDE_COMPILATION}
    DEPENDS ${ALVANE_AIDE_FICHIERS} alvane-verifier-aide
    COMMENT "Fichier d'aide Alvane.chm"
    VERBATIM)

set_source_files_properties(${ALVANE_AIDE_CHM} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS AIDE)
qt_add_resources(alvane_ressources "aide"
    PREFIX "/"
    BASE ${CMAKE_CURRENT_BINARY_DIR}/aide
    FILES ${ALVANE_AIDE_CHM})
