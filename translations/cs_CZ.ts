<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Jas</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Expozice</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Expozice</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Zisk</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Odstín</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Potlačení blikání</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Sytost</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Ostrost</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Vyvážení bílé</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Zisk vyvážení bílé</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Popis kadrování AI:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Vysoká</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Nízká</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Střední</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Automatická expozice</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Automatická expozice:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>Kadrování AI</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Tvarování svazku</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Obnovit výchozí</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Změnit cestu</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Obnovit tovární nastavení</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Obnovit výchozí</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Nelze uložit. Změňte prosím cestu pro ukládání na platnou.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Poznámky k verzi nelze zobrazit!</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>Čína (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Vymazat vše</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Kliknutím na kartu výše zobrazíte náhled kamery.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Úprava barev</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Zákaznický servis</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>Česká republika / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Podrobnosti</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Zařízení nelze aktualizovat, protože ho používá jiný software. Ujistěte se, že zařízení nepoužívá žádný jiný software.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Dnes již nezobrazovat</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Ověřování...</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Ověřování a instalace...</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Otevřít</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Popište svůj problém a vytvořte soubor s hlášením o chybě.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Zařízení není podporováno. Použijte zařízení, které tento software podporuje.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Po</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Před</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Expozice obličeje</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Expozice obličeje:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Opravdu chcete obnovit tovární nastavení?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>Obnovením továrního nastavení trvale odstraníte všechna osobní nastavení.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>Obnovení továrního nastavení se nepodařilo dokončit. Zkontrolujte, zda je zařízení připojené, a zkuste to znovu.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Doporučené</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Jasný</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Studený</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Dramatický</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Původní</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Teplý</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Převrácení</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>Francie (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Firmware nelze zkontrolovat</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Stahování...</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>Stahuje se aktualizace firmwaru. Neodpojujte kabel USB.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>Zbývající čas: {0} s</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>K dispozici je aktualizace</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Aktualizovat</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>Firmware byl aktualizován na verzi {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Aktualizace se nezdařila</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Ověřte, že zařízení i síť fungují správně, a zkuste to znovu, případně proveďte aktualizaci při příštím spuštění softwaru.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>Během aktualizace firmwaru neodpojujte kabel USB</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Firmware je aktuální</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Vytvořit hlášení o chybě</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Vytvoření hlášení</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Německo (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Rozpoznáno gesto, kadrování AI se vypíná.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Rozpoznáno gesto, kadrování AI se zapíná.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Podržením gesta po dobu 3 sekund spustíte nebo pozastavíte kadrování AI.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Když je kadrování AI zapnuté, kamera automaticky sleduje osoby a udržuje je v záběru.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Celosvětově / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Verze firmwaru</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Sériové číslo</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Vysoký dynamický rozsah (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Domů</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Maďarsko (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Ignorovat</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Automaticky upravuje expozici videa podle okolního osvětlení.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Zvýšená expozice obličejů, vhodná pro tmavé interiéry.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Automaticky zvyšuje kontrast podle okolního osvětlení pro co nejlepší kvalitu videa. Vhodné pro prostředí s vysokým kontrastem. Bez HDR by například jasné protisvětlo z okna ztmavilo váš obličej.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Ruční nastavení expozice a zisku videa.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Instalovat</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Itálie (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japonsko (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Oznámení v aplikaci</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Automatické aktualizace</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Kontrola…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Zkontrolovat aktualizace</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Program zlepšování uživatelského prostředí</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Souhlasím se sdílením anonymních údajů o používání za účelem zlepšení aplikace Lumio.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Jazyk</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Nová oznámení</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Všechna práva vyhrazena.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Změnit</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Verze softwaru</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Poznámky k aktualizaci softwaru</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Vyskakovací okno</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Ruční expozice</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Ruční expozice:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Cesta pro ukládání nebyla nalezena!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Disk je plný!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>Složka pro ukládání patří jinému uživateli nebo do ní mohou zapisovat jiní!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Do cesty pro ukládání nelze zapisovat!</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Pokud náhled přiblížíte lupou, můžete obraz libovolně posouvat.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Změňte cestu pro ukládání nebo odstraňte z disku nepotřebné soubory.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Moje zařízení</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Oznámení</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Nizozemsko (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>Aplikace je aktuální.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>Při připojení k portu USB 2.0 se sníží rozlišení obrazu.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>Video zařízení je obsazené</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Oznámení</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>{0}: je k dispozici aktualizace firmwaru {1}</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Změnit nastavení oznámení</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Je k dispozici verze {0} aplikace Lumio, vyzkoušejte ji hned teď.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Je k dispozici Lumio {0}. Aktualizujte ho pomocí správce balíčků.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Není připojeno žádné zařízení</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Žádná oznámení</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Náhled není k dispozici.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Pro tuto složku se nepodařilo spustit správce souborů. Její cesta:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Otevřít v novém okně</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Pro tuto adresu se nepodařilo spustit webový prohlížeč. Zkopírujte ji do prohlížeče:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Zkontrolujte připojení k síti.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Polsko (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portugalsko (Portugal) / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Vytváření…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Resetovat</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>Tovární nastavení bylo obnoveno.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Rusko (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>Redukce šumu AI</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Chcete-li používat Lumio, musíte zapnout zabezpečení a ochranu soukromí.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Zabezpečení a ochrana soukromí nejsou zapnuté</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Popis:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Verze:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Jižní Korea (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Španělsko (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Hotovo</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Podpora</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Je k dispozici nová verze. Aktualizujte nyní.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>Nová verze aplikace Lumio se stahuje a ověřuje se její podpis.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} bylo ověřeno a nainstalováno do {1}. Spusťte ho odtud, chcete-li používat novou verzi.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>Novou verzi se nepodařilo nainstalovat. Nic nebylo změněno.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>Stažený balíček není podepsán společností Velmira. Nic nebylo nainstalováno.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>Aktualizační nástroj skončil, aniž by oznámil výsledek.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>Aktualizační nástroj nebyl nalezen nebo ho nebylo možné spustit.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Správa zařízení</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Filtry</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Úpravy</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Domů</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>O aplikaci Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Podpora</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Podporovaná zařízení</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Videolišta</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Tchaj-wan (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>Může to trvat až minutu.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Thajsko (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Chcete-li použít přiblížení, vypněte níže HDR.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Chcete-li použít přiblížení, vypněte níže kadrování AI.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Když je zapnuté kadrování AI, není k dispozici HDR ani přiblížení.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Když je zapnuté HDR, není k dispozici rozpoznávání gest, kadrování AI ani přiblížení.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Cesta pro ukládání souborů</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Vysoký dynamický rozsah</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Webkamery a videolišty</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>Webkameru používá jiná aplikace.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Přiblížení</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Prohlášení o ochraně osobních údajů</translation>
    </message>
</context>
</TS>
