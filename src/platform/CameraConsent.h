#pragma once
// The camera consent store. Desktop applications may use the camera unless a consent root says
// "Deny". There are two roots, read in this order: the machine root (for every user, written by
// the administrator) and the user root. Each is a small INI-like file whose "Value" line holds the
// consent text, for example:
//
//     # Lumio camera consent
//     Value=Deny
//
// Default locations: /etc/lumio/camera-consent and $XDG_CONFIG_HOME/Velmira/camera-consent. The
// environment variables LUMIO_CAMERA_CONSENT_MACHINE and LUMIO_CAMERA_CONSENT_USER replace them
// (tests point both at temporary files).

#include <QString>

namespace platform {

enum class ConsentRoot { Machine, User };

enum class ConsentReadStatus {
    Ok,             // the root was opened and its value read
    OpenFailed,     // the root does not exist or cannot be read
    ValueMissing,   // the root holds no "Value" line, or one longer than kMaxConsentValueLength
};

struct ConsentReading {
    ConsentReadStatus status = ConsentReadStatus::OpenFailed;
    QString value;
};

// Values longer than this many characters are not read (as with a too-small read buffer).
constexpr int kMaxConsentValueLength = 260;

// The file that stands for `root`.
QString cameraConsentPath(ConsentRoot root);

// Reads the "Value" of `root`. Surrounding blanks of a line are ignored; the value itself is kept
// exactly as written (the comparison with "Deny" is case-sensitive).
ConsentReading readCameraConsent(ConsentRoot root);

// True unless the camera is denied: the machine root, then the user root; a root that cannot be
// opened or holds no readable value ends the check with "allowed" (the remaining root is not
// read); a root whose value is exactly "Deny" answers "denied".
bool isCameraAccessAllowed();

// The root whose "Deny" blocks the camera, if any (same walk as isCameraAccessAllowed).
bool deniedRoot(ConsentRoot* root);

// Opens the place where the user can grant camera access: the desktop's camera privacy settings
// where the desktop has them (GNOME Settings' camera panel), otherwise the folder that holds the
// consent file that denies access. Returns false when nothing could be opened.
bool openCameraPrivacySettings();

} // namespace platform
