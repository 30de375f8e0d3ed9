<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Lumio</name>
    <message>
        <source>LAB_ADJUST_BRIGHTNESS</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>LAB_ADJUST_CONTRAST</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>LAB_ADJUST_EXPOSURE_2</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>LAB_ADJUST_GAIN</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>LAB_ADJUST_HUE</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>LAB_ADJUST_POWERLIGHT</source>
        <translation>Anti Flicker</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SATURATION</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>LAB_ADJUST_SHARPNESS</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE</source>
        <translation>White Balance</translation>
    </message>
    <message>
        <source>LAB_ADJUST_WHITE_BALANCE_GAIN</source>
        <translation>White Balance Gain</translation>
    </message>
    <message>
        <source>LAB_AI_FRAMING_DESCRIPTION_TIP</source>
        <translation>AI Framing Description：</translation>
    </message>
    <message>
        <source>LAB_ANR_HIGH</source>
        <translation>High</translation>
    </message>
    <message>
        <source>LAB_ANR_LOW</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>LAB_ANR_MEDIUM</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE</source>
        <translation>Auto Exposure</translation>
    </message>
    <message>
        <source>LAB_AUTO_EXPOSURE_TIP</source>
        <translation>Auto Exposure：</translation>
    </message>
    <message>
        <source>LAB_AUTO_FRAMING</source>
        <translation>AI Framing</translation>
    </message>
    <message>
        <source>LAB_BEAMFORMING</source>
        <translation>Beamforming</translation>
    </message>
    <message>
        <source>LAB_BTN_ALL_RESET_TO_DEFAULT</source>
        <translation>Reset to Default</translation>
    </message>
    <message>
        <source>LAB_BTN_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>LAB_BTN_CHANGE_PATH</source>
        <translation>Change Path</translation>
    </message>
    <message>
        <source>LAB_BTN_CLOSE</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>LAB_BTN_COPY</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>LAB_BTN_FACTORY_RESET</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>LAB_BTN_FILTER_RESET_TO_DEFAULT</source>
        <translation>Reset to Default</translation>
    </message>
    <message>
        <source>LAB_BTN_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>LAB_BTN_SETTING</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>LAB_CANT_RECORD_AND_SNAPSHOT</source>
        <translation>Unable to save, please change to a valid save path.</translation>
    </message>
    <message>
        <source>LAB_CANT_SHOW_RELEASE_NOTES</source>
        <translation>Unable to Show Release Notes!</translation>
    </message>
    <message>
        <source>LAB_CHINA</source>
        <translation>China (中国) / 简体中文</translation>
    </message>
    <message>
        <source>LAB_CLEAR_ALL_MESSAGE</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>LAB_CLICK_VIDEO_PREVIEW_TAB</source>
        <translation>Click on the tab above to see camera preview .</translation>
    </message>
    <message>
        <source>LAB_COLOR_ADJUSTMENT</source>
        <translation>Color Adjustment</translation>
    </message>
    <message>
        <source>LAB_CUSTOMER_SERVICE</source>
        <translation>Customer Service</translation>
    </message>
    <message>
        <source>LAB_CZECH</source>
        <translation>Czech Republic (Česká republika) / Česky</translation>
    </message>
    <message>
        <source>LAB_DETAIL</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>LAB_DEVICE_OCCUPIED_BY_OTHER_SW</source>
        <translation>The device cannot be updated because it is occupied by software. Make sure no other software is using the device.</translation>
    </message>
    <message>
        <source>LAB_DONT_REMINDER</source>
        <translation>Don&apos;t show again today</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING</source>
        <translation>Verifying...</translation>
    </message>
    <message>
        <source>LAB_DOWNLOAD_VERIFYING_INSTALLING</source>
        <translation>Verifying and installing...</translation>
    </message>
    <message>
        <source>LAB_ENABLE</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>LAB_ENTER_ERROR_TO_GENERATE_REPORT</source>
        <translation>Please enter your problem and generate an error report file.</translation>
    </message>
    <message>
        <source>LAB_ERROR_SOFTWARE_NOT_SUPPORTED</source>
        <translation>Device is not supported. Please use a device supported by the software.</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_AFTER_TIP</source>
        <translation>After</translation>
    </message>
    <message>
        <source>LAB_EXPOSE_BEFORE_TIP</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE</source>
        <translation>Face Exposure</translation>
    </message>
    <message>
        <source>LAB_FACE_EXPOSURE_TIP</source>
        <translation>Face Exposure：</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_CONFIRM</source>
        <translation>Are you sure you want to restore factory defaults?</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_DEFAULT_DELET_SETTING</source>
        <translation>A factory default reset will permanently delete all personal settings.</translation>
    </message>
    <message>
        <source>LAB_FACTORY_RESET_FAILED</source>
        <translation>The factory default reset could not be completed. Make sure the device is connected and try again.</translation>
    </message>
    <message>
        <source>LAB_FEATURED</source>
        <translation>Featured</translation>
    </message>
    <message>
        <source>LAB_FILTER_BRIGHT</source>
        <translation>Bright</translation>
    </message>
    <message>
        <source>LAB_FILTER_COOL</source>
        <translation>Cool</translation>
    </message>
    <message>
        <source>LAB_FILTER_FILM</source>
        <translation>Dramatic</translation>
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
        <translation>Flip</translation>
    </message>
    <message>
        <source>LAB_FRANCE</source>
        <translation>France / Français</translation>
    </message>
    <message>
        <source>LAB_FW_COULD_NOT_CHECK</source>
        <translation>Could not check firmware</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOADING_DONT_REMOVE_USB</source>
        <translation>The firmware update is downloading, do not remove the USB cable.</translation>
    </message>
    <message>
        <source>LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS</source>
        <translation>{0} seconds remaining</translation>
    </message>
    <message>
        <source>LAB_FW_NEW_VERSION</source>
        <translation>Update Available</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_COMPLETED</source>
        <translation>The firmware has been updated to version {0}.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TITLE</source>
        <translation>Update Failed</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATE_FAILED_TRY_AGAIN</source>
        <translation>After making sure that the device or network is working properly, please try again, or update the software the next time you open the software.</translation>
    </message>
    <message>
        <source>LAB_FW_UPDATING_DONT_REMOVE_USB</source>
        <translation>During the firmware update, please do not remove the USB cable</translation>
    </message>
    <message>
        <source>LAB_FW_UP_TO_DATE</source>
        <translation>Firmware up to date</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT</source>
        <translation>Generate Error Report</translation>
    </message>
    <message>
        <source>LAB_GENERATE_REPORT_POP_UP</source>
        <translation>Generate Report</translation>
    </message>
    <message>
        <source>LAB_GERMANY</source>
        <translation>Germany (Deutschland) / Deutsch</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__PAUSE_AUTO_FRAMING</source>
        <translation>Gesture detected, turning off AI Framing.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_DETECT__RESTART_AUTO_FRAMING</source>
        <translation>Gesture detected, turning on AI Framing.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_HOLDING_HAND_3_SECOND</source>
        <translation>Hold the gesture for 3 seconds to start or pause AI Framing.</translation>
    </message>
    <message>
        <source>LAB_GESTURED_PEOPLE_WHEN_TURN_ON_AUTO_FRMING</source>
        <translation>When AI Framing is turned on, people are automatically tracked for framing.</translation>
    </message>
    <message>
        <source>LAB_Global</source>
        <translation>Global / English</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_FW</source>
        <translation>Firmware Version</translation>
    </message>
    <message>
        <source>LAB_HARDWARE_MANAGEMENT_SERIAL_NUMBER</source>
        <translation>Serial Number</translation>
    </message>
    <message>
        <source>LAB_HDR_TIP</source>
        <translation>High Dynamic Range (HDR):</translation>
    </message>
    <message>
        <source>LAB_HOME</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>LAB_HUNGARY</source>
        <translation>Hungary (Magyarország) / Magyar</translation>
    </message>
    <message>
        <source>LAB_IGNORE</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>LAB_INFO_AUTO_EXPOSURE</source>
        <translation>Automatically adjust the exposure value of the video according to the ambient light.</translation>
    </message>
    <message>
        <source>LAB_INFO_FACE_EXPOSURE</source>
        <translation>Enhanced exposure for faces, suitable for dark indoor environments.</translation>
    </message>
    <message>
        <source>LAB_INFO_HDR</source>
        <translation>Automatically enhance the contrast according to the ambient light to obtain the best video quality. Suitable for environments with high contrast. For example, without HDR, the window&apos;s bright backlit sunlight would darkened your face.</translation>
    </message>
    <message>
        <source>LAB_INFO_MANUAL_EXPOSURE</source>
        <translation>Manually adjust the video exposure and gain.</translation>
    </message>
    <message>
        <source>LAB_INSTALL</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>LAB_ITALY</source>
        <translation>Italy (Italia) / Italiano</translation>
    </message>
    <message>
        <source>LAB_JAPAN</source>
        <translation>Japan (日本) / 日本語</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AP_MESSAGE_NOTIFICATION</source>
        <translation>In-App Notification</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_AUTO_UPDATE</source>
        <translation>Auto Update</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECKING</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_CHECK_FOR_UPDATE</source>
        <translation>Check for Update</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA</source>
        <translation>User Experience Improvement Program</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_GA_DES</source>
        <translation>I agree to share anonymous usage data to help improve Lumio.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_LANGUAGE</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_MESSAGE_NOTIFICATION</source>
        <translation>New Notification</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_NOTICE</source>
        <translation>Copyright © Velmira. All rights reserved.</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_PATHCHANGE</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW</source>
        <translation>Software Version</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_SW_ RELEASE NOTES</source>
        <translation>Software Version Update Release Notes</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_TITLE</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>LAB_LUMIO_SETTING_USE_POPUPS</source>
        <translation>Popup Window</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE</source>
        <translation>Manual Exposure</translation>
    </message>
    <message>
        <source>LAB_MANUAL_EXPOSURE_TIP</source>
        <translation>Manual Exposure：</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKDISAPPEAR_TITLE</source>
        <translation>Save Path Not Found!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_DISKFULL_TITLE</source>
        <translation>Disk Full!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_PRIVATE_TITLE</source>
        <translation>Save Folder Belongs to Another User or Others Can Write to It!</translation>
    </message>
    <message>
        <source>LAB_MESSAGE_SAVE_PATH_NOT_WRITABLE_TITLE</source>
        <translation>Save Path Not Writable!</translation>
    </message>
    <message>
        <source>LAB_MOVE_SCREEN_DIRECTION_AVALIBLE</source>
        <translation>If using the magnifying glass to zoom in preview screen, you can start moving the screen as you like.</translation>
    </message>
    <message>
        <source>LAB_MSG_CHANGE_PATH_2</source>
        <translation>Please change save path or remove unwanted files from your disk.</translation>
    </message>
    <message>
        <source>LAB_MY_DEVICES</source>
        <translation>My Device</translation>
    </message>
    <message>
        <source>LAB_NAV_NOTIFICATION</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>LAB_NETHERLANDS</source>
        <translation>Netherlands (Nederland) / Nederlands</translation>
    </message>
    <message>
        <source>LAB_NEW_VERSION_SW_AREADY</source>
        <translation>Application is up to date.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_DOWNGRADE_RESOLUTION</source>
        <translation>Using a USB 2.0 plug will reduce the picture resolution.</translation>
    </message>
    <message>
        <source>LAB_NOTICE_VIDEO_BUSY</source>
        <translation>Device video is occupied</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_NEW_VERSION</source>
        <translation>{0} Firmware {1} Update Available</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SETTING</source>
        <translation>Change notification settings</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_VERSION_CAN_UP_TO_DATE</source>
        <translation>A version {0} of Lumio is available, try it out now.</translation>
    </message>
    <message>
        <source>LAB_NOTIFICATION_SW_UPDATE_WITH_PACKAGE_MANAGER</source>
        <translation>Lumio {0} is available. Update it with your package manager.</translation>
    </message>
    <message>
        <source>LAB_NO_DEVICES_CONNECTED</source>
        <translation>No Device Connected</translation>
    </message>
    <message>
        <source>LAB_NO_NOTIFICATION</source>
        <translation>No notifications</translation>
    </message>
    <message>
        <source>LAB_NO_PREVIEW_AVAILABLE</source>
        <translation>No preview available.</translation>
    </message>
    <message>
        <source>LAB_OPEN_FOLDER_FAILED</source>
        <translation>No file manager could be started for this folder. Its path:</translation>
    </message>
    <message>
        <source>LAB_OPEN_IN_NEW</source>
        <translation>Open in New Window</translation>
    </message>
    <message>
        <source>LAB_OPEN_LINK_FAILED</source>
        <translation>No web browser could be started for this address. Copy it into a browser:</translation>
    </message>
    <message>
        <source>LAB_PLEASE_CHECK_NETWORK_CONNECTED</source>
        <translation>Please check if the network is connected.</translation>
    </message>
    <message>
        <source>LAB_POLAND</source>
        <translation>Poland (Polska) / Polski</translation>
    </message>
    <message>
        <source>LAB_PORTUGAL</source>
        <translation>Portugal / Português</translation>
    </message>
    <message>
        <source>LAB_REPORT_GENERATING</source>
        <translation>Generating…</translation>
    </message>
    <message>
        <source>LAB_RESET</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>LAB_RESET_TO_DEFAULT_COMPLETELY</source>
        <translation>Factory default reset is complete.</translation>
    </message>
    <message>
        <source>LAB_RUSSIA</source>
        <translation>Russia (Россия) / Русский</translation>
    </message>
    <message>
        <source>LAB_SETTING_AI_NOISE</source>
        <translation>AI Noise Reduction</translation>
    </message>
    <message>
        <source>LAB_SETTING_BTN_CLOSE</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>LAB_SETTING_ENABLED_SECURITY_PRIVACY_TO_USE_SW</source>
        <translation>Security and Privacy must be turned on to use Lumio.</translation>
    </message>
    <message>
        <source>LAB_SETTING_SECURITY_PRIVACY</source>
        <translation>Security and Privacy Not Turned On</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DATE</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_DESCRIPTION</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>LAB_SETTING_SW_VERSION</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>LAB_SOUTH</source>
        <translation>South Korea (대한민국) / 한글</translation>
    </message>
    <message>
        <source>LAB_SPAIN</source>
        <translation>Spain (España) / Español</translation>
    </message>
    <message>
        <source>LAB_SUCCESS</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>LAB_SUPPORT</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>LAB_SW_NEW_VERSION</source>
        <translation>New version available. Update now.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_DOWNLOADING</source>
        <translation>The new version of Lumio is being downloaded and its signature checked.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALLED</source>
        <translation>Lumio {0} has been verified and installed in {1}. Start it from there to use the new version.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_INSTALL_FAILED</source>
        <translation>The new version could not be installed. Nothing was changed.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_SIGNATURE_FAILED</source>
        <translation>The downloaded package is not signed by Velmira. Nothing was installed.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_ENDED</source>
        <translation>The update tool ended without reporting a result.</translation>
    </message>
    <message>
        <source>LAB_SW_UPDATE_TOOL_MISSING</source>
        <translation>The update tool could not be found or started.</translation>
    </message>
    <message>
        <source>LAB_TAB_DEVICE_MANAGEMENT</source>
        <translation>Device Management</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>LAB_TAB_FILTER_ADJUST</source>
        <translation>Adjustments</translation>
    </message>
    <message>
        <source>LAB_TAB_HOME</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>LAB_TAB_LUMIO_GUIDE</source>
        <translation>About Lumio</translation>
    </message>
    <message>
        <source>LAB_TAB_SETING</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORT</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>LAB_TAB_SUPPORTED_DEVICES</source>
        <translation>Supported Devices</translation>
    </message>
    <message>
        <source>LAB_TAB_VIDEO BAR</source>
        <translation>Video Bar</translation>
    </message>
    <message>
        <source>LAB_TAIWAN</source>
        <translation>Taiwan (台灣) / 繁體中文</translation>
    </message>
    <message>
        <source>LAB_TAKE_A_MIN</source>
        <translation>This may take up to a minute.</translation>
    </message>
    <message>
        <source>LAB_THAILAND</source>
        <translation>Thailand (ไทย) / ไทย</translation>
    </message>
    <message>
        <source>LAB_TURN_OFF_HDR</source>
        <translation>To use the zoom function, turn off HDR below. </translation>
    </message>
    <message>
        <source>LAB_TURN_OFF__AUTO_FRAMING</source>
        <translation>To use the zoom function, turn off AI Framing below.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_AUTO_FRAMING</source>
        <translation>When AI Framing is turn on, HDR and Zoom will be unavailable.</translation>
    </message>
    <message>
        <source>LAB_TURN_ON_HDR_WARNING</source>
        <translation>When HDR is enabled, Gesture Detection, AI Framing, and Zoom function will be unavailable.</translation>
    </message>
    <message>
        <source>LAB_TXT_SAVE_PATH</source>
        <translation>File Save Path</translation>
    </message>
    <message>
        <source>LAB_WDR</source>
        <translation>High Dynamic Range</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_AND_VIDEO_BAR_SERIES</source>
        <translation>Webcam and Video Bar</translation>
    </message>
    <message>
        <source>LAB_WEBCAM_USED_BY_OTHER</source>
        <translation>Webcam is being used by another application.</translation>
    </message>
    <message>
        <source>LAB_ZOOM_SLIDER</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>LA_LUMIO_SETTING_PRIVACY</source>
        <translation>Privacy statement</translation>
    </message>
</context>
</TS>
