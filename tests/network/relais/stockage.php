<?php
// Ce que les tests du relais lisent et changent directement dans son stockage, sans passer
// par le web : les fichiers du dossier « donnees » ou la base PDO, rangés comme le script les range.
//
//   php stockage.php LIEU lire CODE                 l'objet JSON de la partie
//   php stockage.php LIEU ecrire CODE JSON          la remplace
//   php stockage.php LIEU vieillir CODE SECONDES [JOUEUR]
//                                                   recule ses dates (« vu », « cree », fichier),
//                                                   ou le seul « vu » du joueur (hote, invite)
//   php stockage.php LIEU menage SECONDES           recule la date du dernier ménage
//   php stockage.php LIEU empreinte CODE            change à chaque écriture de la partie
//   php stockage.php LIEU chemin CODE               le fichier de la partie
//   php stockage.php LIEU codes                     les codes des parties, un par ligne
//   php stockage.php LIEU essais ADRESSE SECONDES   recule la fenêtre des essais de l'adresse
//
// LIEU : le dossier « donnees », ou l'adresse PDO de la base.

define('GARDE', "<?php http_response_code(404); exit; ?>\n");

list(, $lieu, $commande) = $argv;
$base = is_dir($lieu) ? null : new PDO($lieu, null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));

function chemin($sorte, $nom)
{
    global $lieu;
    $cle = trim(substr(file_get_contents($lieu . '/cle.php'), strlen(GARDE)));
    return $lieu . '/' . $sorte . substr(hash_hmac('sha256', $sorte . ' ' . $nom, $cle), 0, 32) . '.php';
}

function lire($code)
{
    global $base;
    if ($base) {
        $requete = $base->prepare('SELECT donnees FROM alvane_parties WHERE code = ?');
        $requete->execute(array($code));
        $texte = $requete->fetchColumn();
    } else {
        $texte = @file_get_contents(chemin('p', $code));
        $texte = $texte === false ? false : substr($texte, strlen(GARDE));
    }
    if ($texte === false) {
        exit(1);
    }
    return json_decode($texte, true);
}

function ecrire($code, $donnees, $recul = 0)
{
    global $base;
    $json = json_encode($donnees, JSON_UNESCAPED_UNICODE);
    if ($base) {
        $actif = $donnees['hote']['vu'];
        if (is_array($donnees['invite'])) {
            $actif = max($actif, $donnees['invite']['vu']);
        }
        $base->prepare('UPDATE alvane_parties SET donnees = ?, actif = ?, attente = ?, version = version + 1'
            . ' WHERE code = ?')->execute(array($json, $actif, is_array($donnees['invite']) ? 0 : 1, $code));
    } else {
        $chemin = chemin('p', $code);
        $date = filemtime($chemin);
        file_put_contents($chemin, GARDE . $json);
        touch($chemin, $date - $recul);
    }
}

switch ($commande) {
    case 'lire':
        echo json_encode(lire($argv[3]), JSON_UNESCAPED_UNICODE), "\n";
        break;
    case 'ecrire':
        ecrire($argv[3], json_decode($argv[4], true));
        break;
    case 'vieillir':
        $donnees = lire($argv[3]);
        $secondes = (int)$argv[4];
        if (isset($argv[5])) {
            $donnees[$argv[5]]['vu'] -= $secondes;
            ecrire($argv[3], $donnees);
            break;
        }
        $donnees['cree'] -= $secondes;
        $donnees['hote']['vu'] -= $secondes;
        if (is_array($donnees['invite'])) {
            $donnees['invite']['vu'] -= $secondes;
        }
        ecrire($argv[3], $donnees, $secondes);
        break;
    case 'menage':
        if ($base) {
            $base->prepare('UPDATE alvane_menage SET date = date - ?')->execute(array((int)$argv[3]));
            // La marque locale qui évite au relais de demander cette date à chaque requête.
            $marque = sys_get_temp_dir() . '/alvane-relais-' . md5($lieu) . '.menage';
            if (file_exists($marque)) {
                touch($marque, filemtime($marque) - (int)$argv[3]);
            }
        } else {
            touch($lieu . '/.menage', filemtime($lieu . '/.menage') - (int)$argv[3]);
        }
        break;
    case 'empreinte':
        if ($base) {
            $requete = $base->prepare('SELECT version FROM alvane_parties WHERE code = ?');
            $requete->execute(array($argv[3]));
            echo $requete->fetchColumn(), "\n";
        } else {
            clearstatcache();
            $etat = stat(chemin('p', $argv[3]));
            echo $etat['mtime'], ' ', $etat['ctime'], ' ', md5_file(chemin('p', $argv[3])), "\n";
        }
        break;
    case 'chemin':
        echo chemin('p', $argv[3]), "\n";
        break;
    case 'codes':
        if ($base) {
            foreach ($base->query('SELECT code FROM alvane_parties ORDER BY code') as $ligne) {
                echo $ligne['code'], "\n";
            }
        } else {
            foreach (glob($lieu . '/p*.php') as $chemin) {
                $donnees = json_decode(substr(file_get_contents($chemin), strlen(GARDE)), true);
                echo $donnees['code'], "\n";
            }
        }
        break;
    case 'essais':
        $secondes = (int)$argv[4];
        if ($base) {
            $base->prepare('UPDATE alvane_essais SET debut = debut - ? WHERE adresse = ?')
                ->execute(array($secondes, $argv[3]));
        } else {
            $chemin = chemin('e', $argv[3]);
            $compte = json_decode(substr(file_get_contents($chemin), strlen(GARDE)), true);
            $compte['debut'] -= $secondes;
            file_put_contents($chemin, GARDE . json_encode($compte));
        }
        break;
    default:
        exit(2);
}
