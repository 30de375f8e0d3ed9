<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Helderheid</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Belichting</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Belichting</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Versterking</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Tint</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Antiflikker</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Verzadiging</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Scherpte</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Witbalans</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Witbalansversterking</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Beschrijving van AI-kadrering:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Hoog</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Laag</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Gemiddeld</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Automatische belichting</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Automatische belichting:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>AI-kadrering</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Beamforming</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Standaardwaarden herstellen</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Pad wijzigen</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Fabrieksinstellingen herstellen</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Standaardwaarden herstellen</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Kan niet opslaan. Kies een geldige opslaglocatie.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Kan de releaseopmerkingen niet weergeven.</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>China (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Alles wissen</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Klik op het tabblad hierboven om het camerabeeld te bekijken.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Kleuraanpassing</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Klantenservice</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>Tsjechië (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Het apparaat kan niet worden bijgewerkt omdat het door andere software wordt gebruikt. Zorg ervoor dat geen andere software het apparaat gebruikt.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Vandaag niet meer weergeven</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Controleren…</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Controleren en installeren…</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Beschrijf uw probleem en maak een foutrapport aan.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Het apparaat wordt niet ondersteund. Gebruik een apparaat dat door de software wordt ondersteund.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Na</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Voor</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Gezichtsbelichting</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Gezichtsbelichting:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Weet u zeker dat u de fabrieksinstellingen wilt herstellen?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>Bij het herstellen van de fabrieksinstellingen worden alle persoonlijke instellingen definitief verwijderd.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>Het herstellen van de fabrieksinstellingen kon niet worden voltooid. Controleer of het apparaat is aangesloten en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Uitgelicht</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Helder</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Koel</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Dramatisch</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Origineel</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Warm</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Spiegelen</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>Frankrijk (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Firmware kon niet worden gecontroleerd</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Downloaden…</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>De firmware-update wordt gedownload. Koppel de USB-kabel niet los.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>Nog {0} seconden</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Update beschikbaar</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Bijwerken</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>De firmware is bijgewerkt naar versie {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Update mislukt</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Controleer of het apparaat en het netwerk goed werken en probeer het opnieuw, of voer de update uit wanneer u de software de volgende keer opent.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>Koppel de USB-kabel niet los tijdens de firmware-update.</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Firmware is up-to-date</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Foutrapport maken</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Rapport maken</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Duitsland (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Gebaar gedetecteerd. AI-kadrering wordt uitgeschakeld.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Gebaar gedetecteerd. AI-kadrering wordt ingeschakeld.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Houd het gebaar 3 seconden vast om AI-kadrering te starten of te pauzeren.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Wanneer AI-kadrering is ingeschakeld, worden personen automatisch gevolgd en in beeld gehouden.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Internationaal / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Firmwareversie</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Serienummer</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Hoog dynamisch bereik (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Hongarije (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Negeren</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Past de belichting van de video automatisch aan het omgevingslicht aan.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Verbeterde belichting van gezichten, geschikt voor donkere binnenruimtes.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Verhoogt automatisch het contrast op basis van het omgevingslicht voor de beste videokwaliteit. Geschikt voor omgevingen met veel contrast. Zonder HDR zou bijvoorbeeld fel zonlicht door een raam achter u uw gezicht donker maken.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Stel de belichting en versterking van de video handmatig in.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Installeren</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Italië (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japan (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Melding in de app</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Automatisch bijwerken</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Controleren…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Controleren op updates</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Programma voor verbetering van de gebruikerservaring</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Ik ga ermee akkoord anonieme gebruiksgegevens te delen om Lumio te helpen verbeteren.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Nieuwe meldingen</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Alle rechten voorbehouden.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Wijzigen</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Softwareversie</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Releaseopmerkingen van de software-update</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Pop-upvenster</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Handmatige belichting</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Handmatige belichting:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Opslaglocatie niet gevonden</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Schijf vol</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>De opslagmap is van een andere gebruiker of anderen kunnen erin schrijven</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Kan niet naar de opslaglocatie schrijven</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Als u de voorvertoning met het vergrootglas hebt ingezoomd, kunt u het beeld vrij verschuiven.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Wijzig de opslaglocatie of verwijder overbodige bestanden van uw schijf.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Mijn apparaten</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Meldingen</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Nederland / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>De toepassing is up-to-date.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>Bij aansluiting op USB 2.0 wordt de beeldresolutie verlaagd.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>De video van het apparaat is in gebruik</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Melding</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>Firmware-update {1} beschikbaar voor {0}</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Meldingsinstellingen wijzigen</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Versie {0} van Lumio is beschikbaar. Probeer hem nu uit.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Lumio {0} is beschikbaar. Werk het bij met uw pakketbeheerder.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Geen apparaat aangesloten</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Geen meldingen</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Geen voorvertoning beschikbaar.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Er kon geen bestandsbeheerder worden gestart voor deze map. Het pad:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Openen in nieuw venster</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Er kon geen webbrowser worden gestart voor dit adres. Kopieer het naar een browser:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Controleer uw netwerkverbinding.</translation>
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
        <translation>Bezig met genereren…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Opnieuw instellen</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>De fabrieksinstellingen zijn hersteld.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Rusland (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>AI-ruisonderdrukking</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Beveiliging en privacy moeten zijn ingeschakeld om Lumio te gebruiken.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Beveiliging en privacy niet ingeschakeld</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Beschrijving:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Versie:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Zuid-Korea (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Spanje (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Gelukt</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Ondersteuning</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Nieuwe versie beschikbaar. Werk nu bij.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>De nieuwe versie van Lumio wordt gedownload en de handtekening wordt gecontroleerd.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} is gecontroleerd en geïnstalleerd in {1}. Start het vanaf daar om de nieuwe versie te gebruiken.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>De nieuwe versie kon niet worden geïnstalleerd. Er is niets gewijzigd.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>Het gedownloade pakket is niet door Velmira ondertekend. Er is niets geïnstalleerd.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>Het updateprogramma is gestopt zonder een resultaat te melden.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>Het updateprogramma is niet gevonden of kon niet worden gestart.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Apparaatbeheer</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Aanpassingen</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>Over Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Ondersteuning</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Ondersteunde apparaten</translation>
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
        <translation>Dit kan tot een minuut duren.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Thailand (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Schakel hieronder HDR uit om de zoomfunctie te gebruiken.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Schakel hieronder AI-kadrering uit om de zoomfunctie te gebruiken.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Wanneer AI-kadrering is ingeschakeld, zijn HDR en zoom niet beschikbaar.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Wanneer HDR is ingeschakeld, zijn gebaardetectie, AI-kadrering en zoom niet beschikbaar.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Opslaglocatie voor bestanden</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Hoog dynamisch bereik</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Webcams en videobars</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>De webcam wordt door een andere toepassing gebruikt.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Privacyverklaring</translation>
    </message>
</context>
</TS>
