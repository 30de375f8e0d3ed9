<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>밝기</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>대비</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>노출</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>노출</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>게인</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>색조</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>깜박임 방지</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>채도</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>선명도</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>화이트 밸런스</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>화이트 밸런스 게인</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>AI 프레이밍 설명:</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>높음</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>낮음</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>보통</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>자동 노출</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>자동 노출:</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>AI 프레이밍</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>빔포밍</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>기본값으로 재설정</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>경로 변경</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>공장 초기화</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>기본값으로 재설정</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>저장할 수 없습니다. 유효한 저장 경로로 변경하세요.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>릴리스 노트를 표시할 수 없습니다!</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>중국 (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>모두 지우기</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>위의 탭을 클릭하면 카메라 미리 보기를 볼 수 있습니다.</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>색상 조정</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>고객 서비스</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>체코 (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>세부 정보</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>다른 소프트웨어가 장치를 사용 중이어서 업데이트할 수 없습니다. 장치를 사용 중인 다른 소프트웨어가 없는지 확인하세요.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>오늘 하루 보지 않기</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>확인 중...</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>확인 및 설치 중...</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>발생한 문제를 입력하고 오류 보고서 파일을 생성하세요.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>지원되지 않는 장치입니다. 이 소프트웨어에서 지원하는 장치를 사용하세요.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>적용 후</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>적용 전</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>얼굴 노출</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>얼굴 노출:</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>공장 초기화하시겠습니까?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>공장 초기화하면 모든 개인 설정이 영구적으로 삭제됩니다.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>공장 초기화를 완료하지 못했습니다. 장치가 연결되어 있는지 확인한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>추천</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>브라이트</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>쿨</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>드라마틱</translation>
    </message>
    <message>
        <source>LAB_FILTER_ORIGINAL</source>
        <translation>원본</translation>
    </message>
    <message>
        <source>LAB_FILTER_WARM</source>
        <translation>웜</translation>
    </message>
    <message>
        <source>LAB_FLIP</source>
        <translation>반전</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>프랑스 (France) / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>펌웨어를 확인할 수 없습니다</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>다운로드 중...</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>펌웨어 업데이트를 다운로드하는 중입니다. USB 케이블을 분리하지 마세요.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>{0}초 남음</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>업데이트 가능</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>펌웨어가 {0} 버전으로 업데이트되었습니다.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>업데이트 실패</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>장치와 네트워크가 정상적으로 작동하는지 확인한 후 다시 시도하거나, 다음에 소프트웨어를 실행할 때 업데이트하세요.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>펌웨어 업데이트 중에는 USB 케이블을 분리하지 마세요</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>펌웨어가 최신 상태입니다</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>오류 보고서 생성</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>보고서 생성</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>독일 (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>제스처가 감지되어 AI 프레이밍을 끕니다.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>제스처가 감지되어 AI 프레이밍을 켭니다.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>제스처를 3초간 유지하면 AI 프레이밍을 시작하거나 일시 중지할 수 있습니다.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>AI 프레이밍을 켜면 인물을 자동으로 추적하여 화면 구도를 맞춥니다.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>글로벌 / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>펌웨어 버전</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>일련번호</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>하이 다이내믹 레인지(HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>헝가리 (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>무시</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>주변 조명에 따라 영상의 노출 값을 자동으로 조정합니다.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>얼굴의 노출을 강화하며, 어두운 실내 환경에 적합합니다.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>주변 조명에 따라 대비를 자동으로 향상하여 최상의 영상 품질을 제공합니다. 명암 차이가 큰 환경에 적합합니다. 예를 들어 HDR을 사용하지 않으면 창문으로 들어오는 밝은 역광 때문에 얼굴이 어둡게 보입니다.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>영상의 노출과 게인을 수동으로 조정합니다.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>설치</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>이탈리아 (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>일본 (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>앱 내 알림</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>자동 업데이트</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>확인 중…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>업데이트 확인</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>사용자 경험 개선 프로그램</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>Lumio 개선을 위해 익명의 사용 데이터를 공유하는 데 동의합니다.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>새 알림</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. 모든 권리 보유.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>변경</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>소프트웨어 버전</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>소프트웨어 업데이트 릴리스 노트</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>팝업 창</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>수동 노출</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>수동 노출:</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>저장 경로를 찾을 수 없습니다!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>디스크가 가득 찼습니다!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>저장 폴더가 다른 사용자의 것이거나 다른 사용자가 쓸 수 있습니다!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>저장 경로에 쓸 수 없습니다!</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>돋보기로 미리 보기 화면을 확대한 경우 화면을 원하는 대로 이동할 수 있습니다.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>저장 경로를 변경하거나 디스크에서 필요 없는 파일을 삭제하세요.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>내 장치</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>네덜란드 (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>애플리케이션이 최신 버전입니다.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>USB 2.0 포트를 사용하면 화면 해상도가 낮아집니다.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>장치의 영상이 사용 중입니다</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>{0} 펌웨어 {1} 업데이트 가능</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>알림 설정 변경</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>Lumio {0} 버전이 출시되었습니다. 지금 사용해 보세요.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Lumio {0}을(를) 사용할 수 있습니다. 패키지 관리자로 업데이트하세요.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>연결된 장치 없음</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>알림 없음</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>미리 보기를 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>이 폴더를 열 파일 관리자를 시작할 수 없습니다. 폴더 경로:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>새 창에서 열기</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>이 주소를 열 웹 브라우저를 시작할 수 없습니다. 주소를 복사하여 브라우저에 붙여 넣으세요:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>네트워크가 연결되어 있는지 확인하세요.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>폴란드 (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>포르투갈 (Portugal) / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>생성 중…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>재설정</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>공장 초기화가 완료되었습니다.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>러시아 (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>AI 노이즈 감소</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Lumio를 사용하려면 &apos;보안 및 개인 정보&apos;를 켜야 합니다.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>보안 및 개인 정보가 꺼져 있음</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>날짜:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>설명:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>버전:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>대한민국 / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>스페인 (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>지원</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>새 버전을 사용할 수 있습니다. 지금 업데이트하세요.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>새 버전의 Lumio를 다운로드하고 서명을 확인하는 중입니다.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0}이(가) 확인되어 {1}에 설치되었습니다. 새 버전을 사용하려면 그곳에서 실행하세요.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>새 버전을 설치하지 못했습니다. 변경된 내용이 없습니다.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>다운로드한 패키지는 Velmira의 서명이 없습니다. 아무것도 설치되지 않았습니다.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>업데이트 도구가 결과를 알리지 않고 종료되었습니다.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>업데이트 도구를 찾을 수 없거나 시작할 수 없습니다.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>장치 관리</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>조정</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>Lumio 정보</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>지원</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>지원 장치</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>비디오 바</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>대만 (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>최대 1분 정도 걸릴 수 있습니다.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>태국 (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>확대/축소 기능을 사용하려면 아래에서 HDR을 끄세요.</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>확대/축소 기능을 사용하려면 아래에서 AI 프레이밍을 끄세요.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>AI 프레이밍을 켜면 HDR과 확대/축소를 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>HDR을 사용하면 제스처 감지, AI 프레이밍, 확대/축소 기능을 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>파일 저장 경로</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>하이 다이내믹 레인지</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>웹캠 및 비디오 바</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>다른 애플리케이션에서 웹캠을 사용 중입니다.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>확대/축소</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>개인정보 처리방침</translation>
    </message>
</context>
</TS>
