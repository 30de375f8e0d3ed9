<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Exposición</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Exposición</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Ganancia</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Antiparpadeo</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Balance de blancos</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Ganancia del balance de blancos</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Descripción del encuadre con IA:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Bajo</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Medio</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Exposición automática</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Exposición automática:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>Encuadre con IA</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Conformación de haz</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Cambiar ruta</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Restablecer valores de fábrica</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>No se puede guardar. Elija una ruta de guardado válida.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>No se pueden mostrar las notas de la versión.</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>China (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Haga clic en la pestaña de arriba para ver la vista previa de la cámara.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Ajuste de color</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Atención al cliente</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>República Checa (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>No se puede actualizar el dispositivo porque lo está usando otro programa. Asegúrese de que ningún otro programa esté usando el dispositivo.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>No volver a mostrar hoy</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Verificando…</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Verificando e instalando…</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Describa su problema y genere un archivo de informe de errores.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>El dispositivo no es compatible. Utilice un dispositivo compatible con el software.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Exposición facial</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Exposición facial:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>¿Seguro que desea restablecer los valores de fábrica?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>Al restablecer los valores de fábrica se eliminarán de forma permanente todos los ajustes personales.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>No se ha podido completar el restablecimiento de los valores de fábrica. Asegúrese de que el dispositivo esté conectado y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Destacado</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Luminoso</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Frío</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Dramático</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>Cálido</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Voltear</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>Francia (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>No se pudo comprobar el firmware</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Descargando…</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>Se está descargando la actualización del firmware. No desconecte el cable USB.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>Quedan {0} segundos</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Actualización disponible</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>El firmware se ha actualizado a la versión {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Error en la actualización</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Compruebe que el dispositivo y la red funcionan correctamente y vuelva a intentarlo, o realice la actualización la próxima vez que abra el software.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>No desconecte el cable USB durante la actualización del firmware.</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Firmware actualizado</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Generar informe de errores</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Generar informe</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Alemania (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Gesto detectado. Desactivando el encuadre con IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Gesto detectado. Activando el encuadre con IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Mantenga el gesto durante 3 segundos para iniciar o pausar el encuadre con IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Con el encuadre con IA activado, se sigue automáticamente a las personas para encuadrarlas.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Internacional / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Versión del firmware</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Número de serie</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Alto rango dinámico (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Hungría (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Ajusta automáticamente la exposición del vídeo según la luz ambiental.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Exposición mejorada para rostros, adecuada para interiores con poca luz.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Mejora automáticamente el contraste según la luz ambiental para obtener la mejor calidad de vídeo. Adecuado para entornos con mucho contraste. Por ejemplo, sin HDR, la luz intensa de una ventana a su espalda oscurecería su rostro.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Ajuste manualmente la exposición y la ganancia del vídeo.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Italia / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japón (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Notificación en la aplicación</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Actualización automática</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Programa de mejora de la experiencia del usuario</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Acepto compartir datos de uso anónimos para ayudar a mejorar Lumio.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Nuevas notificaciones</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Todos los derechos reservados.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Cambiar</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Versión del software</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Notas de la versión del software</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Ventana emergente</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Exposición manual</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Exposición manual:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>No se encuentra la ruta de guardado</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Disco lleno</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>La carpeta de guardado pertenece a otro usuario o otros pueden escribir en ella</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>No se puede escribir en la ruta de guardado</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Si amplía la vista previa con la lupa, puede desplazar la imagen libremente.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Cambie la ruta de guardado o elimine los archivos innecesarios del disco.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Mis dispositivos</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Países Bajos (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>La aplicación está actualizada.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>Si se conecta a un puerto USB 2.0, se reducirá la resolución de la imagen.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>El vídeo del dispositivo está en uso</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Notificación</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>Actualización de firmware {1} disponible para {0}</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Cambiar la configuración de notificaciones</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Ya está disponible la versión {0} de Lumio. Pruébela ahora.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Lumio {0} está disponible. Actualícelo con su gestor de paquetes.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Ningún dispositivo conectado</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>No hay notificaciones</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>No hay vista previa disponible.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>No se pudo abrir ningún gestor de archivos para esta carpeta. Su ruta:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Abrir en una ventana nueva</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>No se pudo abrir ningún navegador para esta dirección. Cópiela en un navegador:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Compruebe la conexión de red.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Polonia (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portugal / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Generando…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>Se han restablecido los valores de fábrica.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Rusia (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>Reducción de ruido con IA</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Para usar Lumio, debe activar Seguridad y privacidad.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Seguridad y privacidad no activadas</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Fecha:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Descripción:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Versión:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Corea del Sur (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>España / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Operación completada</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Nueva versión disponible. Actualice ahora.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>Se está descargando la nueva versión de Lumio y comprobando su firma.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} se ha verificado e instalado en {1}. Ábralo desde allí para usar la nueva versión.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>No se ha podido instalar la nueva versión. No se ha modificado nada.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>El paquete descargado no está firmado por Velmira. No se ha instalado nada.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>La herramienta de actualización ha terminado sin comunicar ningún resultado.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>No se ha encontrado la herramienta de actualización o no se ha podido iniciar.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Administración de dispositivos</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Filtros</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>Acerca de Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Dispositivos compatibles</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Barra de vídeo</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Taiwán (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>Esto puede tardar hasta un minuto.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Tailandia (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Para usar el zoom, desactive HDR a continuación.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Para usar el zoom, desactive el encuadre con IA a continuación.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Con el encuadre con IA activado, HDR y zoom no están disponibles.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Con HDR activado, la detección de gestos, el encuadre con IA y el zoom no están disponibles.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Ruta para guardar archivos</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Alto rango dinámico</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Cámaras web y barras de vídeo</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>Otra aplicación está usando la cámara web.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Declaración de privacidad</translation>
    </message>
</context>
</TS>
