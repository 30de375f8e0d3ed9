<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Jasność</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Ekspozycja</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Ekspozycja</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Wzmocnienie</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Odcień</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Redukcja migotania</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Nasycenie</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Ostrość</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Balans bieli</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Wzmocnienie balansu bieli</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Opis kadrowania AI:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Wysoki</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Niski</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Średni</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Automatyczna ekspozycja</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Automatyczna ekspozycja:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>Kadrowanie AI</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Kształtowanie wiązki</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Przywróć domyślne</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Zmień ścieżkę</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Przywróć ustawienia fabryczne</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Przywróć domyślne</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Nie można zapisać. Wybierz prawidłową ścieżkę zapisu.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Nie można wyświetlić informacji o wersji.</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>Chiny (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Wyczyść wszystko</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Kliknij kartę powyżej, aby zobaczyć podgląd z kamery.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Regulacja kolorów</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Obsługa klienta</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>Czechy (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Szczegóły</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Nie można zaktualizować urządzenia, ponieważ jest używane przez inne oprogramowanie. Upewnij się, że żadne inne oprogramowanie nie korzysta z urządzenia.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Nie pokazuj ponownie dzisiaj</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Weryfikowanie…</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Weryfikowanie i instalowanie…</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Opisz problem i wygeneruj plik raportu błędów.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Urządzenie nie jest obsługiwane. Użyj urządzenia obsługiwanego przez oprogramowanie.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Po</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Przed</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Ekspozycja twarzy</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Ekspozycja twarzy:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Czy na pewno chcesz przywrócić ustawienia fabryczne?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>Przywrócenie ustawień fabrycznych trwale usunie wszystkie ustawienia osobiste.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>Nie udało się przywrócić ustawień fabrycznych. Upewnij się, że urządzenie jest podłączone, i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Polecane</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Jasny</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Chłodny</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Dramatyczny</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Oryginalny</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Ciepły</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Odwróć</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>Francja (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Nie można sprawdzić oprogramowania układowego</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Pobieranie…</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>Trwa pobieranie aktualizacji oprogramowania układowego. Nie odłączaj kabla USB.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>Pozostało sekund: {0}</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Dostępna aktualizacja</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Aktualizuj</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>Oprogramowanie układowe zostało zaktualizowane do wersji {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Aktualizacja nie powiodła się</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Upewnij się, że urządzenie i sieć działają prawidłowo, i spróbuj ponownie lub przeprowadź aktualizację przy następnym uruchomieniu oprogramowania.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>Nie odłączaj kabla USB podczas aktualizacji oprogramowania układowego.</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Oprogramowanie układowe jest aktualne</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Generuj raport błędów</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Generuj raport</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Niemcy (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Wykryto gest. Wyłączanie kadrowania AI.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Wykryto gest. Włączanie kadrowania AI.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Przytrzymaj gest przez 3 sekundy, aby uruchomić lub wstrzymać kadrowanie AI.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Gdy kadrowanie AI jest włączone, osoby są automatycznie śledzone i kadrowane.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Międzynarodowy / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Wersja oprogramowania układowego</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Numer seryjny</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Wysoki zakres dynamiki (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Strona główna</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Węgry (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Ignoruj</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Automatycznie dostosowuje ekspozycję obrazu do oświetlenia otoczenia.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Lepsza ekspozycja twarzy, odpowiednia do ciemnych pomieszczeń.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Automatycznie zwiększa kontrast w zależności od oświetlenia otoczenia, aby zapewnić najlepszą jakość obrazu. Sprawdza się w scenach o dużym kontraście. Na przykład bez HDR jasne światło z okna za Tobą przyciemniłoby Twoją twarz.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Ręcznie ustaw ekspozycję i wzmocnienie obrazu.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Zainstaluj</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Włochy (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japonia (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Powiadomienie w aplikacji</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Automatyczna aktualizacja</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Sprawdzanie…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Sprawdź aktualizacje</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Program poprawy komfortu użytkowania</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Zgadzam się na udostępnianie anonimowych danych o użytkowaniu, aby pomóc ulepszać Lumio.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Nowe powiadomienia</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Wszelkie prawa zastrzeżone.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Zmień</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Wersja oprogramowania</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Informacje o wersji aktualizacji oprogramowania</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Okno wyskakujące</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Ręczna ekspozycja</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Ręczna ekspozycja:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Nie znaleziono ścieżki zapisu</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Dysk zapełniony</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>Folder zapisu należy do innego użytkownika lub inni mogą w nim zapisywać</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Nie można zapisywać w ścieżce zapisu</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Po powiększeniu podglądu za pomocą lupy możesz dowolnie przesuwać obraz.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Zmień ścieżkę zapisu lub usuń niepotrzebne pliki z dysku.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Moje urządzenia</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Powiadomienia</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Holandia (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>Aplikacja jest aktualna.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>Podłączenie do portu USB 2.0 obniży rozdzielczość obrazu.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>Obraz z urządzenia jest już używany</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Powiadomienie</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>Dostępna aktualizacja oprogramowania układowego {1} dla {0}</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Zmień ustawienia powiadomień</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Dostępna jest wersja {0} aplikacji Lumio. Wypróbuj ją teraz.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Dostępna jest wersja Lumio {0}. Zaktualizuj ją za pomocą menedżera pakietów.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Brak podłączonych urządzeń</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Brak powiadomień</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Podgląd niedostępny.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Nie udało się uruchomić menedżera plików dla tego folderu. Jego ścieżka:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Otwórz w nowym oknie</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Nie udało się uruchomić przeglądarki dla tego adresu. Skopiuj go do przeglądarki:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Sprawdź połączenie sieciowe.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Polska / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portugalia (Portugal) / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Generowanie…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Resetuj</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>Przywrócono ustawienia fabryczne.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Rosja (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>Redukcja szumów AI</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Aby korzystać z Lumio, włącz opcję Zabezpieczenia i prywatność.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Zabezpieczenia i prywatność nie są włączone</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Opis:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Wersja:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Korea Południowa (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Hiszpania (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Pomoc techniczna</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Dostępna nowa wersja. Zaktualizuj teraz.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>Trwa pobieranie nowej wersji Lumio i sprawdzanie jej podpisu.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} zostało zweryfikowane i zainstalowane w {1}. Uruchom je stamtąd, aby korzystać z nowej wersji.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>Nie udało się zainstalować nowej wersji. Niczego nie zmieniono.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>Pobrany pakiet nie jest podpisany przez firmę Velmira. Niczego nie zainstalowano.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>Narzędzie aktualizacji zakończyło działanie bez podania wyniku.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>Nie znaleziono narzędzia aktualizacji lub nie udało się go uruchomić.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Zarządzanie urządzeniami</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Filtry</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Regulacja</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Strona główna</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>Informacje o Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Pomoc techniczna</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Obsługiwane urządzenia</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Listwa wideo</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Tajwan (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>Może to potrwać do minuty.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Tajlandia (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Aby użyć powiększenia, wyłącz poniżej HDR.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Aby użyć powiększenia, wyłącz poniżej kadrowanie AI.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Gdy kadrowanie AI jest włączone, HDR i powiększenie są niedostępne.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Gdy HDR jest włączony, wykrywanie gestów, kadrowanie AI i powiększenie są niedostępne.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Ścieżka zapisu plików</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Wysoki zakres dynamiki</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Kamery internetowe i listwy wideo</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>Kamera internetowa jest używana przez inną aplikację.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Powiększenie</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Oświadczenie o ochronie prywatności</translation>
    </message>
</context>
</TS>
