<?php
/*
 * Alvane - relais Internet des parties en réseau
 *
 * Ce script relaie les parties d'Alvane (puissance quatre) entre deux joueurs
 * qui ne peuvent pas se connecter directement l'un à l'autre : aucun port n'est
 * à ouvrir chez eux, chacun parle HTTP au relais. Le relais tient un salon des
 * parties qui attendent un second joueur et, pour chaque partie, une boîte aux
 * lettres par joueur ; le jeu l'interroge environ deux fois par seconde.
 *
 * Il suffit de le déposer dans un dossier d'un site web ordinaire (PHP 7 ou plus
 * récent, sans base de données) où PHP peut écrire. Les parties sont rangées dans
 * des fichiers du dossier « donnees » à côté du script, protégé du web ; une
 * partie abandonnée disparaît d'elle-même une heure après sa dernière activité.
 *
 * Requêtes : POST (ou GET) avec le paramètre « action » et ceux du tableau.
 * Réponses : texte brut UTF-8, chaque ligne terminée par LF ; la première ligne
 * est « OK » (suivi de ses champs séparés par TAB) ou « ERREUR » TAB message.
 *
 *   action      paramètres                    réponse en cas de succès
 *   ----------  ----------------------------  -----------------------------------
 *   version     -                             OK TAB Alvane-relais TAB 1
 *   creer       nom, version                  OK TAB code TAB jeton
 *   rejoindre   code, nom, version            OK TAB jeton TAB nom du créateur
 *   liste       -                             OK, puis une ligne par partie en
 *                                             attente : code TAB nom TAB âge (s)
 *   envoyer     code, jeton, m (lignes LF)    OK
 *   recevoir    code, jeton, depuis           OK TAB dernier numéro, puis une
 *                                             ligne par message : numéro TAB texte
 *   quitter     code, jeton                   OK
 *
 * Messages du relais lui-même, reçus par « recevoir » :
 *   @REJOINT TAB nom   l'autre joueur a rejoint la partie ;
 *   @PARTI             l'autre joueur est parti ou ne donne plus signe de vie.
 * Un texte qui commence par « @ » ne vient jamais d'un joueur.
 */

define('DOSSIER', __DIR__ . '/donnees');
// Ni I ni O : ils se lisent comme 1 et 0.
define('LETTRES', 'ABCDEFGHJKLMNPQRSTUVWXYZ');
define('DELAI_ABSENT', 30);
define('DUREE_MAX', 3600);
define('MAX_PARTIES', 200);
define('MAX_MESSAGES', 300);
define('MAX_TAILLE_MSG', 2000);
define('MAX_NOM', 30);

// Le corps de la réponse ne doit contenir que la réponse, jamais un avertissement.
ini_set('display_errors', '0');
error_reporting(0);

function repondre($texte)
{
    if (!headers_sent()) {
        header('Content-Type: text/plain; charset=utf-8');
        header('Cache-Control: no-store');
        // Les noms des joueurs reviennent dans les réponses : aucun navigateur ne doit y voir du HTML.
        header('X-Content-Type-Options: nosniff');
    }
    echo $texte, "\n";
    exit;
}

function erreur($message)
{
    repondre("ERREUR\t" . $message);
}

// Une requête que rien n'a prévu répond tout de même par une ligne d'erreur.
set_exception_handler(function ($e) {
    erreur('Stockage indisponible sur le serveur.');
});

function param($nom, $defaut = '')
{
    if (isset($_POST[$nom])) {
        $valeur = $_POST[$nom];
    } elseif (isset($_GET[$nom])) {
        $valeur = $_GET[$nom];
    } else {
        return $defaut;
    }
    return is_string($valeur) ? $valeur : $defaut;
}

// Remplace chaque octet qui ne forme pas de l'UTF-8 valide par U+FFFD : sinon
// l'encodage JSON échouerait et viderait le fichier de la partie.
function utf8_propre($texte)
{
    if (preg_match('//u', $texte)) {
        return $texte;
    }
    return preg_replace(
        '/(?:[\x00-\x7F]|[\xC2-\xDF][\x80-\xBF]|\xE0[\xA0-\xBF][\x80-\xBF]'
        . '|[\xE1-\xEC\xEE\xEF][\x80-\xBF]{2}|\xED[\x80-\x9F][\x80-\xBF]'
        . '|\xF0[\x90-\xBF][\x80-\xBF]{2}|[\xF1-\xF3][\x80-\xBF]{3}'
        . '|\xF4[\x80-\x8F][\x80-\xBF]{2})(*SKIP)(*FAIL)|[\x80-\xFF]/',
        "\xEF\xBF\xBD",
        $texte
    );
}

function nettoyer_nom($nom)
{
    $nom = preg_replace('/[\x00-\x1F\x7F]/', '', utf8_propre($nom));
    $nom = trim($nom);
    if (function_exists('mb_substr')) {
        $nom = mb_substr($nom, 0, MAX_NOM, 'UTF-8');
    } else {
        // Sans mbstring, la coupe à l'octet peut tomber au milieu d'un caractère.
        $nom = utf8_propre(substr($nom, 0, MAX_NOM));
    }
    return $nom === '' ? 'Joueur' : $nom;
}

// Le paramètre entier, sans saut de ligne final : lui seul entre dans un nom de fichier.
function code_valide($code)
{
    return preg_match('/\A[A-Z]{4}\z/', $code) === 1;
}

function fichier($code)
{
    return DOSSIER . '/' . $code . '.json';
}

function preparer_dossier()
{
    if (!is_dir(DOSSIER) && !@mkdir(DOSSIER, 0755, true) && !is_dir(DOSSIER)) {
        erreur('Stockage indisponible sur le serveur.');
    }
    $protections = array(
        '.htaccess' => "<IfModule mod_authz_core.c>\n    Require all denied\n</IfModule>\n"
            . "<IfModule !mod_authz_core.c>\n    Deny from all\n</IfModule>\n",
        'index.html' => '',
    );
    foreach ($protections as $nom => $contenu) {
        $chemin = DOSSIER . '/' . $nom;
        if (!file_exists($chemin)) {
            // Échec sans conséquence pour le relais : ignoré.
            @file_put_contents($chemin, $contenu);
        }
    }
}

// Au plus une fois par minute, quel que soit le client qui passe.
function menage()
{
    $marque = DOSSIER . '/.menage';
    $date = @filemtime($marque);
    if ($date !== false && time() - $date < 60) {
        return;
    }
    @touch($marque);
    $fichiers = glob(DOSSIER . '/*.json');
    foreach ($fichiers ? $fichiers : array() as $chemin) {
        $date = @filemtime($chemin);
        if ($date !== false && time() - $date > DUREE_MAX) {
            @unlink($chemin);
        }
    }
}

function decoder($texte)
{
    $texte = trim((string)$texte);
    if ($texte === '' || $texte[0] !== '{') {
        return null;
    }
    $donnees = json_decode($texte, true);
    return is_array($donnees) ? $donnees : null;
}

/*
 * Ouvre une partie sous verrou exclusif : false quand elle n'existe pas, sinon
 * array(poignée, données) avec des données null quand le fichier n'est pas un objet.
 */
function ouvrir($code)
{
    $chemin = fichier($code);
    if (!is_file($chemin)) {
        return false;
    }
    $poignee = @fopen($chemin, 'r+');
    if ($poignee === false) {
        return false;
    }
    if (!flock($poignee, LOCK_EX)) {
        fclose($poignee);
        return false;
    }
    // Pendant l'attente du verrou, la partie a pu être supprimée (ou recréée
    // sous le même code) : ce fichier-là n'est plus la partie.
    clearstatcache();
    $ouvert = fstat($poignee);
    $actuel = @stat($chemin);
    if ($actuel === false || ($ouvert['ino'] && $actuel['ino'] && $ouvert['ino'] !== $actuel['ino'])) {
        flock($poignee, LOCK_UN);
        fclose($poignee);
        return false;
    }
    return array($poignee, decoder(stream_get_contents($poignee)));
}

// Écrit les données quand il y en a, puis libère. Faux quand l'écriture a échoué.
function fermer($partie, $donnees = null)
{
    $poignee = $partie[0];
    $reussi = true;
    if ($donnees !== null) {
        $json = json_encode($donnees, JSON_UNESCAPED_UNICODE);
        // Un encodage raté ne doit pas vider le fichier.
        $reussi = $json !== false && ftruncate($poignee, 0) && rewind($poignee)
            && fwrite($poignee, $json) === strlen($json) && fflush($poignee);
    }
    flock($poignee, LOCK_UN);
    fclose($poignee);
    return $reussi;
}

function enregistrer($partie, $donnees)
{
    if (!fermer($partie, $donnees)) {
        erreur('Stockage indisponible sur le serveur.');
    }
}

// Supprime sous le verrou ; le fichier vidé d'abord ne passe plus pour une partie
// auprès de qui le lirait encore.
function supprimer($partie, $code)
{
    ftruncate($partie[0], 0);
    @unlink(fichier($code));
    fermer($partie);
}

function deposer(&$donnees, $boite, $texte)
{
    $donnees['seq']++;
    $donnees[$boite][] = array('n' => $donnees['seq'], 't' => $texte);
    if (count($donnees[$boite]) > MAX_MESSAGES) {
        $donnees[$boite] = array_slice($donnees[$boite], -MAX_MESSAGES);
    }
}

function cote($donnees, $jeton)
{
    if ($jeton === '') {
        return null;
    }
    $empreinte = empreinte($jeton);
    if (hash_equals((string)$donnees['hote']['jeton'], $empreinte)) {
        return 'h';
    }
    if (is_array($donnees['invite']) && hash_equals((string)$donnees['invite']['jeton'], $empreinte)) {
        return 'i';
    }
    return null;
}

function joueur($cote)
{
    return $cote === 'h' ? 'hote' : 'invite';
}

function autre($cote)
{
    return $cote === 'h' ? 'i' : 'h';
}

function verifier_absence(&$donnees, $cote)
{
    $autre = joueur(autre($cote));
    if (is_array($donnees[$autre]) && empty($donnees[$autre]['parti'])
        && time() - $donnees[$autre]['vu'] > DELAI_ABSENT) {
        $donnees[$autre]['parti'] = true;
        deposer($donnees, 'boite_' . $cote, '@PARTI');
    }
}

function nouveau_jeton()
{
    return bin2hex(random_bytes(16));
}

// Le fichier d'une partie ne garde que l'empreinte des jetons : sur un hébergeur qui
// ignore .htaccess, lire ce fichier ne suffit pas pour parler à la place d'un joueur.
function empreinte($jeton)
{
    return hash('sha256', $jeton);
}

function action_creer()
{
    $nom = nettoyer_nom(param('nom'));
    $fichiers = glob(DOSSIER . '/*.json');
    if ($fichiers && count($fichiers) >= MAX_PARTIES) {
        erreur('Trop de parties en cours, réessayez plus tard.');
    }
    for ($essai = 0; $essai < 50; $essai++) {
        $code = '';
        for ($i = 0; $i < 4; $i++) {
            $code .= substr(LETTRES, random_int(0, strlen(LETTRES) - 1), 1);
        }
        if (file_exists(fichier($code))) {
            continue;
        }
        // Création exclusive : deux créations simultanées n'ont jamais le même code.
        $poignee = @fopen(fichier($code), 'x');
        if ($poignee === false) {
            continue;
        }
        // Verrouillée avant d'être remplie : qui la rejoint attend qu'elle soit écrite.
        flock($poignee, LOCK_EX);
        $maintenant = time();
        $jeton = nouveau_jeton();
        $donnees = array(
            'code' => $code,
            'cree' => $maintenant,
            'seq' => 0,
            'hote' => array('nom' => $nom, 'jeton' => empreinte($jeton), 'vu' => $maintenant),
            'invite' => null,
            'boite_h' => array(),
            'boite_i' => array(),
        );
        if (!fermer(array($poignee), $donnees)) {
            @unlink(fichier($code));
            erreur('Stockage indisponible sur le serveur.');
        }
        repondre("OK\t" . $code . "\t" . $jeton);
    }
    erreur('Impossible de créer la partie.');
}

// Sans verrou : un fichier à moitié écrit ou disparu est simplement passé.
function action_liste()
{
    $lignes = array('OK');
    $maintenant = time();
    $fichiers = glob(DOSSIER . '/*.json');
    foreach ($fichiers ? $fichiers : array() as $chemin) {
        $donnees = decoder(@file_get_contents($chemin));
        if ($donnees === null || !empty($donnees['invite']) || !is_array($donnees['hote'])
            || $maintenant - $donnees['hote']['vu'] > DELAI_ABSENT) {
            continue;
        }
        $lignes[] = $donnees['code'] . "\t" . $donnees['hote']['nom'] . "\t" . ($maintenant - $donnees['cree']);
    }
    repondre(implode("\n", $lignes));
}

function action_rejoindre()
{
    $code = strtoupper(param('code'));
    if (!code_valide($code)) {
        erreur('Code de partie incorrect.');
    }
    $partie = ouvrir($code);
    if ($partie === false) {
        erreur("Cette partie n'existe pas ou n'est plus disponible.");
    }
    $donnees = $partie[1];
    if ($donnees === null) {
        fermer($partie);
        erreur("Cette partie n'existe pas ou n'est plus disponible.");
    }
    if ($donnees['invite'] !== null) {
        fermer($partie);
        erreur('Cette partie a déjà commencé.');
    }
    $maintenant = time();
    if ($maintenant - $donnees['hote']['vu'] > DELAI_ABSENT) {
        fermer($partie);
        erreur('Le créateur de cette partie ne répond plus.');
    }
    $nom = nettoyer_nom(param('nom'));
    $jeton = nouveau_jeton();
    $donnees['invite'] = array('nom' => $nom, 'jeton' => empreinte($jeton), 'vu' => $maintenant);
    deposer($donnees, 'boite_h', "@REJOINT\t" . $nom);
    enregistrer($partie, $donnees);
    repondre("OK\t" . $jeton . "\t" . $donnees['hote']['nom']);
}

function action_joueur($action)
{
    $code = strtoupper(param('code'));
    if (!code_valide($code)) {
        erreur('Code de partie incorrect.');
    }
    $partie = ouvrir($code);
    if ($partie === false) {
        erreur("Cette partie n'existe plus.");
    }
    $donnees = $partie[1];
    if ($donnees === null) {
        fermer($partie);
        erreur("Cette partie n'existe plus.");
    }
    $cote = cote($donnees, param('jeton'));
    if ($cote === null) {
        fermer($partie);
        erreur('Accès refusé.');
    }
    $donnees[joueur($cote)]['vu'] = time();
    $autre = autre($cote);

    if ($action === 'envoyer') {
        $m = param('m');
        if (strlen($m) > MAX_TAILLE_MSG) {
            fermer($partie);
            erreur('Message trop long.');
        }
        // Personne pour les lire : les lignes du créateur seul sont perdues.
        if ($cote === 'h' && $donnees['invite'] === null) {
            enregistrer($partie, $donnees);
            repondre('OK');
        }
        foreach (explode("\n", str_replace("\r", '', $m)) as $ligne) {
            // Les messages en « @ » sont réservés au relais.
            if ($ligne === '' || $ligne[0] === '@') {
                continue;
            }
            deposer($donnees, 'boite_' . $autre, utf8_propre($ligne));
        }
        enregistrer($partie, $donnees);
        repondre('OK');
    }

    if ($action === 'recevoir') {
        verifier_absence($donnees, $cote);
        $depuis = intval(param('depuis', '0'));
        $boite = 'boite_' . $cote;
        $lignes = array("OK\t" . $donnees['seq']);
        $restants = array();
        foreach ($donnees[$boite] as $message) {
            if ($message['n'] > $depuis) {
                $restants[] = $message;
                $lignes[] = $message['n'] . "\t" . $message['t'];
            }
        }
        $donnees[$boite] = $restants;
        enregistrer($partie, $donnees);
        repondre(implode("\n", $lignes));
    }

    // quitter
    if ($cote === 'h' && $donnees['invite'] === null) {
        supprimer($partie, $code);
        repondre('OK');
    }
    $donnees[joueur($cote)]['parti'] = true;
    deposer($donnees, 'boite_' . $autre, '@PARTI');
    if (!empty($donnees['hote']['parti'])
        && ($donnees['invite'] === null || !empty($donnees['invite']['parti']))) {
        supprimer($partie, $code);
    } else {
        enregistrer($partie, $donnees);
    }
    repondre('OK');
}

preparer_dossier();
menage();

$action = param('action');
switch ($action) {
    case 'version':
        repondre("OK\tAlvane-relais\t1");
        break;
    case 'creer':
        action_creer();
        break;
    case 'liste':
        action_liste();
        break;
    case 'rejoindre':
        action_rejoindre();
        break;
    case 'envoyer':
    case 'recevoir':
    case 'quitter':
        action_joueur($action);
        break;
}
erreur('Action inconnue.');
