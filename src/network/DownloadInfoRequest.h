#pragma once
// What a download query asks the vendor service. Empty fields are left out of the form, except the
// action, which is always sent (under the form name "velmira_api").

#include <QString>

struct DownloadInfoRequest {
    QString os;            // the service's OS id (VelmiraServerController::exchangeX64OsId)
    QString p_id;          // product id: the camera's UpgradeId, "41" for the application
    QString p_model;
    QString type_os;
    QString show_beta;
    QString country;       // the service's country (VelmiraServerController::exchangeLanguageToCountryId)
    QString p_category;
    QString p_category_s;  // "160" for the application
    QString show_download;
    QString velmira_api;   // the action: "quorvel"
};
