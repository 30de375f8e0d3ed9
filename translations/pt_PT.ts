<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Brilho</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Exposição</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Exposição</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Ganho</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Anticintilação</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Saturação</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>Equilíbrio de brancos</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>Ganho do equilíbrio de brancos</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>Descrição do enquadramento por IA:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Baixo</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Médio</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Exposição automática</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Exposição automática:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>Enquadramento por IA</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Formação de feixe</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Repor predefinições</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Alterar caminho</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Repor definições de fábrica</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Repor predefinições</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Definições</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Não é possível guardar. Escolha um caminho de gravação válido.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Não é possível mostrar as notas de versão.</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>China (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Limpar tudo</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Clique no separador acima para ver a pré-visualização da câmara.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Ajuste de cor</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Apoio ao cliente</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>República Checa (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>Não é possível atualizar o dispositivo porque está a ser utilizado por outro software. Certifique-se de que nenhum outro software está a utilizar o dispositivo.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Não mostrar novamente hoje</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>A verificar…</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>A verificar e instalar…</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Descreva o seu problema e gere um ficheiro de relatório de erros.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>O dispositivo não é suportado. Utilize um dispositivo suportado pelo software.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>Depois</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Exposição facial</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Exposição facial:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Tem a certeza de que pretende repor as definições de fábrica?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>A reposição das definições de fábrica elimina permanentemente todas as definições pessoais.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>Não foi possível concluir a reposição das definições de fábrica. Certifique-se de que o dispositivo está ligado e tente novamente.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Em destaque</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Luminoso</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Frio</translation>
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
        <translation>Quente</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>Inverter</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>França (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Não foi possível verificar o firmware</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>A transferir…</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>A atualização do firmware está a ser transferida. Não desligue o cabo USB.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>Faltam {0} segundos</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Atualização disponível</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>O firmware foi atualizado para a versão {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Falha na atualização</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>Certifique-se de que o dispositivo e a rede estão a funcionar corretamente e tente novamente, ou faça a atualização da próxima vez que abrir o software.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>Não desligue o cabo USB durante a atualização do firmware.</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Firmware atualizado</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Gerar relatório de erros</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Gerar relatório</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Alemanha (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Gesto detetado. A desativar o enquadramento por IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Gesto detetado. A ativar o enquadramento por IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Mantenha o gesto durante 3 segundos para iniciar ou pausar o enquadramento por IA.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>Com o enquadramento por IA ativado, as pessoas são seguidas e enquadradas automaticamente.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Internacional / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Versão do firmware</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Número de série</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>Alta gama dinâmica (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Hungria (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Ajusta automaticamente a exposição do vídeo de acordo com a luz ambiente.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Exposição melhorada para rostos, adequada para interiores com pouca luz.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Melhora automaticamente o contraste de acordo com a luz ambiente para obter a melhor qualidade de vídeo. Adequado para ambientes com muito contraste. Por exemplo, sem HDR, a luz intensa de uma janela atrás de si escureceria o seu rosto.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Ajuste manualmente a exposição e o ganho do vídeo.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Itália (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japão (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>Notificação na aplicação</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Atualização automática</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>A verificar…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Procurar atualizações</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>Programa de melhoria da experiência do utilizador</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Aceito partilhar dados de utilização anónimos para ajudar a melhorar o Lumio.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>Novas notificações</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. Todos os direitos reservados.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Alterar</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Versão do software</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Notas de versão da atualização do software</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Definições</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Janela pop-up</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Exposição manual</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Exposição manual:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Caminho de gravação não encontrado</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Disco cheio</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>A pasta de gravação pertence a outro utilizador ou outros podem escrever nela</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Não é possível gravar no caminho de gravação</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>Se ampliar a pré-visualização com a lupa, pode mover a imagem livremente.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Altere o caminho de gravação ou elimine ficheiros desnecessários do disco.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>Os meus dispositivos</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Notificações</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Países Baixos (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>A aplicação está atualizada.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>A ligação a uma porta USB 2.0 reduz a resolução da imagem.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>O vídeo do dispositivo está em utilização</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Notificação</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>Atualização de firmware {1} disponível para {0}</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Alterar definições de notificação</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Está disponível a versão {0} do Lumio. Experimente-a já.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>O Lumio {0} está disponível. Atualize-o com o gestor de pacotes.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>Nenhum dispositivo ligado</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>Sem notificações</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>Nenhuma pré-visualização disponível.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>Não foi possível abrir um gestor de ficheiros para esta pasta. O seu caminho:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Abrir numa nova janela</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>Não foi possível abrir um navegador para este endereço. Copie-o para um navegador:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Verifique a ligação à rede.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Polónia (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portugal / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>A gerar…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Repor</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>As definições de fábrica foram repostas.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Rússia (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>Redução de ruído por IA</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Para utilizar o Lumio, é necessário ativar a Segurança e privacidade.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Segurança e privacidade não ativadas</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Descrição:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Versão:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>Coreia do Sul (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Espanha (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Concluído com êxito</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Suporte</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>Nova versão disponível. Atualize já.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>A nova versão do Lumio está a ser transferida e a sua assinatura verificada.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>O Lumio {0} foi verificado e instalado em {1}. Inicie-o a partir daí para utilizar a nova versão.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>Não foi possível instalar a nova versão. Nada foi alterado.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>O pacote transferido não está assinado pela Velmira. Nada foi instalado.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>A ferramenta de atualização terminou sem comunicar um resultado.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>A ferramenta de atualização não foi encontrada ou não foi possível iniciá-la.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Gestão de dispositivos</translation>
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
        <translation>Início</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>Acerca do Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Definições</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Suporte</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Dispositivos suportados</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Barra de vídeo</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Taiwan (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>Isto pode demorar até um minuto.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Tailândia (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>Para utilizar o zoom, desative o HDR abaixo.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>Para utilizar o zoom, desative o enquadramento por IA abaixo.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>Com o enquadramento por IA ativado, o HDR e o zoom não estão disponíveis.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>Com o HDR ativado, a deteção de gestos, o enquadramento por IA e o zoom não estão disponíveis.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>Caminho para guardar ficheiros</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>Alta gama dinâmica</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Câmaras Web e barras de vídeo</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>A câmara Web está a ser utilizada por outra aplicação.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Declaração de privacidade</translation>
    </message>
</context>
</TS>
