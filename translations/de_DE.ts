<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Flimmerreduzierung</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Weißabgleich</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Weißabgleich-Verstärkung</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Über den KI-Bildausschnitt:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Automatische Belichtung</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Automatische Belichtung:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>KI-Bildausschnitt</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Beamforming</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Pfad ändern</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Auf Werkseinstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Speichern nicht möglich. Bitte wählen Sie einen gültigen Speicherpfad.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Die Versionshinweise können nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>China (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Klicken Sie oben auf den Tab, um die Kameravorschau zu sehen.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Farbanpassung</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Kundendienst</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>Tschechien (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Das Gerät kann nicht aktualisiert werden, weil es von einer anderen Software verwendet wird. Stellen Sie sicher, dass keine andere Software das Gerät verwendet.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Heute nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Wird überprüft…</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Wird überprüft und installiert…</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Beschreiben Sie Ihr Problem und erstellen Sie einen Fehlerbericht.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Das Gerät wird nicht unterstützt. Bitte verwenden Sie ein von der Software unterstütztes Gerät.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Gesichtsbelichtung</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Gesichtsbelichtung:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Möchten Sie die Werkseinstellungen wirklich wiederherstellen?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>Beim Zurücksetzen auf die Werkseinstellungen werden alle persönlichen Einstellungen dauerhaft gelöscht.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>Das Zurücksetzen auf die Werkseinstellungen konnte nicht abgeschlossen werden. Stellen Sie sicher, dass das Gerät angeschlossen ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Empfohlen</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Kühl</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Dramatisch</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Warm</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Spiegeln</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>Frankreich (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Firmware konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Wird heruntergeladen…</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>Das Firmware-Update wird heruntergeladen. Ziehen Sie das USB-Kabel nicht ab.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>Noch {0} Sekunden</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>Die Firmware wurde auf Version {0} aktualisiert.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Update fehlgeschlagen</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Vergewissern Sie sich, dass Gerät und Netzwerk ordnungsgemäß funktionieren, und versuchen Sie es erneut – oder führen Sie das Update beim nächsten Start der Software durch.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>Ziehen Sie während des Firmware-Updates das USB-Kabel nicht ab.</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Firmware ist aktuell</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Fehlerbericht erstellen</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Bericht erstellen</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Deutschland / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Geste erkannt. Der KI-Bildausschnitt wird ausgeschaltet.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Geste erkannt. Der KI-Bildausschnitt wird eingeschaltet.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Halten Sie die Geste 3 Sekunden lang, um den KI-Bildausschnitt zu starten oder anzuhalten.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Bei eingeschaltetem KI-Bildausschnitt werden Personen automatisch erfasst und ins Bild gesetzt.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>International / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Hoher Dynamikumfang (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Ungarn (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Passt die Belichtung des Videos automatisch an das Umgebungslicht an.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Verbesserte Belichtung von Gesichtern, ideal für dunkle Innenräume.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Verstärkt den Kontrast automatisch passend zum Umgebungslicht, um die bestmögliche Videoqualität zu erzielen. Geeignet für Umgebungen mit starkem Kontrast: Ohne HDR würde zum Beispiel helles Sonnenlicht aus einem Fenster hinter Ihnen Ihr Gesicht abdunkeln.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Belichtung und Verstärkung des Videos manuell einstellen.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Italien (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japan (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>In-App-Benachrichtigung</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Automatische Updates</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Programm zur Verbesserung der Benutzerfreundlichkeit</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Ich bin damit einverstanden, anonyme Nutzungsdaten zu teilen, um Lumio zu verbessern.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Neue Benachrichtigungen</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Softwareversion</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Versionshinweise zum Software-Update</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Pop-up-Fenster</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Manuelle Belichtung</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Manuelle Belichtung:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Speicherpfad nicht gefunden</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>Speicherordner gehört einem anderen Benutzer oder ist für andere beschreibbar</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Speicherpfad nicht beschreibbar</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Wenn Sie die Vorschau mit der Lupe vergrößert haben, können Sie den Bildausschnitt frei verschieben.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Bitte ändern Sie den Speicherpfad oder löschen Sie nicht benötigte Dateien von Ihrem Datenträger.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Meine Geräte</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Niederlande (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>Die Anwendung ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>Bei Anschluss an USB 2.0 wird die Bildauflösung verringert.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>Das Video des Geräts wird bereits verwendet</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Benachrichtigung</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>Firmware-Update {1} für {0} verfügbar</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Benachrichtigungseinstellungen ändern</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Version {0} von Lumio ist verfügbar. Probieren Sie sie gleich aus.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Lumio {0} ist verfügbar. Aktualisieren Sie es mit Ihrer Paketverwaltung.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Kein Gerät angeschlossen</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Keine Benachrichtigungen</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Keine Vorschau verfügbar.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Für diesen Ordner konnte kein Dateimanager gestartet werden. Sein Pfad:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>In neuem Fenster öffnen</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Für diese Adresse konnte kein Webbrowser gestartet werden. Kopieren Sie sie in einen Browser:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Bitte prüfen Sie Ihre Netzwerkverbindung.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Polen (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portugal / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Wird erstellt…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>Die Werkseinstellungen wurden wiederhergestellt.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Russland (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>KI-Rauschunterdrückung</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Zur Nutzung von Lumio müssen Sicherheit und Datenschutz aktiviert sein.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Sicherheit und Datenschutz nicht aktiviert</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Südkorea (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Spanien (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Neue Version verfügbar. Jetzt aktualisieren.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>Die neue Lumio-Version wird heruntergeladen und ihre Signatur geprüft.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} wurde geprüft und in {1} installiert. Starten Sie es von dort, um die neue Version zu verwenden.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>Die neue Version konnte nicht installiert werden. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>Das heruntergeladene Paket ist nicht von Velmira signiert. Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>Das Aktualisierungsprogramm wurde beendet, ohne ein Ergebnis zu melden.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>Das Aktualisierungsprogramm wurde nicht gefunden oder konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Geräteverwaltung</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Anpassungen</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>Über Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Unterstützte Geräte</translation>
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
        <translation>Dies kann bis zu einer Minute dauern.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Thailand (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Um den Zoom zu verwenden, schalten Sie unten HDR aus.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Um den Zoom zu verwenden, schalten Sie unten den KI-Bildausschnitt aus.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Bei eingeschaltetem KI-Bildausschnitt sind HDR und Zoom nicht verfügbar.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Bei aktiviertem HDR sind Gestenerkennung, KI-Bildausschnitt und Zoom nicht verfügbar.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Speicherpfad für Dateien</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Hoher Dynamikumfang</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Webcams und Videobars</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>Die Webcam wird von einer anderen Anwendung verwendet.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
</TS>
