# Refait les captures d'écran de la fiche AppStream avec les commandes de capture
# d'alvane-outils (sans écran, à la taille des fenêtres du jeu), puis copie celles que la
# fiche nomme dans CIBLE (installation/captures/).
# cmake -DOUTILS=alvane-outils -DTRAVAIL=dossier -DCIBLE=dossier -P captures.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL} ${CIBLE})
foreach(commande capture menus pages-reseau capture-joueurs)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
            ${OUTILS} ${commande} ${TRAVAIL}/${commande}
        RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "alvane-outils ${commande} a échoué (${code})")
    endif()
endforeach()
# Capture faite → nom dans la fiche.
set(choix
    capture/plateau_gain_1.png manche-gagnee.png
    menus/menu_page_0.png menu.png
    pages-reseau/plateau_reseau_1.png reseau.png
    capture-joueurs/gestion.png joueur-virtuel.png)
while(choix)
    list(POP_FRONT choix source cible)
    file(COPY_FILE ${TRAVAIL}/${source} ${CIBLE}/${cible})
endwhile()
file(REMOVE_RECURSE ${TRAVAIL})
