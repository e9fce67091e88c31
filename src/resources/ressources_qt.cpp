// Point d'ancrage de la bibliothèque des ressources : les fichiers eux-mêmes
// sont ajoutés par qt_add_resources.
namespace alvane_ressources {
int Present = 1;
}
