<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Anti-scintillement</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Balance des blancs</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Gain de la balance des blancs</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Description du cadrage IA :</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Élevé</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Exposition automatique</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Exposition automatique :</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>Cadrage IA</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Formation de faisceaux</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Modifier le chemin</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Rétablir les paramètres d'usine</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Impossible d'enregistrer. Veuillez choisir un chemin d'enregistrement valide.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Impossible d'afficher les notes de version.</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>Chine (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Cliquez sur l'onglet ci-dessus pour afficher l'aperçu de la caméra.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Réglage des couleurs</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Service client</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>République tchèque (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Impossible de mettre à jour l'appareil, car il est utilisé par un autre logiciel. Vérifiez qu'aucun autre logiciel n'utilise l'appareil.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Ne plus afficher aujourd'hui</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Vérification et installation…</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Décrivez votre problème et générez un rapport d'erreur.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Cet appareil n'est pas pris en charge. Veuillez utiliser un appareil compatible avec le logiciel.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Exposition du visage</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Exposition du visage :</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Voulez-vous vraiment rétablir les paramètres d'usine ?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>La réinitialisation aux paramètres d'usine supprimera définitivement tous vos réglages personnels.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>La réinitialisation aux paramètres d'usine n'a pas pu être effectuée. Vérifiez que l'appareil est connecté, puis réessayez.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>À la une</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Lumineux</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Froid</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Dramatique</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Chaud</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Retourner</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>France / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Impossible de vérifier le firmware</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Téléchargement…</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>La mise à jour du micrologiciel est en cours de téléchargement. Ne débranchez pas le câble USB.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>{0} secondes restantes</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Mise à jour disponible</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>Le micrologiciel a été mis à jour vers la version {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Échec de la mise à jour</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Vérifiez que l'appareil et le réseau fonctionnent correctement, puis réessayez, ou effectuez la mise à jour au prochain démarrage du logiciel.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>Ne débranchez pas le câble USB pendant la mise à jour du micrologiciel.</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Micrologiciel à jour</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Générer un rapport d'erreur</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Générer le rapport</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Allemagne (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Geste détecté, désactivation du cadrage IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Geste détecté, activation du cadrage IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Maintenez le geste pendant 3 secondes pour démarrer ou suspendre le cadrage IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Lorsque le cadrage IA est activé, les personnes sont automatiquement suivies et cadrées.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>International / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Version du micrologiciel</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Plage dynamique étendue (HDR) :</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Hongrie (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Ajuste automatiquement l'exposition de la vidéo en fonction de la lumière ambiante.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Exposition optimisée des visages, idéale pour les intérieurs sombres.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Renforce automatiquement le contraste en fonction de la lumière ambiante pour obtenir la meilleure qualité vidéo. Idéal pour les environnements très contrastés : sans HDR, par exemple, la lumière vive d'une fenêtre derrière vous assombrirait votre visage.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Réglez manuellement l'exposition et le gain de la vidéo.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Italie (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japon (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Notification dans l'application</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Mise à jour automatique</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Programme d'amélioration de l'expérience utilisateur</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>J'accepte de partager des données d'utilisation anonymes pour aider à améliorer Lumio.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Nouvelles notifications</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Tous droits réservés.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Version du logiciel</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Notes de version de la mise à jour logicielle</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Fenêtre contextuelle</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Exposition manuelle</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Exposition manuelle :</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Chemin d'enregistrement introuvable</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Disque plein</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>Le dossier d'enregistrement appartient à un autre utilisateur ou d'autres peuvent y écrire</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Impossible d'écrire dans le chemin d'enregistrement</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Après avoir agrandi l'aperçu avec la loupe, vous pouvez déplacer l'image librement.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Veuillez modifier le chemin d'enregistrement ou supprimer les fichiers inutiles de votre disque.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Mes appareils</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Pays-Bas (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>L'application est à jour.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>Une connexion USB 2.0 réduit la résolution de l'image.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>La vidéo de l'appareil est déjà utilisée</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>Mise à jour du micrologiciel {1} disponible pour {0}</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Modifier les paramètres de notification</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>La version {0} de Lumio est disponible. Essayez-la dès maintenant.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Lumio {0} est disponible. Mettez-le à jour avec votre gestionnaire de paquets.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Aucun appareil connecté</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Aucune notification</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Aucun aperçu disponible.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Aucun gestionnaire de fichiers n'a pu être lancé pour ce dossier. Son chemin :</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Ouvrir dans une nouvelle fenêtre</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Aucun navigateur n'a pu être lancé pour cette adresse. Copiez-la dans un navigateur :</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Veuillez vérifier votre connexion réseau.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Pologne (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portugal / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Génération…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>Les paramètres d'usine ont été rétablis.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Russie (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>Réduction du bruit par IA</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>La sécurité et la confidentialité doivent être activées pour utiliser Lumio.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Sécurité et confidentialité désactivées</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Description :</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Version :</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Corée du Sud (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Espagne (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Opération réussie</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Nouvelle version disponible. Mettez à jour maintenant.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>La nouvelle version de Lumio est en cours de téléchargement et sa signature est vérifiée.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} a été vérifié et installé dans {1}. Lancez-le depuis cet emplacement pour utiliser la nouvelle version.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>La nouvelle version n&apos;a pas pu être installée. Rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>Le paquet téléchargé n&apos;est pas signé par Velmira. Rien n&apos;a été installé.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>L&apos;outil de mise à jour s&apos;est arrêté sans communiquer de résultat.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>L&apos;outil de mise à jour est introuvable ou n&apos;a pas pu être lancé.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Gestion des appareils</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Filtres</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>À propos de Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Appareils pris en charge</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Barre vidéo</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Taïwan (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>Cela peut prendre jusqu'à une minute.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Thaïlande (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Pour utiliser le zoom, désactivez le HDR ci-dessous.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Pour utiliser le zoom, désactivez le cadrage IA ci-dessous.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Lorsque le cadrage IA est activé, le HDR et le zoom ne sont pas disponibles.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Lorsque le HDR est activé, la détection des gestes, le cadrage IA et le zoom ne sont pas disponibles.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Chemin d'enregistrement des fichiers</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Plage dynamique étendue</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Webcams et barres vidéo</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>La webcam est utilisée par une autre application.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Déclaration de confidentialité</translation>
    </message>
</context>
</TS>
