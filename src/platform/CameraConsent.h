#pragma once
// The camera consent store. Desktop applications may use the camera unless one of these says no,
// read in this order:
//
// 1. The desktop's own camera switch, where the desktop has one: GNOME's "disable-camera" key of
//    the org.gnome.desktop.privacy settings (its Privacy > Camera panel). It comes first: it is the
//    switch for every application of the session, as the machine-wide switch is on other systems,
//    and it is the one the privacy prompt's "Settings" button leads to. A desktop without the
//    switch (schema or key not installed) has nothing to say, and the walk goes on.
// 2. The machine root (for every user, written by the administrator), then the user root. Each is a
//    small INI-like file whose "Value" line holds the consent text, for example:
//
//        # Lumio camera consent
//        Value=Deny
//
//    A value of exactly "Deny" in either root answers "denied". A machine root that cannot be
//    opened or holds no readable value (no machine file is the usual case) does not decide: the
//    user root is read all the same, so the user's own choice always counts.
//
// Default locations of the roots: /etc/lumio/camera-consent and $XDG_CONFIG_HOME/Velmira/
// camera-consent. The environment variables LUMIO_CAMERA_CONSENT_MACHINE and
// LUMIO_CAMERA_CONSENT_USER replace them, and LUMIO_CAMERA_CONSENT_DESKTOP replaces the desktop
// switch: "true" (camera disabled), "false" or "none" (no switch). Tests set all three, so they
// never depend on the files or desktop settings of the machine they run on.

#include <QString>

namespace platform {

enum class ConsentRoot { Desktop, Machine, User };

enum class ConsentReadStatus {
    Ok,             // the root was opened and its value read
    OpenFailed,     // the root does not exist or cannot be read
    ValueMissing,   // the root holds no "Value" line, or one longer than kMaxConsentValueLength
};

struct ConsentReading {
    ConsentReadStatus status = ConsentReadStatus::OpenFailed;
    QString value;
};

// What the desktop's camera switch says.
enum class DesktopCameraSwitch {
    Absent,     // the desktop has no such switch (or it cannot be read safely)
    Enabled,    // the camera may be used
    Disabled,   // the user turned the camera off for every application
};

// Values longer than this many characters are not read (as with a too-small read buffer).
constexpr int kMaxConsentValueLength = 260;

// The file that stands for a file root (Machine or User).
QString cameraConsentPath(ConsentRoot root);

// Reads the "Value" of a file root. Surrounding blanks of a line are ignored; the value itself is
// kept exactly as written (the comparison with "Deny" is case-sensitive).
ConsentReading readCameraConsent(ConsentRoot root);

// Reads the desktop's camera switch (see above). Never aborts on a missing schema or key.
DesktopCameraSwitch readDesktopCameraSwitch();

// True unless the camera is denied by the walk described above.
bool isCameraAccessAllowed();

// Whether the camera is denied, and by which root (same walk as isCameraAccessAllowed).
bool deniedRoot(ConsentRoot* root);

// Opens the place that controls what denies the camera: the desktop's camera panel when the
// desktop switch is off, the folder of the consent file when a file root says "Deny". With nothing
// denying it, the desktop's camera panel where the desktop has the switch, else the user root's
// folder. Returns false when nothing could be opened.
bool openCameraPrivacySettings();

} // namespace platform
