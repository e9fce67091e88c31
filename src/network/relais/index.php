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
 * des fichiers du dossier « donnees » à côté du script ; ce sont des fichiers PHP
 * qui ne rendent rien quand le web les demande. Une partie abandonnée disparaît
 * d'elle-même une heure après sa dernière activité. Les parties peuvent aussi
 * vivre dans une base de données (SQLite, PostgreSQL) : voir STOCKAGE ci-dessous.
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
 *   liste       -                             OK (les codes ne sont jamais listés)
 *   envoyer     code, jeton, m (lignes LF),   OK
 *               premier (facultatif)
 *   recevoir    code, jeton, depuis           OK TAB dernier numéro, puis une
 *                                             ligne par message : numéro TAB texte
 *   quitter     code, jeton                   OK
 *
 * « premier » numérote la première ligne de m (1 pour la première ligne que ce
 * joueur envoie dans la partie, puis à la suite) : une ligne déjà reçue sous son
 * numéro n'est pas relayée une seconde fois quand le jeu renvoie un envoi dont il
 * n'a pas eu la réponse. Sans lui, chaque envoi est relayé tel quel.
 *
 * Messages du relais lui-même, reçus par « recevoir » :
 *   @REJOINT TAB nom   l'autre joueur a rejoint la partie ;
 *   @PARTI             l'autre joueur est parti ou ne donne plus signe de vie.
 * Un texte qui commence par « @ » ne vient jamais d'un joueur.
 */

// --- Réglages de l'hébergeur ---

// Où vivent les parties. '' : des fichiers du dossier « donnees » à côté du script, le cas
// ordinaire. Sinon l'adresse PDO d'une base de données, hors du dossier du site :
//   'sqlite:/var/lib/alvane/relais.sqlite'       une seule machine, sans fichiers de parties ;
//   'pgsql:host=127.0.0.1;dbname=alvane'         plusieurs serveurs qui partagent les parties.
define('STOCKAGE', '');
define('STOCKAGE_UTILISATEUR', '');
define('STOCKAGE_MOT_DE_PASSE', '');
// PostgreSQL : chaque processus PHP garde sa connexion d'une requête à l'autre ; il faut alors
// autant de connexions permises que de processus PHP sur l'ensemble des serveurs. SQLite garde
// toujours la sienne.
define('STOCKAGE_PERSISTANT', false);
// Parties vivantes à la fois ; parties en attente d'un second joueur pour une même adresse.
define('MAX_PARTIES', 200);
define('MAX_ATTENTE_ADRESSE', 10);
// Répartiteurs ou mandataires de confiance, séparés par des virgules : derrière eux, l'adresse
// du joueur est celle que donne leur en-tête X-Forwarded-For.
define('MANDATAIRES', '');

// --- Constantes du relais ---

define('DOSSIER', __DIR__ . '/donnees');
// Ni I ni O : ils se lisent comme 1 et 0.
define('LETTRES', 'ABCDEFGHJKLMNPQRSTUVWXYZ');
define('DELAI_ABSENT', 30);
// La date de la dernière requête d'un joueur n'est récrite qu'une fois par PAS_PRESENCE
// secondes : une relève qui n'apporte rien n'écrit pas. Un joueur passe donc pour parti
// après DELAI_ABSENT à DELAI_ABSENT + PAS_PRESENCE secondes de silence, jamais moins.
define('PAS_PRESENCE', 10);
define('DELAI_VIVANTE', DELAI_ABSENT + PAS_PRESENCE);
define('DUREE_MAX', 3600);
define('MAX_MESSAGES', 300);
// Octets d'une boîte tels qu'ils sont rangés (un caractère de contrôle y prend six octets).
define('MAX_OCTETS_BOITE', 131072);
define('MAX_TAILLE_MSG', 2000);
define('MAX_NOM', 30);
// « rejoindre » ratés permis à une adresse par fenêtre de FENETRE_ESSAIS secondes.
define('MAX_ESSAIS', 10);
define('FENETRE_ESSAIS', 60);
// Tête des fichiers du dossier : demandé par le web, un fichier de données ne rend rien.
define('GARDE', "<?php http_response_code(404); exit; ?>\n");

define('GARDER', 0);
define('ECRIRE', 1);
define('SUPPRIMER', 2);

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

// Une requête que rien n'a prévu (base injoignable…) répond tout de même par une ligne d'erreur.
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
// l'encodage JSON échouerait et viderait la partie.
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

// Le paramètre entier, sans saut de ligne final : lui seul sert de clé à une partie.
function code_valide($code)
{
    return preg_match('/\A[A-Z]{4}\z/', $code) === 1;
}

function tirer_code()
{
    $code = '';
    for ($i = 0; $i < 4; $i++) {
        $code .= substr(LETTRES, random_int(0, strlen(LETTRES) - 1), 1);
    }
    return $code;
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

function encoder($donnees)
{
    return json_encode($donnees, JSON_UNESCAPED_UNICODE);
}

// Le contenu d'un fichier du dossier, sans sa garde.
function sans_garde($texte)
{
    $texte = (string)$texte;
    return strncmp($texte, GARDE, strlen(GARDE)) === 0 ? substr($texte, strlen(GARDE)) : $texte;
}

// L'adresse du joueur, à qui s'appliquent les limites par adresse.
function adresse_client()
{
    $adresse = isset($_SERVER['REMOTE_ADDR']) ? (string)$_SERVER['REMOTE_ADDR'] : '';
    $mandataires = array_filter(array_map('trim', explode(',', MANDATAIRES)));
    if (in_array($adresse, $mandataires, true) && isset($_SERVER['HTTP_X_FORWARDED_FOR'])) {
        // De droite à gauche : la première adresse qui n'est pas un mandataire de confiance.
        $chaine = array_reverse(array_map('trim', explode(',', (string)$_SERVER['HTTP_X_FORWARDED_FOR'])));
        foreach ($chaine as $precedente) {
            if (filter_var($precedente, FILTER_VALIDATE_IP) === false) {
                break;
            }
            $adresse = $precedente;
            if (!in_array($precedente, $mandataires, true)) {
                break;
            }
        }
    }
    // En IPv6, un abonné dispose de tout un /64 : il ne compte que pour une adresse.
    $binaire = @inet_pton($adresse);
    if ($binaire !== false && strlen($binaire) === 16) {
        return bin2hex(substr($binaire, 0, 8)) . '::/64';
    }
    return $adresse;
}

function nouveau_jeton()
{
    return bin2hex(random_bytes(16));
}

// La partie ne garde que l'empreinte des jetons : qui lit les données d'une partie ne peut
// pas pour autant parler à la place d'un joueur.
function empreinte($jeton)
{
    return hash('sha256', $jeton);
}

// Vrai quand le joueur n'a rien demandé depuis plus de DELAI_ABSENT secondes, compte tenu de
// la date récrite seulement tous les PAS_PRESENCE.
function absent($joueur, $maintenant)
{
    return $maintenant - $joueur['vu'] > DELAI_VIVANTE;
}

// La dernière activité connue d'une partie : la plus récente requête de ses joueurs.
function activite($donnees)
{
    $vu = (int)$donnees['hote']['vu'];
    if (is_array($donnees['invite'])) {
        $vu = max($vu, (int)$donnees['invite']['vu']);
    }
    return $vu;
}

/*
 * Les parties dans des fichiers : un fichier par partie, sous un verrou flock pendant chaque
 * modification. Les noms des fichiers viennent d'une clé tirée au premier appel : deviner le
 * nom du fichier d'un code n'est pas possible, même en demandant le dossier au web.
 *
 *   donnees/cle.php     la clé (GARDE, puis 64 chiffres hexadécimaux)
 *   donnees/p….php      une partie : GARDE, puis son objet JSON
 *   donnees/a….php      les codes des parties créées depuis une adresse
 *   donnees/e….php      les « rejoindre » d'une adresse dans la fenêtre en cours
 *   donnees/.verrou     verrou des créations ; .menage, date du dernier ménage
 */
class StockageFichiers
{
    private $cle = null;

    public function preparer()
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
        $this->cle = $this->lire_cle();
        if ($this->cle === null) {
            erreur('Stockage indisponible sur le serveur.');
        }
        $this->menage();
    }

    private function lire_cle()
    {
        $chemin = DOSSIER . '/cle.php';
        // Tant qu'elle est vide, la requête qui l'a créée est en train de l'écrire.
        for ($essai = 0; $essai < 100; $essai++) {
            $texte = @file_get_contents($chemin);
            if ($texte !== false && $texte !== '') {
                $cle = trim(sans_garde($texte));
                return preg_match('/\A[0-9a-f]{64}\z/', $cle) ? $cle : null;
            }
            if ($texte === false) {
                $poignee = @fopen($chemin, 'x');
                if ($poignee !== false) {
                    $cle = bin2hex(random_bytes(32));
                    $reussi = fwrite($poignee, GARDE . $cle) === strlen(GARDE . $cle) && fflush($poignee);
                    fclose($poignee);
                    if (!$reussi) {
                        @unlink($chemin);
                        return null;
                    }
                    $this->cle = $cle;
                    $this->reprendre_anciennes();
                    return $cle;
                }
            }
            usleep(10000);
        }
        return null;
    }

    // Les parties qu'une version passée du relais rangeait en CODE.json, lisibles depuis le web
    // là où .htaccess est ignoré : reprises sous leur nouveau nom, puis effacées.
    private function reprendre_anciennes()
    {
        $anciennes = glob(DOSSIER . '/*.json');
        foreach ($anciennes ? $anciennes : array() as $chemin) {
            $donnees = decoder(@file_get_contents($chemin));
            if ($donnees !== null && isset($donnees['code']) && code_valide((string)$donnees['code'])) {
                $poignee = @fopen($this->chemin('p', $donnees['code']), 'x');
                if ($poignee !== false) {
                    fwrite($poignee, GARDE . encoder($donnees));
                    fclose($poignee);
                }
            }
            @unlink($chemin);
        }
    }

    private function chemin($sorte, $nom)
    {
        return DOSSIER . '/' . $sorte . substr(hash_hmac('sha256', $sorte . ' ' . $nom, $this->cle), 0, 32) . '.php';
    }

    // Au plus une fois par minute, quel que soit le client qui passe.
    private function menage()
    {
        $marque = DOSSIER . '/.menage';
        $date = @filemtime($marque);
        if ($date !== false && time() - $date < 60) {
            return;
        }
        @touch($marque);
        $fichiers = glob(DOSSIER . '/[pae]*.php');
        foreach ($fichiers ? $fichiers : array() as $chemin) {
            $date = @filemtime($chemin);
            $duree = basename($chemin)[0] === 'e' ? FENETRE_ESSAIS : DUREE_MAX;
            if ($date !== false && time() - $date > $duree) {
                @unlink($chemin);
            }
        }
    }

    // Réécrit le fichier ouvert sur place, sans le vider d'abord : un fichier ramené à zéro
    // puis récrit force son écriture sur le disque, et c'est ce qui faisait attendre le relais.
    private function ecrire($poignee, $donnees)
    {
        $json = encoder($donnees);
        if ($json === false) {
            // Un encodage raté ne doit pas vider la partie.
            return false;
        }
        $texte = GARDE . $json;
        return rewind($poignee) && fwrite($poignee, $texte) === strlen($texte)
            && ftruncate($poignee, strlen($texte)) && fflush($poignee);
    }

    public function modifier($code, $fonction)
    {
        $chemin = $this->chemin('p', $code);
        $poignee = @fopen($chemin, 'r+');
        if ($poignee === false) {
            return null;
        }
        if (!flock($poignee, LOCK_EX)) {
            fclose($poignee);
            return null;
        }
        // Pendant l'attente du verrou, la partie a pu être supprimée (ou recréée
        // sous le même code) : ce fichier-là n'est plus la partie.
        clearstatcache();
        $ouvert = fstat($poignee);
        $actuel = @stat($chemin);
        $donnees = null;
        if ($actuel !== false && (!$ouvert['ino'] || !$actuel['ino'] || $ouvert['ino'] === $actuel['ino'])) {
            $donnees = decoder(sans_garde(stream_get_contents($poignee)));
        }
        if ($donnees === null) {
            flock($poignee, LOCK_UN);
            fclose($poignee);
            return null;
        }
        list($suite, $reponse) = $fonction($donnees);
        $reussi = true;
        if ($suite === SUPPRIMER) {
            // Vidé sous le verrou d'abord : qui le lirait encore n'y trouve plus de partie.
            ftruncate($poignee, 0);
            @unlink($chemin);
        } elseif ($suite === ECRIRE) {
            $reussi = $this->ecrire($poignee, $donnees);
        }
        flock($poignee, LOCK_UN);
        fclose($poignee);
        if (!$reussi) {
            erreur('Stockage indisponible sur le serveur.');
        }
        return $reponse;
    }

    // Une partie de cette adresse encore en attente d'un second joueur, lue sans verrou :
    // un fichier à moitié écrit compte encore.
    private function en_attente($code, $maintenant)
    {
        $chemin = $this->chemin('p', $code);
        $date = @filemtime($chemin);
        if ($date === false || $maintenant - $date > DELAI_VIVANTE) {
            return false;
        }
        $donnees = decoder(sans_garde(@file_get_contents($chemin)));
        return $donnees === null || (!is_array($donnees['invite']) && !absent($donnees['hote'], $maintenant));
    }

    // Crée une partie avec les données que rend $fabriquer(code) : le code, ou null quand la
    // limite est atteinte, ou false quand aucun code libre n'a été trouvé.
    public function creer($adresse, $fabriquer)
    {
        // Compter puis créer se fait sous un seul verrou : aucune création ne passe la limite.
        $verrou = @fopen(DOSSIER . '/.verrou', 'c');
        if ($verrou === false || !flock($verrou, LOCK_EX)) {
            erreur('Stockage indisponible sur le serveur.');
        }
        $resultat = $this->creer_sous_verrou($adresse, $fabriquer);
        flock($verrou, LOCK_UN);
        fclose($verrou);
        return $resultat;
    }

    private function creer_sous_verrou($adresse, $fabriquer)
    {
        $maintenant = time();
        // Étape 1 : les parties vivantes, à la date de leur fichier (récrit au moins tous les
        // PAS_PRESENCE tant qu'un joueur la relève).
        $vivantes = 0;
        $fichiers = glob(DOSSIER . '/p*.php');
        foreach ($fichiers ? $fichiers : array() as $chemin) {
            $date = @filemtime($chemin);
            if ($date !== false && $maintenant - $date <= DELAI_VIVANTE) {
                $vivantes++;
            }
        }
        if ($vivantes >= MAX_PARTIES) {
            return null;
        }
        // Étape 2 : les parties de cette adresse qui attendent encore leur second joueur.
        $cheminAdresse = $this->chemin('a', $adresse);
        $liste = decoder(sans_garde(@file_get_contents($cheminAdresse)));
        $codes = array();
        foreach ($liste !== null && isset($liste['codes']) && is_array($liste['codes']) ? $liste['codes'] : array() as $code) {
            if (is_string($code) && $this->en_attente($code, $maintenant)) {
                $codes[] = $code;
            }
        }
        if (count($codes) >= MAX_ATTENTE_ADRESSE) {
            return null;
        }
        // Étape 3 : un code libre, pris par création exclusive de son fichier.
        for ($essai = 0; $essai < 50; $essai++) {
            $code = tirer_code();
            $poignee = @fopen($this->chemin('p', $code), 'x');
            if ($poignee === false) {
                continue;
            }
            $reussi = $this->ecrire($poignee, $fabriquer($code));
            fclose($poignee);
            if (!$reussi) {
                @unlink($this->chemin('p', $code));
                erreur('Stockage indisponible sur le serveur.');
            }
            $codes[] = $code;
            // Échec sans conséquence pour la partie créée : ignoré.
            @file_put_contents($cheminAdresse, GARDE . encoder(array('codes' => $codes)));
            return $code;
        }
        return false;
    }

    // Ajoute $pas aux « rejoindre » de l'adresse dans la fenêtre en cours ; rend leur nombre.
    public function compter_essais($adresse, $pas)
    {
        $chemin = $this->chemin('e', $adresse);
        $poignee = @fopen($chemin, 'c+');
        if ($poignee === false || !flock($poignee, LOCK_EX)) {
            erreur('Stockage indisponible sur le serveur.');
        }
        $maintenant = time();
        $compte = decoder(sans_garde(stream_get_contents($poignee)));
        if ($compte === null || $maintenant - (int)$compte['debut'] >= FENETRE_ESSAIS) {
            $compte = array('debut' => $maintenant, 'nombre' => 0);
        }
        $compte['nombre'] = max(0, (int)$compte['nombre'] + $pas);
        $this->ecrire($poignee, $compte);
        flock($poignee, LOCK_UN);
        fclose($poignee);
        return $compte['nombre'];
    }
}

/*
 * Les parties dans une base de données par PDO (SQLite ou PostgreSQL), même comportement :
 * une ligne par partie, son objet JSON et un numéro de version. Une modification relit la
 * partie, la change, et ne l'écrit que si personne ne l'a écrite entre-temps (sinon elle
 * recommence) : une relève qui n'écrit rien ne prend aucun verrou.
 */
class StockageBase
{
    private $base;
    private $sqlite;

    public function preparer()
    {
        // SQLite : la dernière connexion qui se ferme recopie le journal dans la base et force
        // son écriture sur le disque ; gardée ouverte, elle ne le fait qu'à l'occasion.
        $this->sqlite = strncmp(STOCKAGE, 'sqlite:', 7) === 0;
        $this->base = new PDO(STOCKAGE, STOCKAGE_UTILISATEUR === '' ? null : STOCKAGE_UTILISATEUR,
            STOCKAGE_MOT_DE_PASSE === '' ? null : STOCKAGE_MOT_DE_PASSE, array(
                PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
                PDO::ATTR_TIMEOUT => 5,
                PDO::ATTR_PERSISTENT => STOCKAGE_PERSISTANT || $this->sqlite,
                // Les valeurs sont citées par PDO : une requête fait un aller-retour au lieu de trois.
                PDO::ATTR_EMULATE_PREPARES => !$this->sqlite,
            ));
        if ($this->sqlite) {
            // Avec le journal WAL, la perte possible se limite aux dernières transactions d'une
            // panne de la machine, jamais une base abîmée.
            $this->base->exec('PRAGMA synchronous = NORMAL');
        }
        $this->menage();
    }

    // Après une requête ratée : vrai quand c'est que les tables manquaient (premier appel), et
    // qu'elles sont maintenant créées.
    public function tables_creees()
    {
        try {
            $this->base->query('SELECT date FROM alvane_menage WHERE id = 1');
            return false;
        } catch (PDOException $e) {
            $this->creer_tables();
            return true;
        }
    }

    private function creer_tables()
    {
        if ($this->sqlite) {
            $this->base->exec('PRAGMA journal_mode = WAL');
        }
        $instructions = array(
            'CREATE TABLE IF NOT EXISTS alvane_parties (code CHAR(4) PRIMARY KEY, donnees TEXT NOT NULL,'
                . ' version INTEGER NOT NULL, actif BIGINT NOT NULL, attente INTEGER NOT NULL,'
                . ' adresse VARCHAR(64) NOT NULL)',
            'CREATE INDEX IF NOT EXISTS alvane_parties_actif ON alvane_parties (actif)',
            'CREATE TABLE IF NOT EXISTS alvane_essais (adresse VARCHAR(64) PRIMARY KEY,'
                . ' debut BIGINT NOT NULL, nombre INTEGER NOT NULL)',
            'CREATE TABLE IF NOT EXISTS alvane_menage (id INTEGER PRIMARY KEY, date BIGINT NOT NULL)',
            'INSERT INTO alvane_menage (id, date) VALUES (1, 0) ON CONFLICT (id) DO NOTHING',
        );
        foreach ($instructions as $instruction) {
            try {
                $this->base->exec($instruction);
            } catch (PDOException $e) {
                // Deux premières requêtes en même temps : l'autre a pu créer la table d'abord.
            }
        }
    }

    private function executer($sql, $valeurs = array())
    {
        $requete = $this->base->prepare($sql);
        $requete->execute($valeurs);
        return $requete;
    }

    // Au plus une fois par minute sur l'ensemble des serveurs : le premier qui change la date
    // fait le ménage. Une marque locale évite de demander cette date à chaque requête.
    private function menage()
    {
        $marque = sys_get_temp_dir() . '/alvane-relais-' . md5(STOCKAGE) . '.menage';
        $maintenant = time();
        $vue = @filemtime($marque);
        if ($vue !== false && $maintenant - $vue < 60) {
            return;
        }
        @touch($marque);
        $date = $this->base->query('SELECT date FROM alvane_menage WHERE id = 1')->fetchColumn();
        if ($date === false || $maintenant - (int)$date < 60) {
            return;
        }
        $pris = $this->executer('UPDATE alvane_menage SET date = ? WHERE id = 1 AND date = ?',
            array($maintenant, (int)$date))->rowCount();
        if ($pris !== 1) {
            return;
        }
        $this->executer('DELETE FROM alvane_parties WHERE actif < ?', array($maintenant - DUREE_MAX));
        $this->executer('DELETE FROM alvane_essais WHERE debut < ?', array($maintenant - FENETRE_ESSAIS));
    }

    public function modifier($code, $fonction)
    {
        for ($essai = 0; $essai < 50; $essai++) {
            $ligne = $this->executer('SELECT donnees, version FROM alvane_parties WHERE code = ?', array($code))
                ->fetch(PDO::FETCH_ASSOC);
            if ($ligne === false) {
                return null;
            }
            $donnees = decoder($ligne['donnees']);
            if ($donnees === null) {
                return null;
            }
            list($suite, $reponse) = $fonction($donnees);
            if ($suite === GARDER) {
                return $reponse;
            }
            if ($suite === SUPPRIMER) {
                $fait = $this->executer('DELETE FROM alvane_parties WHERE code = ? AND version = ?',
                    array($code, $ligne['version']))->rowCount();
            } else {
                $json = encoder($donnees);
                if ($json === false) {
                    erreur('Stockage indisponible sur le serveur.');
                }
                $fait = $this->executer('UPDATE alvane_parties SET donnees = ?, version = version + 1, actif = ?,'
                    . ' attente = ? WHERE code = ? AND version = ?', array($json, activite($donnees),
                    is_array($donnees['invite']) ? 0 : 1, $code, $ligne['version']))->rowCount();
            }
            if ($fait === 1) {
                return $reponse;
            }
            // Écrite entre-temps par l'autre joueur : on recommence sur la nouvelle version.
        }
        erreur('Stockage indisponible sur le serveur.');
    }

    public function creer($adresse, $fabriquer)
    {
        // Compter puis créer dans une transaction exclusive : aucune création ne passe la limite.
        $this->commencer_exclusif();
        try {
            $resultat = $this->creer_en_transaction($adresse, $fabriquer);
        } catch (Exception $e) {
            $this->base->rollBack();
            throw $e;
        }
        if ($resultat) {
            $this->base->commit();
        } else {
            $this->base->rollBack();
        }
        return $resultat;
    }

    // Une transaction que personne d'autre ne peut tenir en même temps. PDO la connaît : sur une
    // connexion gardée, une requête interrompue ne la laisse pas ouverte à la suivante.
    private function commencer_exclusif()
    {
        $this->base->beginTransaction();
        if ($this->sqlite) {
            // Une écriture, même sans ligne touchée, prend le verrou d'écriture de la base.
            $this->base->exec('UPDATE alvane_menage SET date = date WHERE id = 0');
        } else {
            $this->base->query('SELECT pg_advisory_xact_lock(4881)');
        }
    }

    private function creer_en_transaction($adresse, $fabriquer)
    {
        $maintenant = time();
        $vivantes = (int)$this->executer('SELECT COUNT(*) FROM alvane_parties WHERE actif >= ?',
            array($maintenant - DELAI_VIVANTE))->fetchColumn();
        if ($vivantes >= MAX_PARTIES) {
            return null;
        }
        $enAttente = (int)$this->executer('SELECT COUNT(*) FROM alvane_parties WHERE adresse = ? AND attente = 1'
            . ' AND actif >= ?', array($adresse, $maintenant - DELAI_VIVANTE))->fetchColumn();
        if ($enAttente >= MAX_ATTENTE_ADRESSE) {
            return null;
        }
        // Toutes les créations passent par ce verrou : un code absent le reste jusqu'à l'insertion.
        for ($essai = 0; $essai < 50; $essai++) {
            $code = tirer_code();
            if ($this->executer('SELECT 1 FROM alvane_parties WHERE code = ?', array($code))->fetchColumn()) {
                continue;
            }
            $donnees = $fabriquer($code);
            $this->executer('INSERT INTO alvane_parties (code, donnees, version, actif, attente, adresse)'
                . ' VALUES (?, ?, 1, ?, 1, ?)', array($code, encoder($donnees), activite($donnees), $adresse));
            return $code;
        }
        return false;
    }

    public function compter_essais($adresse, $pas)
    {
        // Une fenêtre commencée il y a FENETRE_ESSAIS secondes ou plus repart de zéro. Le compte
        // rendu est celui de cette requête, même quand d'autres comptent en même temps.
        $maintenant = time();
        $finie = $maintenant - FENETRE_ESSAIS;
        $sql = 'INSERT INTO alvane_essais (adresse, debut, nombre) VALUES (?, ?, ?)'
            . ' ON CONFLICT (adresse) DO UPDATE SET'
            . ' nombre = CASE WHEN alvane_essais.debut <= ? THEN excluded.nombre'
            . ' WHEN alvane_essais.nombre + ? < 0 THEN 0 ELSE alvane_essais.nombre + ? END,'
            . ' debut = CASE WHEN alvane_essais.debut <= ? THEN excluded.debut ELSE alvane_essais.debut END';
        $valeurs = array($adresse, $maintenant, max(0, $pas), $finie, $pas, $pas, $finie);
        if (!$this->sqlite) {
            return (int)$this->executer($sql . ' RETURNING nombre', $valeurs)->fetchColumn();
        }
        $this->commencer_exclusif();
        try {
            $this->executer($sql, $valeurs);
            $nombre = (int)$this->executer('SELECT nombre FROM alvane_essais WHERE adresse = ?', array($adresse))
                ->fetchColumn();
        } catch (Exception $e) {
            $this->base->rollBack();
            throw $e;
        }
        $this->base->commit();
        return $nombre;
    }
}

function deposer(&$donnees, $boite, $texte)
{
    $donnees['seq']++;
    $donnees[$boite][] = array('n' => $donnees['seq'], 't' => $texte);
}

// Une boîte bornée en messages et en octets tels qu'ils sont rangés : les plus anciens partent
// d'abord, le dernier reste toujours.
function borner(&$donnees, $boite)
{
    $nombre = count($donnees[$boite]);
    $tailles = array();
    $total = 0;
    foreach ($donnees[$boite] as $message) {
        $taille = strlen(encoder($message['t'])) + 16;
        $tailles[] = $taille;
        $total += $taille;
    }
    $retires = 0;
    while ($nombre - $retires > 1 && ($nombre - $retires > MAX_MESSAGES || $total > MAX_OCTETS_BOITE)) {
        $total -= $tailles[$retires];
        $retires++;
    }
    if ($retires > 0) {
        $donnees[$boite] = array_slice($donnees[$boite], $retires);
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

// Vrai quand l'autre joueur vient d'être déclaré parti.
function verifier_absence(&$donnees, $cote, $maintenant)
{
    $autre = joueur(autre($cote));
    if (is_array($donnees[$autre]) && empty($donnees[$autre]['parti']) && absent($donnees[$autre], $maintenant)) {
        $donnees[$autre]['parti'] = true;
        deposer($donnees, 'boite_' . $cote, '@PARTI');
        borner($donnees, 'boite_' . $cote);
        return true;
    }
    return false;
}

// Vrai quand la date de présence du joueur est à récrire.
function noter_presence(&$donnees, $joueur, $maintenant)
{
    if ($maintenant - $donnees[$joueur]['vu'] < PAS_PRESENCE) {
        return false;
    }
    $donnees[$joueur]['vu'] = $maintenant;
    return true;
}

function action_creer($stockage)
{
    $nom = nettoyer_nom(param('nom'));
    $jeton = nouveau_jeton();
    $code = $stockage->creer(adresse_client(), function ($code) use ($nom, $jeton) {
        $maintenant = time();
        return array(
            'code' => $code,
            'cree' => $maintenant,
            'seq' => 0,
            'hote' => array('nom' => $nom, 'jeton' => empreinte($jeton), 'vu' => $maintenant),
            'invite' => null,
            'boite_h' => array(),
            'boite_i' => array(),
        );
    });
    if ($code === null) {
        erreur('Trop de parties en cours, réessayez plus tard.');
    }
    if ($code === false) {
        erreur('Impossible de créer la partie.');
    }
    repondre("OK\t" . $code . "\t" . $jeton);
}

function action_rejoindre($stockage)
{
    $code = strtoupper(param('code'));
    if (!code_valide($code)) {
        erreur('Code de partie incorrect.');
    }
    // L'essai est compté avant de chercher la partie, et rendu s'il réussit : des essais lancés
    // tous à la fois ne passent pas la limite.
    $adresse = adresse_client();
    if ($stockage->compter_essais($adresse, 1) > MAX_ESSAIS) {
        erreur("Trop d'essais, réessayez dans une minute.");
    }
    $nom = nettoyer_nom(param('nom'));
    $jeton = nouveau_jeton();
    $reponse = $stockage->modifier($code, function (&$donnees) use ($nom, $jeton) {
        $maintenant = time();
        // Une partie commencée se dit comme une partie absente : un inconnu n'apprend pas
        // qu'un code sert.
        if ($donnees['invite'] !== null) {
            return array(GARDER, null);
        }
        if (absent($donnees['hote'], $maintenant)) {
            return array(GARDER, 'Le créateur de cette partie ne répond plus.');
        }
        $donnees['invite'] = array('nom' => $nom, 'jeton' => empreinte($jeton), 'vu' => $maintenant);
        deposer($donnees, 'boite_h', "@REJOINT\t" . $nom);
        borner($donnees, 'boite_h');
        return array(ECRIRE, "OK\t" . $jeton . "\t" . $donnees['hote']['nom']);
    });
    if ($reponse === null || strncmp($reponse, "OK\t", 3) !== 0) {
        erreur($reponse === null ? "Cette partie n'existe pas ou n'est plus disponible." : $reponse);
    }
    $stockage->compter_essais($adresse, -1);
    repondre($reponse);
}

// Les lignes de m avec leur numéro (null sans « premier ») ; un LF final ne fait pas de ligne.
function lignes_envoyees($m, $premier)
{
    $lignes = explode("\n", str_replace("\r", '', $m));
    if (count($lignes) > 1 && end($lignes) === '') {
        array_pop($lignes);
    }
    $numerotees = array();
    foreach ($lignes as $rang => $ligne) {
        $numerotees[] = array($premier === null ? null : $premier + $rang, $ligne);
    }
    return $numerotees;
}

function action_joueur($stockage, $action)
{
    $code = strtoupper(param('code'));
    if (!code_valide($code)) {
        erreur('Code de partie incorrect.');
    }
    $m = param('m');
    if ($action === 'envoyer' && strlen($m) > MAX_TAILLE_MSG) {
        // Vérifié avant d'ouvrir la partie : le refus n'y change rien, pas même la présence.
        $trop = $stockage->modifier($code, function (&$donnees) {
            return array(GARDER, cote($donnees, param('jeton')) === null ? 'Accès refusé.' : 'Message trop long.');
        });
        erreur($trop === null ? "Cette partie n'existe plus." : $trop);
    }
    $premier = param('premier');
    $premier = preg_match('/\A[1-9][0-9]{0,17}\z/', $premier) ? (int)$premier : null;
    $depuis = intval(param('depuis', '0'));

    $reponse = $stockage->modifier($code, function (&$donnees) use ($action, $code, $m, $premier, $depuis) {
        $cote = cote($donnees, param('jeton'));
        if ($cote === null) {
            return array(GARDER, "ERREUR\tAccès refusé.");
        }
        $maintenant = time();
        $moi = joueur($cote);
        $autre = autre($cote);
        $changee = noter_presence($donnees, $moi, $maintenant);

        if ($action === 'envoyer') {
            // Personne pour les lire : les lignes du créateur seul sont perdues.
            if ($cote === 'h' && $donnees['invite'] === null) {
                return array($changee ? ECRIRE : GARDER, 'OK');
            }
            $dernier = isset($donnees[$moi]['envoye']) ? (int)$donnees[$moi]['envoye'] : 0;
            foreach (lignes_envoyees($m, $premier) as $numerotee) {
                list($numero, $ligne) = $numerotee;
                // Déjà reçue : un envoi repris après une réponse perdue.
                if ($numero !== null && $numero <= $dernier) {
                    continue;
                }
                if ($numero !== null) {
                    $donnees[$moi]['envoye'] = $numero;
                }
                // Les messages en « @ » sont réservés au relais.
                if ($ligne === '' || $ligne[0] === '@') {
                    continue;
                }
                deposer($donnees, 'boite_' . $autre, utf8_propre($ligne));
                $changee = true;
            }
            borner($donnees, 'boite_' . $autre);
            if (isset($donnees[$moi]['envoye']) && $donnees[$moi]['envoye'] !== $dernier) {
                $changee = true;
            }
            return array($changee ? ECRIRE : GARDER, 'OK');
        }

        if ($action === 'recevoir') {
            if (verifier_absence($donnees, $cote, $maintenant)) {
                $changee = true;
            }
            $boite = 'boite_' . $cote;
            // Les messages acquittés ne sont oubliés qu'à la prochaine écriture de la partie ;
            // jusque-là, ce qui a été acquitté alors ne revient pas.
            $lu = max($depuis, isset($donnees[$moi]['lu']) ? (int)$donnees[$moi]['lu'] : 0);
            $lignes = array("OK\t" . $donnees['seq']);
            $restants = array();
            foreach ($donnees[$boite] as $message) {
                if ($message['n'] > $lu) {
                    $restants[] = $message;
                    $lignes[] = $message['n'] . "\t" . $message['t'];
                }
            }
            if ($changee) {
                $donnees[$boite] = $restants;
                $donnees[$moi]['lu'] = $lu;
            }
            return array($changee ? ECRIRE : GARDER, implode("\n", $lignes));
        }

        // quitter
        if ($cote === 'h' && $donnees['invite'] === null) {
            return array(SUPPRIMER, 'OK');
        }
        $donnees[$moi]['parti'] = true;
        deposer($donnees, 'boite_' . $autre, '@PARTI');
        borner($donnees, 'boite_' . $autre);
        if (!empty($donnees['hote']['parti'])
            && ($donnees['invite'] === null || !empty($donnees['invite']['parti']))) {
            return array(SUPPRIMER, 'OK');
        }
        return array(ECRIRE, 'OK');
    });
    if ($reponse === null) {
        erreur("Cette partie n'existe plus.");
    }
    repondre($reponse);
}

function traiter($stockage, $action)
{
    switch ($action) {
        case 'version':
            repondre("OK\tAlvane-relais\t1");
            break;
        case 'creer':
            action_creer($stockage);
            break;
        case 'liste':
            // Le code est le seul droit d'entrer dans une partie : il ne se liste pas.
            repondre('OK');
            break;
        case 'rejoindre':
            action_rejoindre($stockage);
            break;
        case 'envoyer':
        case 'recevoir':
        case 'quitter':
            action_joueur($stockage, $action);
            break;
    }
    erreur('Action inconnue.');
}

$stockage = STOCKAGE === '' ? new StockageFichiers() : new StockageBase();
try {
    $stockage->preparer();
    traiter($stockage, param('action'));
} catch (PDOException $e) {
    // Au tout premier appel d'une base, ses tables n'existent pas encore : créées, on recommence.
    if (!($stockage instanceof StockageBase) || !$stockage->tables_creees()) {
        throw $e;
    }
    traiter($stockage, param('action'));
}
