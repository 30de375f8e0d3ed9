<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Fényerő</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Kontraszt</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Expozíció</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Expozíció</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Erősítés</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Színárnyalat</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Villódzásgátlás</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Telítettség</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Élesség</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Fehéregyensúly</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Fehéregyensúly-erősítés</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Az AI-keretezés leírása:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Magas</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Alacsony</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Közepes</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Automatikus expozíció</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Automatikus expozíció:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>AI-keretezés</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Nyalábformálás</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Alapértékek visszaállítása</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Útvonal módosítása</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Másolás</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Gyári visszaállítás</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Alapértékek visszaállítása</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>A mentés nem sikerült. Adjon meg egy érvényes mentési útvonalat.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>A kiadási megjegyzések nem jeleníthetők meg!</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>Kína (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Összes törlése</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>A kamera előnézetének megtekintéséhez kattintson a fenti lapra.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Színbeállítás</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Ügyfélszolgálat</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>Csehország (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Részletek</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Az eszköz nem frissíthető, mert egy másik szoftver használja. Győződjön meg arról, hogy más szoftver nem használja az eszközt.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Ma ne jelenjen meg újra</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Ellenőrzés...</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Ellenőrzés és telepítés...</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Megnyitás</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Írja le a problémát, és hozzon létre egy hibajelentésfájlt.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Az eszköz nem támogatott. Olyan eszközt használjon, amelyet a szoftver támogat.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Utána</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Előtte</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Arcexpozíció</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Arcexpozíció:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Biztosan visszaállítja a gyári beállításokat?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>A gyári beállítások visszaállítása véglegesen törli az összes személyes beállítást.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>A gyári beállítások visszaállítását nem sikerült befejezni. Ellenőrizze, hogy az eszköz csatlakoztatva van-e, majd próbálja újra.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Kiemelt</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Világos</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Hideg</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Drámai</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Eredeti</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Meleg</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Tükrözés</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>Franciaország (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>A firmware nem ellenőrizhető</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Letöltés...</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>A firmware-frissítés letöltése folyamatban van. Ne húzza ki az USB-kábelt.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>Hátralévő idő: {0} mp</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Frissítés érhető el</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Frissítés</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>A firmware frissítése megtörtént. Új verzió: {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Sikertelen frissítés</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Ellenőrizze, hogy az eszköz és a hálózat megfelelően működik-e, majd próbálja újra, vagy frissítsen a szoftver következő megnyitásakor.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>A firmware frissítése közben ne húzza ki az USB-kábelt</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>A firmware naprakész</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Hibajelentés létrehozása</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Jelentés létrehozása</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Németország (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Kézmozdulat észlelve, az AI-keretezés kikapcsol.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Kézmozdulat észlelve, az AI-keretezés bekapcsol.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Tartsa a kézmozdulatot 3 másodpercig az AI-keretezés elindításához vagy szüneteltetéséhez.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Bekapcsolt AI-keretezés esetén a kamera automatikusan követi a személyeket, és képben tartja őket.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Globális / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Firmware-verzió</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Sorozatszám</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Nagy dinamikatartomány (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Kezdőlap</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Magyarország / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Kihagyás</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Automatikusan beállítja a videó expozícióját a környezeti fényviszonyoknak megfelelően.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Az arcok fokozott expozíciója, sötét beltéri környezethez ajánlott.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>A környezeti fényviszonyok alapján automatikusan fokozza a kontrasztot a lehető legjobb videóminőség érdekében. Nagy kontrasztú környezetben ajánlott. HDR nélkül például az ablakon beáradó erős ellenfény elsötétítené az arcát.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>A videó expozíciójának és erősítésének kézi beállítása.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Telepítés</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Olaszország (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japán (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Alkalmazáson belüli értesítés</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Automatikus frissítés</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Ellenőrzés…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Frissítések keresése</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Felhasználói élményt javító program</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Hozzájárulok, hogy névtelen használati adatokat osszak meg a Lumio fejlesztése érdekében.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Nyelv</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Új értesítés</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Minden jog fenntartva.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Módosítás</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Szoftververzió</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>A szoftverfrissítés kiadási megjegyzései</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Előugró ablak</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Kézi expozíció</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Kézi expozíció:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>A mentési útvonal nem található!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Megtelt a lemez!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>A mentési mappa egy másik felhasználóé, vagy mások is írhatnak bele!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>A mentési útvonal nem írható!</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Ha a nagyítóval felnagyítja az előnézetet, a képet tetszés szerint mozgathatja.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Módosítsa a mentési útvonalat, vagy töröljön szükségtelen fájlokat a lemezről.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Eszközeim</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Értesítések</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Hollandia (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>Az alkalmazás naprakész.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>USB 2.0-s csatlakozó használata esetén csökken a kép felbontása.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>Az eszköz videója foglalt</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Értesítések</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>{0}: firmware-frissítés érhető el ({1})</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Értesítési beállítások módosítása</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Elérhető a Lumio {0} verziója, próbálja ki most!</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Elérhető a Lumio {0}. Frissítse a csomagkezelővel.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Nincs csatlakoztatott eszköz</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Nincsenek értesítések</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Nincs elérhető előnézet.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Ehhez a mappához nem sikerült fájlkezelőt indítani. Az elérési útja:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Megnyitás új ablakban</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Ehhez a címhez nem sikerült webböngészőt indítani. Másolja be egy böngészőbe:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Ellenőrizze, hogy van-e hálózati kapcsolat.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Lengyelország (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portugália (Portugal) / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Létrehozás…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Visszaállítás</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>A gyári beállítások visszaállítása befejeződött.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Oroszország (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>AI-zajcsökkentés</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>A Lumio használatához be kell kapcsolnia a Biztonság és adatvédelem beállítást.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>A Biztonság és adatvédelem nincs bekapcsolva</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Dátum:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Leírás:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Verzió:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Dél-Korea (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Spanyolország (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Sikeres</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Támogatás</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Új verzió érhető el. Frissítsen most.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>A Lumio új verziójának letöltése és aláírásának ellenőrzése folyamatban van.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>A Lumio {0} ellenőrzése megtörtént, és telepítve lett ide: {1}. Az új verzió használatához onnan indítsa el.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>Az új verziót nem sikerült telepíteni. Semmi sem változott.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>A letöltött csomagot nem a Velmira írta alá. Semmi sem lett telepítve.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>A frissítőeszköz eredmény jelentése nélkül leállt.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>A frissítőeszköz nem található, vagy nem sikerült elindítani.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Eszközkezelés</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Szűrők</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Finomhangolás</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Kezdőlap</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>A Lumio névjegye</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Támogatás</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Támogatott eszközök</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Videobar</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Tajvan (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>Ez akár egy percig is eltarthat.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Thaiföld (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>A nagyítás használatához kapcsolja ki lent a HDR-t.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>A nagyítás használatához kapcsolja ki lent az AI-keretezést.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Bekapcsolt AI-keretezés esetén a HDR és a nagyítás nem érhető el.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Bekapcsolt HDR esetén a kézmozdulat-felismerés, az AI-keretezés és a nagyítás nem érhető el.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Fájlok mentési útvonala</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Nagy dinamikatartomány</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Webkamerák és videobarok</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>A webkamerát egy másik alkalmazás használja.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Nagyítás</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Adatvédelmi nyilatkozat</translation>
    </message>
</context>
</TS>
