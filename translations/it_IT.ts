<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Contrasto</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Esposizione</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Esposizione</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Guadagno</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Antisfarfallio</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Nitidezza</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Bilanciamento del bianco</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Guadagno del bilanciamento del bianco</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Descrizione dell'inquadratura IA:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Basso</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Medio</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Esposizione automatica</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Esposizione automatica:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>Inquadratura IA</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Beamforming</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Ripristina valori predefiniti</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Cambia percorso</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Ripristina impostazioni di fabbrica</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Ripristina valori predefiniti</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Impossibile salvare. Scegli un percorso di salvataggio valido.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Impossibile visualizzare le note di rilascio.</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>Cina (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Fai clic sulla scheda in alto per vedere l'anteprima della telecamera.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Regolazione del colore</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Assistenza clienti</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>Repubblica Ceca (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Dettagli</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Impossibile aggiornare il dispositivo perché è in uso da parte di un altro software. Assicurati che nessun altro software stia utilizzando il dispositivo.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Non mostrare più oggi</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Verifica in corso…</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Verifica e installazione in corso…</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Descrivi il problema e genera un file di rapporto errori.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Dispositivo non supportato. Utilizza un dispositivo supportato dal software.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Prima</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Esposizione del viso</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Esposizione del viso:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Vuoi davvero ripristinare le impostazioni di fabbrica?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>Il ripristino delle impostazioni di fabbrica eliminerà definitivamente tutte le impostazioni personali.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>Non è stato possibile completare il ripristino delle impostazioni di fabbrica. Verifica che il dispositivo sia collegato e riprova.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>In evidenza</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Luminoso</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Freddo</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Drammatico</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Caldo</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Capovolgi</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>Francia (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Impossibile verificare il firmware</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Download in corso…</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>Download dell'aggiornamento del firmware in corso. Non scollegare il cavo USB.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>{0} secondi rimanenti</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Aggiornamento disponibile</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>Il firmware è stato aggiornato alla versione {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Aggiornamento non riuscito</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Verifica che il dispositivo e la rete funzionino correttamente e riprova, oppure esegui l'aggiornamento al prossimo avvio del software.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>Non scollegare il cavo USB durante l'aggiornamento del firmware.</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Firmware aggiornato</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Genera rapporto errori</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Genera rapporto</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Germania (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Gesto rilevato: disattivazione dell'inquadratura IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Gesto rilevato: attivazione dell'inquadratura IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Mantieni il gesto per 3 secondi per avviare o mettere in pausa l'inquadratura IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Con l'inquadratura IA attiva, le persone vengono seguite e inquadrate automaticamente.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Internazionale / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Versione firmware</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Numero di serie</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Gamma dinamica estesa (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Ungheria (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Regola automaticamente l'esposizione del video in base alla luce ambientale.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Esposizione migliorata dei volti, ideale per ambienti interni poco illuminati.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Migliora automaticamente il contrasto in base alla luce ambientale per ottenere la migliore qualità video. Ideale per ambienti molto contrastati. Ad esempio, senza HDR la forte luce di una finestra alle tue spalle scurirebbe il tuo viso.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Regola manualmente l'esposizione e il guadagno del video.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Installa</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Italia / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Giappone (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Notifica nell'app</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Aggiornamento automatico</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Verifica in corso…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Verifica aggiornamenti</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Programma di miglioramento dell'esperienza utente</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Accetto di condividere dati di utilizzo anonimi per contribuire a migliorare Lumio.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Nuove notifiche</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Tutti i diritti riservati.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Cambia</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Versione software</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Note di rilascio dell'aggiornamento software</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Finestra pop-up</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Esposizione manuale</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Esposizione manuale:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Percorso di salvataggio non trovato</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Disco pieno</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>La cartella di salvataggio appartiene a un altro utente o altri possono scriverci</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Impossibile scrivere nel percorso di salvataggio</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Se ingrandisci l'anteprima con la lente, puoi spostare l'immagine a piacere.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Cambia il percorso di salvataggio o elimina i file non necessari dal disco.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>I miei dispositivi</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Notifiche</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Paesi Bassi (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>L'applicazione è aggiornata.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>Il collegamento a una porta USB 2.0 riduce la risoluzione dell'immagine.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>Il video del dispositivo è già in uso</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Notifica</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>Aggiornamento firmware {1} disponibile per {0}</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Modifica le impostazioni delle notifiche</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>È disponibile la versione {0} di Lumio. Provala subito.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Lumio {0} è disponibile. Aggiornalo con il gestore dei pacchetti.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Nessun dispositivo collegato</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Nessuna notifica</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Nessuna anteprima disponibile.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Non è stato possibile avviare un gestore di file per questa cartella. Il suo percorso:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Apri in una nuova finestra</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Non è stato possibile avviare un browser per questo indirizzo. Copialo in un browser:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Verifica la connessione di rete.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Polonia (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portogallo (Portugal) / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Generazione in corso…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>Le impostazioni di fabbrica sono state ripristinate.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Russia (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>Riduzione del rumore IA</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Per usare Lumio è necessario attivare Sicurezza e privacy.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Sicurezza e privacy non attivate</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Descrizione:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Versione:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Corea del Sud (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Spagna (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Operazione riuscita</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Assistenza</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Nuova versione disponibile. Aggiorna ora.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>È in corso il download della nuova versione di Lumio e la verifica della sua firma.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} è stato verificato e installato in {1}. Avvialo da lì per usare la nuova versione.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>Non è stato possibile installare la nuova versione. Non è stato modificato nulla.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>Il pacchetto scaricato non è firmato da Velmira. Non è stato installato nulla.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>Lo strumento di aggiornamento si è chiuso senza comunicare un risultato.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>Lo strumento di aggiornamento non è stato trovato o non è stato possibile avviarlo.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Gestione dispositivi</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Filtri</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Regolazioni</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>Informazioni su Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Assistenza</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Dispositivi supportati</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Videobar</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Taiwan (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>Potrebbe essere necessario fino a un minuto.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Thailandia (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Per usare lo zoom, disattiva l'HDR qui sotto.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Per usare lo zoom, disattiva l'inquadratura IA qui sotto.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Con l'inquadratura IA attiva, HDR e zoom non sono disponibili.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Con l'HDR attivo, il rilevamento dei gesti, l'inquadratura IA e lo zoom non sono disponibili.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Percorso di salvataggio dei file</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Gamma dinamica estesa</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Webcam e videobar</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>La webcam è utilizzata da un'altra applicazione.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Informativa sulla privacy</translation>
    </message>
</context>
</TS>
