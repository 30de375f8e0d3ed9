#pragma once
// One supported camera model as the supported-device catalogue describes it: display name, product
// type, firmware-upgrade id and the interface functions it offers. The catalogue ships beside the
// executable enciphered ("deviceInfoINI", see CatalogueCipher.h).
//
// The catalogue is deciphered and parsed once per process, by the first operation that finds a
// readable, intact file; every entry and the support list are answered from that one in-memory copy,
// so they always agree with each other. An operation that finds no usable file answers from an empty
// catalogue and tries the file again next time. The deciphered text touches the disk only for the
// moment of parsing: a user-only temporary file that is removed on every path.
//
// Safe to use from any thread: all catalogue work runs under one process-wide lock.

#include <QList>
#include <QPair>
#include <QString>

// Ids of the interface functions in the catalogue's Ui_SupportFunction lists.
enum UI_SUPPORT_FUNCTION {
    UI_FUNCTION_NONE = 0, // what an empty or malformed entry reads as
    UI_FUNCTION_ZOOM = 1,
    UI_FUNCTION_COLOR_ADJUSTMENT = 2,
    UI_FUNCTION_COLOR_FILTER = 3,
    UI_FUNCTION_EXPOSURE = 4,
    UI_FUNCTION_FLIP = 5,
    UI_FUNCTION_ANTI_FLICKER = 6,
    UI_FUNCTION_AI_FRAMING = 7,
    UI_FUNCTION_GESTURE = 8,
    UI_FUNCTION_HDR = 9,
    UI_FUNCTION_FACE_EXPOSURE = 10,
    UI_FUNCTION_AI_NOISE_REDUCTION = 11,
    UI_FUNCTION_BEAMFORMING = 12,
    UI_FUNCTION_FIRMWARE_UPDATE = 13,
};

class DeviceInfoController {
public:
    // Builds the entry for the model with this PnP id ("vid_xxxx&pid_xxxx"): the longest catalogue
    // section contained in the id (ignoring case) wins; with none, the "Unknown" section is read and
    // mPnpId stays empty.
    explicit DeviceInfoController(const QString& pnpId);

    // One pair (section name, ProductType) per catalogue section, in the catalogue's key order.
    // Empty when the catalogue file is missing or unusable.
    static QList<QPair<QString, QString>> getDeviceSupportList();

    // The enciphered catalogue read by the program: the application directory + "/deviceInfoINI",
    // unless a test pointed it elsewhere.
    static QString catalogueFilePath();
    // The per-user application data folder, where the deciphered text is parsed from a temporary
    // file "tempDeviceInfo-XXXXXX.ini" that exists only while the catalogue is being parsed.
    static QString temporaryFolderPath();
    // Points the catalogue at another file (empty: back to the default) and forgets the loaded
    // catalogue, so the next operation reads the new file.
    static void setCataloguePathForTest(const QString& path);

    bool supportsFunction(int functionId) const { return mSupportFunctionList.contains(functionId); }

    QList<int> mSupportFunctionList; // Ui_SupportFunction ids, descending
    QString mProductName;
    QString mPnpId;                  // the matched section, empty when none matched
    QString mProductType;
    QString mUpgradeId;
    QString mPath;                   // the enciphered catalogue's path
};
