<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Контрастность</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Экспозиция</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Экспозиция</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Усиление</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Оттенок</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Подавление мерцания</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Резкость</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Баланс белого</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Усиление баланса белого</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Описание ИИ-кадрирования:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Низкий</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Средний</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Автоэкспозиция</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Автоэкспозиция:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>ИИ-кадрирование</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Формирование луча</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Изменить путь</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Сброс к заводским настройкам</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Не удалось сохранить. Укажите допустимый путь сохранения.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Не удалось показать примечания к выпуску!</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>Китай (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Очистить все</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Нажмите на вкладку выше, чтобы увидеть изображение с камеры.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Настройка цвета</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Служба поддержки</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>Чехия (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Не удаётся обновить устройство: оно занято другой программой. Убедитесь, что устройство не используется другими программами.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Больше не показывать сегодня</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Проверка...</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Проверка и установка...</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Опишите проблему и создайте файл отчёта об ошибке.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Устройство не поддерживается. Используйте устройство, которое поддерживает программа.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>После</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>До</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Экспозиция по лицу</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Экспозиция по лицу:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Восстановить заводские настройки?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>При восстановлении заводских настроек все личные настройки будут безвозвратно удалены.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>Не удалось восстановить заводские настройки. Убедитесь, что устройство подключено, и повторите попытку.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Рекомендуемое</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Яркий</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Холодный</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Драматичный</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Оригинал</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Тёплый</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Отражение</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>Франция (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Не удалось проверить прошивку</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>Идёт загрузка обновления прошивки. Не отсоединяйте USB-кабель.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>Осталось секунд: {0}</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Доступно обновление</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>Прошивка обновлена до версии {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Ошибка обновления</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Убедитесь, что устройство и сеть работают нормально, и повторите попытку или выполните обновление при следующем запуске программы.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>Во время обновления прошивки не отсоединяйте USB-кабель</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Установлена последняя версия прошивки</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Создать отчёт об ошибке</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Создание отчёта</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Германия (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Обнаружен жест: ИИ-кадрирование выключается.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Обнаружен жест: ИИ-кадрирование включается.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Удерживайте жест 3 секунды, чтобы запустить или приостановить ИИ-кадрирование.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Когда ИИ-кадрирование включено, камера автоматически следит за людьми и удерживает их в кадре.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Весь мир / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Версия прошивки</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Расширенный динамический диапазон (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Венгрия (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Экспозиция видео настраивается автоматически в зависимости от окружающего освещения.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Усиленная экспозиция лиц; подходит для тёмных помещений.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Контрастность автоматически повышается в зависимости от окружающего освещения для наилучшего качества видео. Подходит для сцен с высокой контрастностью. Например, без HDR яркий солнечный свет из окна за спиной затемнит ваше лицо.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Ручная настройка экспозиции и усиления видео.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Италия (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Япония (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Уведомления в приложении</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Автообновление</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Проверка…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Программа улучшения качества</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Я даю согласие на передачу анонимных данных об использовании для улучшения Lumio.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Новые уведомления</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>© Velmira. Все права защищены.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Версия программы</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Примечания к обновлению программы</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Всплывающие окна</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Ручная экспозиция</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Ручная экспозиция:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Путь сохранения не найден!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Диск заполнен!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>Папка сохранения принадлежит другому пользователю или доступна другим для записи!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Нет доступа на запись в путь сохранения!</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Если изображение предпросмотра увеличено с помощью лупы, его можно свободно перемещать.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Измените путь сохранения или удалите ненужные файлы с диска.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Мои устройства</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Уведомления</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Нидерланды (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>Установлена последняя версия приложения.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>При подключении к порту USB 2.0 разрешение изображения снижается.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>Видео устройства занято</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Уведомления</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>Для {0} доступно обновление прошивки {1}</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Изменить настройки уведомлений</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Доступна версия Lumio {0}. Попробуйте прямо сейчас.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Доступна версия Lumio {0}. Обновите её с помощью менеджера пакетов.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Нет подключённых устройств</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Нет уведомлений</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Предпросмотр недоступен.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Не удалось запустить файловый менеджер для этой папки. Её путь:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Открыть в новом окне</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Не удалось запустить веб-браузер для этого адреса. Скопируйте его в браузер:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Проверьте подключение к сети.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Польша (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Португалия (Portugal) / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Создание…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>Заводские настройки восстановлены.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Россия / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>ИИ-шумоподавление</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Чтобы использовать Lumio, включите параметры «Безопасность и конфиденциальность».</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Безопасность и конфиденциальность не включены</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Дата:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Описание:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Версия:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Южная Корея (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Испания (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Поддержка</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Доступна новая версия. Обновите сейчас.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>Загружается новая версия Lumio, проверяется её подпись.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} проверена и установлена в {1}. Запустите её оттуда, чтобы пользоваться новой версией.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>Не удалось установить новую версию. Ничего не изменено.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>Загруженный пакет не подписан компанией Velmira. Ничего не установлено.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>Средство обновления завершило работу, не сообщив результат.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>Средство обновления не найдено или не удалось его запустить.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Управление устройствами</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Фильтры</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Коррекция</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>О программе Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Поддержка</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Поддерживаемые устройства</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Видеопанель</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Тайвань (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>Это может занять до минуты.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Таиланд (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Чтобы использовать масштабирование, отключите HDR ниже.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Чтобы использовать масштабирование, отключите ИИ-кадрирование ниже.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>При включённом ИИ-кадрировании HDR и масштабирование недоступны.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>При включённом HDR распознавание жестов, ИИ-кадрирование и масштабирование недоступны.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Путь сохранения файлов</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Расширенный динамический диапазон</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Веб-камеры и видеопанели</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>Веб-камера используется другим приложением.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Заявление о конфиденциальности</translation>
    </message>
</context>
</TS>
