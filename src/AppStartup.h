#pragma once
// The pieces of start-up that main() runs in order, kept here so they can be tested on their own.

#include <QString>
#include <QStringList>

#include <atomic>

class QTranslator;

namespace startup {

inline constexpr const char* kApplicationKey = "ApplicationKey_Lumio";
inline constexpr const char* kApplicationName = "VelmiraLumio.1.0";
inline constexpr const char* kOrganizationDomain = "velmira.com";

// Becomes true one second after the system information has been gathered; analytics events are
// dropped until then.
std::atomic<bool>& analyticsReady();

// Every interface language start-up can choose, en_US first; each has its built-in ":/<lang>.qm".
const QStringList& supportedLanguages();
// The language for a locale name such as "de_DE": anything containing "US" is en_US, then an exact
// match among the supported languages, else en_US.
QString languageFromLocale(const QString& localeName);
// The stored language wins unless it is "Unknown", empty or null.
QString resolveLanguage(const QString& stored, const QString& localeName);

// The process-wide start-up translator (lives until the process ends).
QTranslator* startupTranslator();
// Chooses and installs the interface language and the application font; returns the language.
// The system locale's name (QLocale::system(): LC_ALL, else LC_NUMERIC, else LANG on Linux) decides
// when no language is stored yet; the overload takes that name from the caller.
QString initLanguage();
QString initLanguage(const QString& systemLocaleName);
// The translator of the language the user picked (settings page), installed over the start-up one:
// the newest translator wins.
QTranslator* chosenLanguageTranslator();
// Switches the interface to `language` (one of supportedLanguages()) at once: loads its built-in
// translation into the chosen-language translator and installs it (every window, dialog and the
// tray menu receive a language-change event), applies its interface font and stores it as
// AppLanguage. When the translation cannot be loaded the start-up translation shows through and the
// language is stored all the same. True when the translation loaded.
bool switchLanguage(const QString& language);

// The font family list, in order of preference, among the families installed: the Latin face, then
// the faces for CJK (the interface language's region first) and Thai, so that every language's
// own script and the native names in the language list render with real glyphs.
QStringList preferredFontFamilies(const QString& language);
// Makes the 11-point interface font with that family list the application font; the settings page
// calls it again when the user picks another language.
void applyInterfaceFont(const QString& language);

// `version` of group `Ver` in <dir>/ApInfo.ini, or "v1.0.0.5" when missing or empty.
QString readVersionFile(const QString& dir);

// Points GStreamer at a Plugin folder shipped beside the executable and adds the executable's folder
// to PATH, before the camera SDK loads its media plug-ins. Changing the environment is not safe
// while another thread may read it (the libraries read it with the C library's getenv, which no
// lock of ours guards), so main() calls this before it starts any thread.
void prepareMediaPluginEnvironment(const QString& dir);
// The folder of the running executable, as QCoreApplication::applicationDirPath() gives it, but
// usable before the application object exists.
QString executableDir();

// Body of the system-information thread. `resolution` is the primary screen's, read on the GUI
// thread before (screens belong to it). Returns early once `stop` is set; main() sets it and joins
// the thread before the settings and the log go away.
void initGaAndSystemInfo(QString version, QString resolution, const std::atomic<bool>& stop);

} // namespace startup
