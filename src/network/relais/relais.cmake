# Le script du relais, ressource "RELAIS" : le programme le fournit tel quel à
# l'utilisateur, en UTF-8 avec des fins de ligne CR LF.
#
# Ce fichier sert deux fois : inclus par src/CMakeLists.txt, il déclare la
# ressource ; lancé par « cmake -P » à la construction, il fait la copie CR LF.

if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${SOURCE}" texte)
    # Repartir de LF seul : une source déjà en CR LF ne doit pas donner CR CR LF.
    string(REPLACE "\r\n" "\n" texte "${texte}")
    string(REPLACE "\n" "\r\n" texte "${texte}")
    file(WRITE "${CIBLE}.tmp" "${texte}")
    file(RENAME "${CIBLE}.tmp" "${CIBLE}")
    return()
endif()

set(ALVANE_RELAIS_SOURCE ${CMAKE_CURRENT_LIST_DIR}/index.php)
set(ALVANE_RELAIS_DOSSIER ${CMAKE_CURRENT_BINARY_DIR}/relais)
set(ALVANE_RELAIS_CRLF ${ALVANE_RELAIS_DOSSIER}/index.php)

add_custom_command(
    OUTPUT ${ALVANE_RELAIS_CRLF}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ALVANE_RELAIS_DOSSIER}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${ALVANE_RELAIS_SOURCE} -DCIBLE=${ALVANE_RELAIS_CRLF}
            -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${ALVANE_RELAIS_SOURCE} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Script du relais en fins de ligne CR LF"
    VERBATIM)

set_source_files_properties(${ALVANE_RELAIS_CRLF} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS RELAIS)
qt_add_resources(alvane_ressources "relais"
    PREFIX "/"
    BASE ${ALVANE_RELAIS_DOSSIER}
    FILES ${ALVANE_RELAIS_CRLF})
