// The shared dialogs, the style sheet and its pictures, offscreen.

#include "Manager/GlobalSettingManager.h"
#include "Util/LumioTranslator.h"
#include "Util/Tool.h"
#include "dialog/DialogAutoFramingIcon.h"
#include "dialog/DialogMsgInfo.h"
#include "dialog/ExternalOpen.h"
#include "dialog/MessageDialog.h"
#include "FunctionWidget/StyleIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace {

// Looks up a descendant by object name and stops the whole run with qFatal when it is absent, so
// no later check dereferences a null pointer; T defaults to QWidget for checks that need only
// visibility.
template <typename T = QWidget>
T* child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Builds the expected remaining-time text from whatever translation is installed, replacing every
// "{0}" with the number plus one blank on each side; with "{0} seconds remaining" and 40 this
// gives " 40  seconds remaining", two blanks before "seconds" because the translation brings its
// own.
QString remainText(int seconds) {
    QString text = QCoreApplication::translate("Lumio", "LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS");
    return text.replace("{0}", QStringLiteral(" %1 ").arg(seconds));
}

// Gives the remaining-time key a text of the test's choosing; every other key falls through.
class RemainTimeTranslator : public QTranslator {
public:
    // Holds the single text this translator hands back; it loads no catalogue file.
    explicit RemainTimeTranslator(QString text) : m_text(std::move(text)) {}
    // Always reports itself non-empty, even though nothing was loaded into it.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override {
        // Only the exact remaining-time key gets m_text. Every other key gets a null string, which
        // makes QCoreApplication::translate go on to the translators installed before this one.
        return qstrcmp(sourceText, "LAB_FW_DOWNLOAD_TIME_LEFT_SECONDS") == 0 ? m_text : QString();
    }

private:
    QString m_text;
};

// Stands in for the main window: a frameless top-level with the sizeChange() signal.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    // Frameless top-level window; overlayFollowsTheMainWindow expects the dialog's geometry to be
    // derived from this window's global position and size.
    HostWindow() { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }
signals:
    void sizeChange();
};

} // namespace

// Slots run in declaration order after initTestCase. Several of them depend on the English
// translator and the Skin01 sheet that initTestCase installs application-wide.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void remainingTimeNeverGoesUp();
    void downloadDoneSaysWhatRuns();
    void remainingTimeKeepsTheTranslation_data();
    void remainingTimeKeepsTheTranslation();
    void hintButtonsAndRow_data();
    void hintButtonsAndRow();
    void emptyTextsAreHidden();
    void busyShowsWarningAndSpinner();
    void textInputKeepsTheText();
    void answers_data();
    void answers();
    void images_data();
    void images();
    void releaseNote();
    void overlayFollowsTheMainWindow();
    void externalOpenSaysWhatItCouldNotOpen_data();
    void externalOpenSaysWhatItCouldNotOpen();
    void framingIconBackgroundIsSolid_data();
    void framingIconBackgroundIsSolid();
    void languageChangeReappliesTexts();

    void messageDialogButtons_data();
    void messageDialogButtons();
    void messageDialogTextsAndMode();
    void messageDialogDrag();

    void styleSheetSources();
    void stylePicturesExist();
    void styleIconPaintsAsTheSheetImage_data();
    void styleIconPaintsAsTheSheetImage();
    void styleIconFollowsPropertyStates();
    void styleIconButtonStates_data();
    void styleIconButtonStates();
    void styleIconSizeHints_data();
    void styleIconSizeHints();
    void dataFoldersCreated();

private:
    // Working folder for styleSheetSources' allStyle.qss files; the folder is removed when the
    // test object is destroyed.
    QTemporaryDir m_styleDir;
    // Loaded and installed once in initTestCase. languageChangeReappliesTexts removes and
    // reinstalls it to trigger LanguageChange events.
    LumioTranslator m_translator;
};

// Every later text comparison expects English, so the catalogue must load and LAB_BTN_OK must come
// out as "OK". The non-empty check on the application sheet catches a missing skin, because
// getStyleSheet returns an empty string for an unknown skin (see styleSheetSources).
void TestDialogs::initTestCase() {
    QVERIFY(m_translator.load(QStringLiteral(":/en_US.qm")));
    QCoreApplication::installTranslator(&m_translator);
    QCOMPARE(QCoreApplication::translate("Lumio", "LAB_BTN_OK"), QStringLiteral("OK"));
    qApp->setStyleSheet(Tool::getStyleSheet(QStringLiteral("Skin01")));
    QVERIFY(!qApp->styleSheet().isEmpty());
}

// The shown estimate may only drop within one download: 40, then 42 keeps 40, then 35 shows 35.
// New texts or re-entering Download mode start over.
void TestDialogs::remainingTimeNeverGoesUp() {
    DialogMsgInfo dialog;
    dialog.setMode(DialogMsgInfo::Download);
    dialog.setText(QStringLiteral("Downloading"), QStringLiteral("Please wait"));
    auto* remain = child<QLabel>(&dialog, "labelRemainTime");
    auto* progress = child<QLabel>(&dialog, "labelProgress");
    auto* bar = child<QProgressBar>(&dialog, "progressBar");
    // No estimate yet: no "0 seconds remaining".
    QCOMPARE(remain->text(), QString());
    QCOMPARE(progress->text(), QStringLiteral("0%"));

    // Arguments are percent then seconds: the bar and the "10%" label follow the first, the time
    // label the second.
    dialog.onProgressUpdate(10, 40);
    QCOMPARE(remain->text(), remainText(40));
    // A blank on each side of the number, the rest of the text as it stands.
    QCOMPARE(remain->text(), QStringLiteral(" 40  seconds remaining"));
    QCOMPARE(progress->text(), QStringLiteral("10%"));
    QCOMPARE(bar->value(), 10);

    // 42 is above the 40 already shown, so the time label keeps 40 while the percentage still
    // advances to 20.
    dialog.onProgressUpdate(20, 42);
    QCOMPARE(remain->text(), remainText(40));
    QCOMPARE(progress->text(), QStringLiteral("20%"));
    QCOMPARE(bar->value(), 20);

    dialog.onProgressUpdate(30, 35);
    QCOMPARE(remain->text(), remainText(35));

    // A new download (new texts) starts over.
    dialog.setText(QStringLiteral("Downloading"), QString());
    QCOMPARE(remain->text(), QString());
    dialog.onProgressUpdate(1, 50);
    QCOMPARE(remain->text(), remainText(50));
    // Entering the mode again resets the bar.
    dialog.setMode(DialogMsgInfo::Download);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(progress->text(), QStringLiteral("0%"));
}

// setText and setDownloadDoneText take translation keys. At 100 % the dialog switches from the
// download pair to the done pair and drops the time estimate.
void TestDialogs::downloadDoneSaysWhatRuns() {
    DialogMsgInfo dialog;
    dialog.setMode(DialogMsgInfo::Download);
    dialog.setText(QStringLiteral("LAB_FW_DOWNLOADING_DONT_REMOVE_USB"), QStringLiteral("LAB_FW_DOWNLOADING"));
    dialog.setDownloadDoneText(QStringLiteral("LAB_FW_UPDATING_DONT_REMOVE_USB"), QStringLiteral("LAB_DOWNLOAD_VERIFYING"));
    auto* first = child<QLabel>(&dialog, "labelDownload01");
    auto* second = child<QLabel>(&dialog, "labelDownload02");
    auto* remain = child<QLabel>(&dialog, "labelRemainTime");
    // At 98 % the download texts and a 3-second estimate are still in place.
    dialog.onProgressUpdate(98, 3);
    QCOMPARE(second->text(), QStringLiteral("Downloading..."));
    QCOMPARE(remain->text(), remainText(3));
    // Under a second left is no "0 seconds remaining" either.
    dialog.onProgressUpdate(99, 0);
    QCOMPARE(remain->text(), QString());

    // Reaching 100 swaps labelDownload01/02 to the done texts and pins the progress label at
    // "100%".
    dialog.onProgressUpdate(100, 0);
    QCOMPARE(first->text(), QStringLiteral("During the firmware update, please do not remove the USB cable"));
    QCOMPARE(second->text(), QStringLiteral("Verifying..."));
    QCOMPARE(remain->text(), QString());
    QCOMPARE(child<QLabel>(&dialog, "labelProgress")->text(), QStringLiteral("100%"));
    // A late estimate does not bring the time back, and a language change keeps the new texts.
    dialog.onProgressUpdate(100, 5);
    QCOMPARE(remain->text(), QString());
    // A LanguageChange sent straight to the dialog retranslates from the stored keys; the done
    // state must survive it rather than fall back to the download keys.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(second->text(), QStringLiteral("Verifying..."));
    QCOMPARE(remain->text(), QString());

    // The application's update: one line, the other hidden; a new download starts over.
    dialog.setText(QStringLiteral("LAB_FW_DOWNLOADING"), QStringLiteral("LAB_SW_UPDATE_DOWNLOADING"));
    dialog.setDownloadDoneText(QStringLiteral("LAB_DOWNLOAD_VERIFYING_INSTALLING"), QString());
    QCOMPARE(first->text(), QStringLiteral("Downloading..."));
    dialog.onProgressUpdate(40, 9);
    QCOMPARE(remain->text(), remainText(9));
    dialog.onProgressUpdate(100, 0);
    QCOMPARE(first->text(), QStringLiteral("Verifying and installing..."));
    // isVisibleTo is used because the dialog itself is never shown; it tells whether the label
    // would be visible if the dialog were.
    QVERIFY(!second->isVisibleTo(&dialog));
    QCOMPARE(remain->text(), QString());
}

// Each row gives the text the stub translator returns and the exact label text for 7 seconds. Only
// the placeholder gains blanks; line breaks and existing spacing pass through, e.g. "  Restzeit:
// {0}s" becomes "  Restzeit:   7 s".
void TestDialogs::remainingTimeKeepsTheTranslation_data() {
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("shown");
    QTest::newRow("english") << QStringLiteral("{0} seconds remaining") << QStringLiteral(" 7  seconds remaining");
    QTest::newRow("no blanks of its own") << QStringLiteral(u"\u5269\u9918{0}\u79D2")
                                          << QStringLiteral(u"\u5269\u9918 7 \u79D2");
    QTest::newRow("line breaks") << QStringLiteral(u"Noch\n{0}\nSekunden\n(gesch\u00E4tzt)")
                                 << QStringLiteral(u"Noch\n 7 \nSekunden\n(gesch\u00E4tzt)");
    QTest::newRow("its own spacing") << QStringLiteral("  Restzeit:  {0}s") << QStringLiteral("  Restzeit:   7 s");
}

// The stub is installed after the English catalogue, so it is asked first for the remaining-time
// key. It is removed at the end so later tests see English again.
void TestDialogs::remainingTimeKeepsTheTranslation() {
    QFETCH(QString, translation);
    QFETCH(QString, shown);
    RemainTimeTranslator translator(translation);
    QCoreApplication::installTranslator(&translator);
    DialogMsgInfo dialog;
    dialog.setMode(DialogMsgInfo::Download);
    dialog.setText(QStringLiteral("Downloading"), QString());
    dialog.onProgressUpdate(10, 7);
    QCOMPARE(child<QLabel>(&dialog, "labelRemainTime")->text(), shown);
    QCoreApplication::removeTranslator(&translator);
}

// Rows named hint use mode 0 and cover all four left/right combinations. Rows named download use
// mode 2 with only the right-hand choice varied.
void TestDialogs::hintButtonsAndRow_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("showLeft");
    QTest::addColumn<bool>("showRight");
    QTest::newRow("hint, both hidden") << 0 << false << false;
    QTest::newRow("hint, left only") << 0 << true << false;
    QTest::newRow("hint, right only") << 0 << false << true;
    QTest::newRow("hint, both") << 0 << true << true;
    QTest::newRow("download, cancel") << 2 << false << true;
    QTest::newRow("download, none") << 2 << false << false;
}

// Hidden flags are checked for every button regardless of the mode's page. The right flag drives
// both hintBtnRight and the download page's hintBtnRight_2.
void TestDialogs::hintButtonsAndRow() {
    QFETCH(int, mode);
    QFETCH(bool, showLeft);
    QFETCH(bool, showRight);
    DialogMsgInfo dialog;
    dialog.setMode(mode);
    // The loading row is shown first, so the test can see that setButtonInfo takes it away when
    // any button is shown and leaves it when none is.
    dialog.showLoadingImage();
    dialog.setButtonInfo(showLeft, QStringLiteral("OK"), showRight, QStringLiteral("Cancel"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* left = child<QPushButton>(&dialog, "hintBtnLeft");
    auto* right = child<QPushButton>(&dialog, "hintBtnRight");
    auto* cancel = child<QPushButton>(&dialog, "hintBtnRight_2");
    auto* row = child(&dialog, "horizontalWidgetBtn");
    auto* loading = child(&dialog, "horizontalWidget_5");
    QCOMPARE(!left->isHidden(), showLeft);
    QCOMPARE(!right->isHidden(), showRight);
    QCOMPARE(!cancel->isHidden(), showRight);
    QCOMPARE(!row->isHidden(), showLeft || showRight);
    // Showing a button takes the loading row away.
    QCOMPARE(loading->isHidden(), showLeft || showRight);
    QCOMPARE(left->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // isVisible also depends on which page the mode shows, so it is checked only for that page's
    // widget: the cancel button in mode 2, the button row otherwise.
    if (mode == 2)
        QCOMPARE(cancel->isVisible(), showRight);
    else
        QCOMPARE(row->isVisible(), showLeft || showRight);
    // The left button fits its text, at least 110 pixels.
    QVERIFY(left->width() >= 110);
}

// An empty title hides label_00 and an empty body hides label_01; each setText call re-decides
// both.
void TestDialogs::emptyTextsAreHidden() {
    DialogMsgInfo dialog;
    dialog.setMode(DialogMsgInfo::Hint);
    dialog.setText(QString(), QStringLiteral("Body"));
    QVERIFY(child<QLabel>(&dialog, "label_00")->isHidden());
    QVERIFY(!child<QLabel>(&dialog, "label_01")->isHidden());
    QCOMPARE(child<QLabel>(&dialog, "label_01")->text(), QStringLiteral("Body"));
    dialog.setText(QStringLiteral("Title"), QString());
    QVERIFY(!child<QLabel>(&dialog, "label_00")->isHidden());
    QVERIFY(child<QLabel>(&dialog, "label_01")->isHidden());

    // A long word-wrapped left button text is wrapped into 240 pixels plus padding.
    dialog.setButtonInfo(true, QStringLiteral("Change the save path ").repeated(4), false, QString());
    auto* left = child<QPushButton>(&dialog, "hintBtnLeft");
    QVERIFY(left->width() > 110);
    // Upper bound 260 is the 240-pixel wrap width plus 20 for padding; the repeated text is far
    // longer than one 240-pixel line.
    QVERIFY(left->width() <= 240 + 20);
    dialog.setButtonInfo(true, QStringLiteral("OK"), false, QString());
    // A short text brings the width back to exactly the 110-pixel minimum, so the width is
    // recomputed on each call rather than only grown.
    QCOMPARE(left->width(), 110);
}

// Busy is entered through onInfoChanged after both buttons were turned on; the Busy state must
// still hide the button row and show the loading row.
void TestDialogs::busyShowsWarningAndSpinner() {
    DialogMsgInfo dialog;
    dialog.setButtonInfo(true, QStringLiteral("OK"), true, QStringLiteral("Cancel"));
    dialog.onInfoChanged(DialogMsgInfo::Busy, QStringLiteral("Updating"), QStringLiteral("Do not unplug"));
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.mode(), int(DialogMsgInfo::Busy));
    auto* image = child<QLabel>(&dialog, "hintImage");
    QVERIFY(image->isVisible());
    // On failure the label's actual style sheet is printed, to show which picture was set instead.
    QVERIFY2(image->styleSheet().contains(":/Skin01/UIKit/ic_warning_large.svg"), qPrintable(image->styleSheet()));
    QVERIFY(!child(&dialog, "horizontalWidgetBtn")->isVisible());
    QVERIFY(!child(&dialog, "hintBtnLeft")->isVisible());
    QVERIFY(!child(&dialog, "hintBtnRight")->isVisible());
    QVERIFY(child(&dialog, "horizontalWidget_5")->isVisible());
    QCOMPARE(child<QLabel>(&dialog, "label_00")->text(), QStringLiteral("Updating"));
    QCOMPARE(child<QProgressBar>(&dialog, "progressBar")->value(), 0);

    // The spinner turns: its frames change over time.
    QVERIFY(dialog.isLoadingAnimationRunning());
    auto* spinner = child<QLabel>(&dialog, "loadingImage");
    // One frame of the spinner is captured; QTRY_VERIFY then polls, up to its default timeout,
    // until the pixmap differs.
    const QImage before = spinner->pixmap().toImage();
    QVERIFY(!before.isNull());
    QTRY_VERIFY(spinner->pixmap().toImage() != before);

    // Escape cannot drop a busy dialog; the work's end does.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // onFinished(true) closes the busy dialog with Accepted and stops the animation that was
    // running.
    dialog.onFinished(true);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isLoadingAnimationRunning());
}

// In TextInput mode the first setText string becomes textInputText; the second is passed only to
// show it has no visible place on this page.
void TestDialogs::textInputKeepsTheText() {
    DialogMsgInfo dialog;
    dialog.setMode(DialogMsgInfo::TextInput);
    dialog.setText(QStringLiteral("Please enter your problem"), QStringLiteral("ignored"));
    dialog.setImage(DialogMsgInfo::ImageReport);
    dialog.setButtonInfo(true, QStringLiteral("OK"), true, QStringLiteral("Cancel"));
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(child(&dialog, "textInputPage")->isVisible());
    QCOMPARE(child<QLabel>(&dialog, "textInputText")->text(), QStringLiteral("Please enter your problem"));
    QVERIFY(child(&dialog, "textInputBtnLeft")->isVisible());
    QVERIFY(child(&dialog, "textInputBtnRight")->isVisible());

    auto* edit = child<QLineEdit>(&dialog, "lineEdit");
    edit->setFocus();
    // keyClicks types into the focused line edit. The typed text must be readable through
    // getInputString both before and after the dialog is accepted.
    QTest::keyClicks(edit, QStringLiteral("The picture freezes"));
    QCOMPARE(dialog.getInputString(), QStringLiteral("The picture freezes"));
    QTest::mouseClick(child<QPushButton>(&dialog, "textInputBtnLeft"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getInputString(), QStringLiteral("The picture freezes"));

    // Only the left button: Escape still rejects since the user has a way out.
    dialog.setButtonInfo(false, QString(), true, QStringLiteral("Cancel"));
    QVERIFY(child(&dialog, "textInputBtnLeft")->isHidden());
}

// button names the push button to click; "" means onFinished(true) and "!" means
// onFinished(false). expected is the result code that finished() must carry.
void TestDialogs::answers_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("hint left") << 0 << "hintBtnLeft" << int(QDialog::Accepted);
    QTest::newRow("hint right") << 0 << "hintBtnRight" << int(QDialog::Rejected);
    QTest::newRow("download cancel") << 2 << "hintBtnRight_2" << int(QDialog::Rejected);
    QTest::newRow("input left") << 1 << "textInputBtnLeft" << int(QDialog::Accepted);
    QTest::newRow("input right") << 1 << "textInputBtnRight" << int(QDialog::Rejected);
    QTest::newRow("release note close") << 4 << "pushButtonReleaseNoteClose" << int(QDialog::Accepted);
    QTest::newRow("finished ok") << 2 << "" << int(QDialog::Accepted);
    QTest::newRow("finished failed") << 2 << "!" << int(QDialog::Rejected);
}

void TestDialogs::answers() {
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(int, expected);
    DialogMsgInfo dialog;
    dialog.setMode(mode);
    dialog.setButtonInfo(true, QStringLiteral("OK"), true, QStringLiteral("Cancel"));
    // QDialog's result starts at Rejected (0). Presetting -1 makes the Rejected rows prove that
    // the dialog really set that result.
    dialog.setResult(-1);
    // Records each finished(int) emission with its argument; exactly one emission is expected per
    // row.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (button.isEmpty())
        dialog.onFinished(true);
    else if (button == "!")
        dialog.onFinished(false);
    else
        QTest::mouseClick(child<QPushButton>(&dialog, button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), expected);
    QVERIFY(!dialog.isVisible());
}

// image is the number passed to setImage and target is the label expected to carry it. file is the
// expected picture under the style's UIKit folder; an empty file (number 9) means no picture at
// all.
void TestDialogs::images_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");
    QTest::newRow("warning") << 0 << 0 << "hintImage" << "ic_warning_large.svg";
    QTest::newRow("report") << 0 << 1 << "hintImage" << "ic_gerneratereport_to_popup.svg";
    QTest::newRow("failed") << 0 << 2 << "hintImage" << "ic_failed_to_popup.svg";
    QTest::newRow("completed") << 3 << 3 << "hintImage" << "ic_compelet_to_popup.svg";
    QTest::newRow("firmware in download") << 2 << 4 << "downloadImage" << "ic_fw_update_to_popup.svg";
    QTest::newRow("report in text input") << 1 << 1 << "label" << "ic_gerneratereport_to_popup.svg";
    QTest::newRow("unknown number") << 0 << 9 << "hintImage" << "";
}

void TestDialogs::images() {
    QFETCH(int, mode);
    QFETCH(int, image);
    QFETCH(QString, target);
    QFETCH(QString, file);
    DialogMsgInfo dialog;
    dialog.setMode(mode);
    dialog.setImage(image);
    auto* label = child<QLabel>(&dialog, target.toLatin1().constData());
    // For an image number with no picture, the label keeps an empty sheet and is hidden.
    if (file.isEmpty()) {
        QCOMPARE(label->styleSheet(), QString());
        QVERIFY(label->isHidden());
        return;
    }
    // The expected path follows the current style name, e.g. ":/Skin01/UIKit/ic_warning_large.svg"
    // when that name is Skin01. The sheet must be exactly "image: url(<path>)" and the SVG must
    // parse.
    const QString path = ":/" + GlobalSettingManager::singleton()->getStyleName() + "/UIKit/" + file;
    QCOMPARE(label->styleSheet(), "image: url(" + path + ")");
    QVERIFY(!label->isHidden());
    QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(path));
}

// The date and version labels get "Date: " and "Version: " prefixes, and the note gets a
// "Description:" line ahead of the given text.
void TestDialogs::releaseNote() {
    DialogMsgInfo dialog;
    dialog.setMode(DialogMsgInfo::ReleaseNote);
    dialog.setReleaseNote(QStringLiteral("2024-05-02"), QStringLiteral("1.0.1.2"), QStringLiteral("Fixes.\nMore fixes."));
    QVERIFY(child<QLabel>(&dialog, "labelDate")->text().endsWith("2024-05-02"));
    QCOMPARE(child<QLabel>(&dialog, "labelDate")->text(), QStringLiteral("Date: 2024-05-02"));
    QCOMPARE(child<QLabel>(&dialog, "labelVersion")->text(), QStringLiteral("Version: 1.0.1.2"));
    QVERIFY(child<QLabel>(&dialog, "labelVersion")->text().endsWith("1.0.1.2"));
    auto* note = child<QTextEdit>(&dialog, "textEditReleaseNote");
    QCOMPARE(note->toPlainText(), QStringLiteral("Description:\nFixes.\nMore fixes."));
    const QTextBlockFormat first = note->document()->firstBlock().blockFormat();
    // LineDistanceHeight adds the given height between lines, so the first block must carry 5 px
    // of added line spacing.
    QCOMPARE(first.lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
    QCOMPARE(first.lineHeight(), 5.0);
    QVERIFY(note->isReadOnly());
}

// Columns: the URL to open, what the stub opener returns, the translated failure message, and the
// text the copy field must hold. For a local folder that is the plain path, not the file URL.
void TestDialogs::externalOpenSaysWhatItCouldNotOpen_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown"); // what the field holds to copy
    const QUrl web("https://www.velmira.com/support?lang=de");
    const QUrl folder = QUrl::fromLocalFile("/home/user/Velmira Lumio");
    QTest::newRow("browser started") << web << true << QString() << QString();
    QTest::newRow("no browser") << web << false << tr("LAB_OPEN_LINK_FAILED") << web.toString();
    QTest::newRow("no file manager") << folder << false << tr("LAB_OPEN_FOLDER_FAILED") << "/home/user/Velmira Lumio";
}

void TestDialogs::externalOpenSaysWhatItCouldNotOpen() {
    QFETCH(QUrl, url);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QList<QUrl> asked;
    // The stub records each URL it is asked for and returns the row's result. The scope guard puts
    // back the default opener even when a failed check returns early, so no later call reaches a
    // lambda whose captures are gone.
    ExternalOpen::setOpener([&](const QUrl& u) { asked << u; return opens; });
    const auto restore = qScopeGuard([] { ExternalOpen::setOpener({}); });
    HostWindow host;
    host.show();
    // open passes the opener's result through, and the opener must be asked exactly once, with the
    // given URL.
    QCOMPARE(ExternalOpen::open(url, &host), opens);
    QCOMPARE(asked, QList<QUrl>{url});
    // The failure dialog is located by object name among the host window's children; a successful
    // open must leave none.
    auto* dialog = host.findChild<DialogMsgInfo*>("externalOpenFailed");
    if (opens) {
        QVERIFY(!dialog);
        return;
    }
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY2(!message.startsWith(QLatin1String("LAB_")), qPrintable(message)); // translated
    QCOMPARE(dialog->findChild<QLabel*>("textInputText")->text(), message);
    auto* field = dialog->findChild<QLineEdit*>("lineEdit");
    QCOMPARE(field->text(), shown);
    QVERIFY(field->isReadOnly());
    // The whole field is pre-selected and read-only.
    QCOMPARE(field->selectedText(), shown);
    // "Copy" puts it on the clipboard and closes the message.
    QGuiApplication::clipboard()->clear();
    // Clicking the copy button puts the field's text on the cleared clipboard. QTRY_VERIFY allows
    // the dialog's removal from the host to happen on a later event-loop pass.
    dialog->findChild<QPushButton*>("textInputBtnLeft")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    QTRY_VERIFY(!host.findChild<DialogMsgInfo*>("externalOpenFailed"));
}

// One row per style string DialogAutoFramingIcon exposes, so every state's background is checked.
void TestDialogs::framingIconBackgroundIsSolid_data() {
    QTest::addColumn<QString>("style");
    QTest::newRow("running") << DialogAutoFramingIcon::kRunningStyle;
    QTest::newRow("paused") << DialogAutoFramingIcon::kPausedStyle;
    QTest::newRow("gesture off") << DialogAutoFramingIcon::kGestureOffStyle;
}

// The icon sits on the maker's blue, nearly opaque, over a moving picture. Written as #RRGGBBAA
// (as design tools do) a style sheet reads the colour as #AARRGGBB: a faint light blue, 11 % opaque.
void TestDialogs::framingIconBackgroundIsSolid() {
    QFETCH(QString, style);
    DialogAutoFramingIcon icon;
    icon.setStyleSheet(style);
    // grab renders the widget without showing it. Converting to ARGB32 gives each pixel its own
    // alpha for the opacity test.
    const QImage image = icon.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when it is at least 200 alpha and each channel lies within 15 of (29,
            // 32, 136).
            if (c.alpha() >= 200 && qAbs(c.red() - 29) < 16 && qAbs(c.green() - 32) < 16 && qAbs(c.blue() - 136) < 16)
                ++blue;
        }
    // Most of the 40 x 40 square outside the picture itself.
    QVERIFY2(blue > image.width() * image.height() / 4, qPrintable(QString::number(blue)));
}

// The overlay covers the host window below its top 30 pixels: it starts at the host's global (0,
// 30) and is 30 pixels shorter. For a 361 x 643 host that gives 361 x 613.
void TestDialogs::overlayFollowsTheMainWindow() {
    HostWindow host;
    host.setGeometry(120, 80, 361, 643);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The dialog's parent is a page rather than the host, so the dialog has to reach the top-level
    // window through its parent chain.
    auto* page = new QWidget(&host); // dialogs are usually children of a page
    DialogMsgInfo dialog(page);
    dialog.setMode(DialogMsgInfo::Hint);
    dialog.setText(QStringLiteral("Hello"), QString());
    dialog.setButtonInfo(true, QStringLiteral("OK"), false, QString());
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Recomputed on each call, since the host's size and position change during the test.
    const auto expected = [&host] {
        return QRect(host.mapToGlobal(QPoint(0, 30)), QSize(host.width(), host.height() - 30));
    };
    QCOMPARE(dialog.geometry(), expected());
    QCOMPARE(dialog.geometry().size(), QSize(361, 613));

    // Resize and move reach the dialog through events, hence QTRY_COMPARE; 400 x 500 gives 400 x
    // 470.
    host.resize(400, 500);
    QTRY_COMPARE(dialog.geometry(), expected());
    QCOMPARE(dialog.geometry().size(), QSize(400, 470));
    host.move(200, 150);
    QTRY_COMPARE(dialog.geometry(), expected());

    // A hidden main window leaves the overlay where it is.
    host.hide();
    const QRect before = dialog.geometry();
    host.setGeometry(0, 0, 300, 300);
    // onSizeChanged is called directly while the host is hidden and must leave the geometry as it
    // was.
    dialog.onSizeChanged();
    QCOMPARE(dialog.geometry(), before);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // sizeChange() (scaling or screen changes) is followed while shown, and not after closing.
    QSignalSpy spy(&host, &HostWindow::sizeChange);
    // A stray geometry is set first, so the emission has to bring the overlay back to the expected
    // rectangle.
    dialog.setGeometry(5, 5, 50, 50);
    // The comparison follows with no wait, so the dialog must respond within the emit itself.
    emit host.sizeChange();
    QCOMPARE(dialog.geometry(), expected());
    // After reject, the host's 350 x 600 resize would give 350 x 570 if followed; qWait gives
    // pending events 50 ms to arrive.
    dialog.reject();
    QVERIFY(!dialog.isVisible());
    host.resize(350, 600);
    QTest::qWait(50);
    QVERIFY(dialog.geometry().size() != QSize(350, 570));
}

// With the English catalogue removed, texts are set while untranslated and labels show raw keys.
// Reinstalling it posts a LanguageChange to the widgets, and processEvents delivers it.
void TestDialogs::languageChangeReappliesTexts() {
    QCoreApplication::removeTranslator(&m_translator);
    DialogMsgInfo dialog;
    dialog.setMode(DialogMsgInfo::Download);
    dialog.setText(QStringLiteral("LAB_FW_DOWNLOADING_DONT_REMOVE_USB"), QStringLiteral("LAB_FW_DOWNLOADING"));
    dialog.setButtonInfo(false, QString(), true, QStringLiteral("LAB_BTN_CANCEL"));
    dialog.onProgressUpdate(50, 12);
    MessageDialog message;
    QCOMPARE(child<QLabel>(&dialog, "labelDownload02")->text(), QStringLiteral("LAB_FW_DOWNLOADING"));
    QCOMPARE(child<QLabel>(&message, "text00")->text(), QStringLiteral("LAB_SETTING_SECURITY_PRIVACY"));

    QCoreApplication::installTranslator(&m_translator);
    QCoreApplication::processEvents();

    QCOMPARE(child<QLabel>(&dialog, "labelDownload01")->text(),
             QStringLiteral("The firmware update is downloading, do not remove the USB cable."));
    QCOMPARE(child<QLabel>(&dialog, "labelDownload02")->text(), QStringLiteral("Downloading..."));
    QCOMPARE(child<QPushButton>(&dialog, "hintBtnRight_2")->text(), QStringLiteral("Cancel"));
    // The time label is rebuilt from the stored 12 seconds with the English remaining-time text.
    QCOMPARE(child<QLabel>(&dialog, "labelRemainTime")->text(), QStringLiteral(" 12  seconds remaining"));
    // The release-note close button is retranslated although the dialog is in Download mode.
    QCOMPARE(child<QPushButton>(&dialog, "pushButtonReleaseNoteClose")->text(), QStringLiteral("Close"));
    QCOMPARE(child<QLabel>(&dialog, "labelDownload01")->styleSheet(), QStringLiteral("font-size:14px"));
    QCOMPARE(child<QLabel>(&message, "text00")->text(), QStringLiteral("Security and Privacy Not Turned On"));
    QCOMPARE(child<QPushButton>(&message, "btnRed")->text(), QStringLiteral("Settings"));
    QCOMPARE(child<QPushButton>(&message, "btnCancel")->text(), QStringLiteral("Cancel"));
    // Texts given already translated, and multi-line keys, are shown as they should be.
    dialog.setMode(DialogMsgInfo::Hint);
    dialog.setText(QStringLiteral("LAB_BTN_OK\nLAB_BTN_CANCEL"), QStringLiteral("Plain LAB_ text"));
    QCOMPARE(child<QLabel>(&dialog, "label_00")->text(), QStringLiteral("OK\nCancel"));
    QCOMPARE(child<QLabel>(&dialog, "label_01")->text(), QStringLiteral("Plain LAB_ text"));

    // Chinese interfaces get the larger download title.
    const QString language = GlobalSettingManager::singleton()->getAppLanguage();
    GlobalSettingManager::singleton()->setAppLanguage(QStringLiteral("zh_TW"));
    QCoreApplication::removeTranslator(&m_translator);
    QCoreApplication::processEvents();
    QCOMPARE(child<QLabel>(&dialog, "labelDownload01")->styleSheet(), QStringLiteral("font-size:16px"));
    QCOMPARE(child<QLabel>(&dialog, "labelDownload02")->text(), QStringLiteral("LAB_FW_DOWNLOADING"));
    GlobalSettingManager::singleton()->setAppLanguage(language);
    QCoreApplication::installTranslator(&m_translator);
}

// button names the button to click; "" calls onCloseDialog and "escape" presses Escape. The signal
// columns count leftButtonClicked and rightButtonClicked. In mode 0 buttons close silently; in
// mode 3 they report, and the left one keeps the dialog open.
void TestDialogs::messageDialogButtons_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("leftSignals");
    QTest::addColumn<int>("rightSignals");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::newRow("mode 0 left accepts") << 0 << "btnRed" << 0 << 0 << true << int(QDialog::Accepted);
    QTest::newRow("mode 0 right rejects") << 0 << "btnCancel" << 0 << 0 << true << int(QDialog::Rejected);
    QTest::newRow("mode 0 quit rejects") << 0 << "btnQuit" << 0 << 0 << true << int(QDialog::Rejected);
    QTest::newRow("mode 3 left reports and stays") << 3 << "btnRed" << 1 << 0 << false << -1;
    QTest::newRow("mode 3 right reports and rejects") << 3 << "btnCancel" << 0 << 1 << true << int(QDialog::Rejected);
    QTest::newRow("mode 3 quit reports and rejects") << 3 << "btnQuit" << 0 << 1 << true << int(QDialog::Rejected);
    QTest::newRow("mode 3 onCloseDialog") << 3 << "" << 0 << 1 << true << int(QDialog::Rejected);
    QTest::newRow("mode 3 escape") << 3 << "escape" << 0 << 1 << true << int(QDialog::Rejected);
}

void TestDialogs::messageDialogButtons() {
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(int, leftSignals);
    QFETCH(int, rightSignals);
    QFETCH(bool, closes);
    QFETCH(int, result);
    MessageDialog dialog;
    dialog.setMode(mode);
    // Presetting -1 lets the Rejected rows prove that the dialog set the result. For the stay-open
    // row the result is not checked.
    dialog.setResult(-1);
    QSignalSpy left(&dialog, &MessageDialog::leftButtonClicked);
    QSignalSpy right(&dialog, &MessageDialog::rightButtonClicked);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (button.isEmpty())
        dialog.onCloseDialog();
    else if (button == "escape")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(child<QPushButton>(&dialog, button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(left.size(), leftSignals);
    QCOMPARE(right.size(), rightSignals);
    QCOMPARE(!dialog.isVisible(), closes);
    if (closes)
        QCOMPARE(dialog.result(), result);
}

// Default state: title hidden, two body lines shown and the third hidden. The cssClass values are
// the hooks the style sheet selects on.
void TestDialogs::messageDialogTextsAndMode() {
    MessageDialog dialog;
    auto* title = child<QLabel>(&dialog, "title");
    QVERIFY(title->isHidden());
    QVERIFY(!child(&dialog, "text00")->isHidden());
    QVERIFY(!child(&dialog, "text01")->isHidden());
    QVERIFY(child(&dialog, "text02")->isHidden());
    QCOMPARE(child(&dialog, "containerWidget")->property("cssClass").toString(), QStringLiteral("privacyCheckMsg"));
    QCOMPARE(child(&dialog, "btnQuit")->property("cssClass").toString(), QStringLiteral("Xbtn00"));
    QCOMPARE(child(&dialog, "btnRed")->property("cssClass").toString(), QStringLiteral("presetBtn"));
    QCOMPARE(child(&dialog, "btnCancel")->property("cssClass").toString(), QStringLiteral("normalBtn"));

    dialog.setTitle(QStringLiteral("Lumio"));
    QVERIFY(!title->isHidden());
    QCOMPARE(title->text(), QStringLiteral("Lumio"));
    // setText takes three lines; an empty first one hides text00, and the third one shows up in
    // text02.
    dialog.setText(QString(), QStringLiteral("second"), QStringLiteral("third"));
    QVERIFY(child(&dialog, "text00")->isHidden());
    QCOMPARE(child<QLabel>(&dialog, "text02")->text(), QStringLiteral("third"));
    dialog.setButtonInfo(false, QString(), true, QStringLiteral("Close"));
    QVERIFY(child(&dialog, "btnRed")->isHidden());
    QCOMPARE(child<QPushButton>(&dialog, "btnCancel")->text(), QStringLiteral("Close"));

    auto* red = child<QPushButton>(&dialog, "btnRed");
    // Of modes 0 to 4, only 0 and 3 leave btnRed enabled.
    for (int mode : {0, 1, 2, 3, 4}) {
        dialog.setMode(mode);
        QCOMPARE(red->isEnabled(), mode == 0 || mode == 3);
    }
}

// Dragging the top bar moves the dialog by exactly the pointer's offset: a (30, 40) move from the
// grip point shifts the dialog by (30, 40). After the release, further moves do nothing.
void TestDialogs::messageDialogDrag() {
    MessageDialog dialog;
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* bar = child(&dialog, "diaglogTopWidget");
    const QPoint start = dialog.pos();
    const QPoint grip(20, 10);
    // Events go straight to the bar with their global positions computed from the bar. The dialog
    // is moved from global coordinates, so the delta stays right while the dialog itself moves.
    const auto send = [bar](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, bar->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPoint(30, 40), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(dialog.pos(), start + QPoint(30, 40));
    send(QEvent::MouseButtonRelease, grip + QPoint(30, 40), Qt::LeftButton, Qt::NoButton);
    // After the release, moving the mouse no longer drags.
    const QPoint after = dialog.pos();
    send(QEvent::MouseMove, grip + QPoint(80, 80), Qt::NoButton, Qt::NoButton);
    QCOMPARE(dialog.pos(), after);
}

// The built-in sheet must be the fixed font-size prefix followed by the Latin-1 text of
// :/Skin01/allStyle.qss. An unknown skin with no file on disk gives an empty string, not the
// prefix alone.
void TestDialogs::styleSheetSources() {
    const QString prefix = QStringLiteral("QWidget { font-size:16px; }QWidget[FontSize=\"medium\"] { font-size:12px; }"
                                          "QWidget[FontSize=\"small\"] { font-size:10px; }");
    const QString builtIn = Tool::getStyleSheet(QStringLiteral("Skin01"));
    QVERIFY(builtIn.startsWith(prefix));
    QFile resource(QStringLiteral(":/Skin01/allStyle.qss"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    QCOMPARE(builtIn, prefix + QString::fromLatin1(resource.readAll()));
    QCOMPARE(Tool::getStyleSheet(QStringLiteral("NoSuchSkin")), QString());

    // A style file in the current folder (or its release folder) wins over the built-in one.
    QVERIFY(m_styleDir.isValid());
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_styleDir.path()));
    QDir().mkpath("release");
    QFile release("release/allStyle.qss");
    QVERIFY(release.open(QIODevice::WriteOnly));
    release.write("QLabel { color: red; }");
    release.close();
    QCOMPARE(Tool::getStyleSheet(QStringLiteral("Skin01")), prefix + "QLabel { color: red; }");
    QFile local("allStyle.qss");
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write("QLabel { color: blue; }");
    local.close();
    QCOMPARE(Tool::getStyleSheet(QStringLiteral("NoSuchSkin")), prefix + "QLabel { color: blue; }");
    // The working folder is restored so later slots resolve relative paths as before.
    QVERIFY(QDir::setCurrent(saved));

    // A re-polish applies a changed dynamic property.
    QLabel label;
    label.setStyleSheet(QStringLiteral("QLabel[cssClass=\"a\"] { color: #ff0000; } QLabel[cssClass=\"b\"] { color: #00ff00; }"));
    Tool::setStyleProperty(&label, "cssClass", QStringLiteral("a"));
    label.ensurePolished();
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor("#ff0000"));
    Tool::setStyleProperty(&label, "cssClass", QStringLiteral("b"));
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor("#00ff00"));
}

// Every byte must stay below 0x80, because the sheet is decoded with fromLatin1. The regex takes
// the text inside each url(...), trimmed. Each path must exist and load: SVGs through
// QSvgRenderer, other files as QImage.
void TestDialogs::stylePicturesExist() {
    // Every picture the style sheet names exists and draws.
    QFile sheet(QStringLiteral(":/Skin01/allStyle.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QByteArray text = sheet.readAll();
    for (char c : text)
        QVERIFY2(uchar(c) < 0x80, "the style file stays ASCII (it is read as Latin-1)");
    const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    int count = 0;
    for (auto it = url.globalMatch(QString::fromLatin1(text)); it.hasNext(); ++count) {
        const QString path = it.next().captured(1).trimmed();
        QVERIFY2(QFile::exists(path), qPrintable(path));
        if (path.endsWith(".svg"))
            QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(path));
        else
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    // Guards against the regex matching nothing, which would let the loop pass trivially.
    QVERIFY(count > 0);
    // ... and so does every picture the dialogs name in code.
    for (const char* path : {":/commonImage/loading.svg", ":/commonImage/img_lumio.svg"})
        QVERIFY2(QSvgRenderer(QString::fromLatin1(path)).isValid(), path);
    QVERIFY(!QImage(QStringLiteral(":/commonImage/img_lumio.png")).isNull());
}

namespace {

// A styled parent holding a label of the given kind, sized and with the given declarations.
template <typename Label>
QImage renderedLabel(const QString& sheet, const char* cssClass, QSize size) {
    // The host carries the sheet and is 20 pixels larger each way. The label sits at (10, 10) and
    // is owned by the host, so it is freed on return. grab renders the label alone, converted to
    // premultiplied ARGB32 so grabs from different widget kinds compare pixel for pixel.
    QWidget host;
    host.setStyleSheet(sheet);
    host.resize(size + QSize(20, 20));
    auto* label = new Label(&host);
    label->setProperty("cssClass", QString::fromLatin1(cssClass));
    label->setGeometry(QRect(QPoint(10, 10), size));
    return label->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// picture is the resource drawn and size is the label's box. more holds extra declarations
// appended to the rule. Rows cover the picture's own size, scaling up and down, aspect mismatch,
// odd sizes, backgrounds, padding and border.
void TestDialogs::styleIconPaintsAsTheSheetImage_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("more");
    const QString nav = QStringLiteral(":/Skin01/UIKit/ic_nav_home_active.svg");        // 24 x 24
    const QString device = QStringLiteral(":/Skin01/UIKit/img_home_device_videobar.svg"); // 120 x 68
    QTest::newRow("own size") << nav << QSize(24, 24) << QString();
    QTest::newRow("larger box, scaled up") << nav << QSize(40, 40) << QString();
    QTest::newRow("smaller box, scaled down") << nav << QSize(16, 16) << QString();
    QTest::newRow("wide picture in a square") << device << QSize(64, 64) << QString();
    QTest::newRow("wide box") << device << QSize(200, 50) << QString();
    QTest::newRow("odd sizes") << device << QSize(121, 67) << QString();
    QTest::newRow("background, no border") << nav << QSize(32, 32)
                                           << QStringLiteral("border: none; background: transparent;");
    QTest::newRow("coloured background") << device << QSize(130, 80) << QStringLiteral("background-color: #E8EFFD;");
    QTest::newRow("padding and border") << nav << QSize(40, 36)
                                        << QStringLiteral("padding: 3px 5px; border: 2px solid #E3E6EA;");
}

void TestDialogs::styleIconPaintsAsTheSheetImage() {
    // The label paints a sheet-named picture exactly as the sheet's own image property would.
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(QString, more);
    // %1 is the property name, %2 the picture path and %3 the extra declarations. The reference
    // uses the sheet's image property; StyleIconLabel gets the same path through
    // qproperty-iconPath.
    const QString rule = QStringLiteral("QLabel[cssClass=\"pic\"] { %1: url(%2); %3 }");
    const QImage expected = renderedLabel<QLabel>(rule.arg("image", picture, more), "pic", size);
    const QImage painted = renderedLabel<StyleIconLabel>(rule.arg("qproperty-iconPath", picture, more), "pic", size);
    QCOMPARE(painted.size(), expected.size());
    // Not blank: the comparison is between two pictures, not two empty labels.
    QVERIFY(expected != renderedLabel<QLabel>(rule.arg("color", "#000000", more).remove("url(").remove(")"), "pic", size));
    QCOMPARE(painted, expected);
}

// The base rule resets iconPath to empty, and the attribute rules set the off and on pictures.
// setStyleProperty re-polishes, so iconPath changes right after each call.
void TestDialogs::styleIconFollowsPropertyStates() {
    // A state carried by a property picks its picture as the sheet's attribute rules say, and a
    // state that no rule names shows none (as an image rule that stops matching would).
    const QString off = QStringLiteral(":/Skin01/UIKit/ic_nav_home.svg");
    const QString on = QStringLiteral(":/Skin01/UIKit/ic_nav_home_active.svg");
    QWidget host;
    host.setStyleSheet(QStringLiteral("StyleIconLabel { qproperty-iconPath: \"\"; }"
                                      "QLabel[IconStyle=\"home\"] { qproperty-iconPath: url(%1); }"
                                      "QLabel[IconStyle=\"home\"][LinkBtnState=\"checked\"] { qproperty-iconPath: url(%2); }")
                           .arg(off, on));
    auto* label = new StyleIconLabel(&host);
    label->setProperty("IconStyle", QStringLiteral("home"));
    label->resize(24, 24);
    // Polishing the host also polishes its children, so the label has taken its path from the
    // sheet before it is read.
    host.ensurePolished();
    QCOMPARE(label->iconPath(), off);
    const QImage offImage = label->grab().toImage();
    Tool::setStyleProperty(label, "LinkBtnState", QStringLiteral("checked"));
    QCOMPARE(label->iconPath(), on);
    // Switching back to normal must reproduce the off image exactly, not just choose the off path.
    QVERIFY(label->grab().toImage() != offImage);
    Tool::setStyleProperty(label, "LinkBtnState", QStringLiteral("normal"));
    QCOMPARE(label->iconPath(), off);
    QCOMPARE(label->grab().toImage(), offImage);
    // With IconStyle "none" only the base reset matches, so the path becomes empty.
    Tool::setStyleProperty(label, "IconStyle", QStringLiteral("none"));
    QCOMPARE(label->iconPath(), QString());
}

// pressedPicture says whether the sheet defines a picture for the pressed state. Without one, the
// pressed rows expect the hover picture, since every pressed row is also hovered.
void TestDialogs::styleIconButtonStates_data() {
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("pressedPicture");
    const QString plain = QStringLiteral("border: none; padding: 0px;");
    const QString padded = QStringLiteral("border: none; padding: 1px;");
    QTest::newRow("normal") << false << false << QSize(24, 24) << plain << true;
    QTest::newRow("hovered") << true << false << QSize(24, 24) << plain << true;
    QTest::newRow("pressed") << true << true << QSize(24, 24) << plain << true;
    QTest::newRow("pressed, no pressed picture: the hover one") << true << true << QSize(28, 28) << plain << false;
    QTest::newRow("padded, hovered") << true << false << QSize(26, 26) << padded << true;
    QTest::newRow("wide box, pressed") << true << true << QSize(92, 22) << padded << true;
}

void TestDialogs::styleIconButtonStates() {
    // The button paints the picture of its state (normal, hover, pressed) where and as the sheet's
    // image rules for those states would, over the same state-dependent background.
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(QSize, size);
    QFETCH(QString, box);
    QFETCH(bool, pressedPicture);
    const QString normal = QStringLiteral(":/Skin01/UIKit/ic_close.svg");
    const QString hover = QStringLiteral(":/Skin01/UIKit/ic_minimize_hover.svg");
    const QString down = QStringLiteral(":/Skin01/UIKit/ic_bell_hover.svg");
    // The reference sets a picture per pseudo-state with image. Ours sets all paths once as
    // properties and leaves only backgrounds to the pseudo-states; %4 adds the pressed picture or
    // nothing.
    QString reference = QStringLiteral("QPushButton { %1 background-color: transparent; image: url(%2); }"
                                       "QPushButton:hover { background-color: #EEF0F3; image: url(%3); }"
                                       "QPushButton:pressed { background-color: #E3E6EA; %4 }")
                            .arg(box, normal, hover, pressedPicture ? QStringLiteral("image: url(%1);").arg(down) : QString());
    QString ours = QStringLiteral("QPushButton { %1 background-color: transparent; qproperty-iconPath: url(%2);"
                                  " qproperty-hoverIconPath: url(%3); %4 }"
                                  "QPushButton:hover { background-color: #EEF0F3; }"
                                  "QPushButton:pressed { background-color: #E3E6EA; }")
                       .arg(box, normal, hover,
                            pressedPicture ? QStringLiteral("qproperty-pressedIconPath: url(%1);").arg(down) : QString());
    // Real pointer moves: hovering is what the pointer does, not a flag a test can set.
    const auto render = [&](QPushButton* button, const QString& sheet, QString* path) {
        QWidget host;
        host.setStyleSheet(sheet);
        host.resize(size + QSize(40, 40));
        button->setParent(&host);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(QRect(QPoint(20, 20), size));
        host.show();
        if (!QTest::qWaitForWindowExposed(&host))
            return QImage();
        // Off the button first: a move to where the pointer already is announces nothing.
        QTest::mouseMove(&host, QPoint(1, 1));
        if (hovered)
            QTest::mouseMove(button, QPoint(2, 2));
        // setDown gives the pressed look without a click, which would otherwise release and emit
        // clicked.
        button->setDown(pressed);
        QCoreApplication::processEvents();
        // Only the StyleIconButton run reports which path it chose; the plain QPushButton run
        // leaves path untouched.
        if (auto* ours = qobject_cast<StyleIconButton*>(button))
            *path = ours->currentIconPath();
        return button->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QString path;
    const QImage painted = render(new StyleIconButton, ours, &path);
    // Expected path: the pressed picture when pressed and one is defined, else the hover picture
    // when hovered, else the normal one.
    QCOMPARE(path, pressed && pressedPicture ? down : hovered ? hover : normal);
    const QImage expected = render(new QPushButton, reference, &path);
    QVERIFY(!expected.isNull());
    QCOMPARE(painted, expected);
}

// Four boxes for each widget kind, eight rows in all. fixed is true only where width and height
// are both pinned, by matching min/max in the sheet or by setFixedSize in code.
void TestDialogs::styleIconSizeHints_data() {
    QTest::addColumn<bool>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QSize>("fixedInCode");
    QTest::addColumn<bool>("fixed");
    const QString bySheet = QStringLiteral("min-width: 28px; max-width: 28px; min-height: 22px; max-height: 22px;");
    const QString padded = QStringLiteral("padding: 3px 5px; border: 1px solid #C0C4CC;");
    for (const bool button : {false, true}) {
        const QByteArray kind = button ? "button, " : "label, ";
        QTest::newRow(kind + "fixed by the sheet") << button << bySheet << QSize() << true;
        QTest::newRow(kind + "fixed in code") << button << padded << QSize(64, 40) << true;
        QTest::newRow(kind + "free, padded") << button << padded << QSize() << false;
        QTest::newRow(kind + "fixed height only")
            << button << QStringLiteral("min-height: 30px; max-height: 30px; font-size: 18px;") << QSize() << false;
    }
}

// Each widget goes into a horizontal layout with 4-pixel margins and a trailing stretch, so it
// gets its hinted width rather than the whole 300 pixels. The host, and the widget with it, is
// destroyed when the lambda returns; only the copied hints and geometry are kept.
void TestDialogs::styleIconSizeHints() {
    // A picture widget of fixed size skips the text measuring of its hints; laid out, it must land
    // where the plain widget lands, and one that is not fixed must hint exactly as the plain one.
    QFETCH(bool, button);
    QFETCH(QString, box);
    QFETCH(QSize, fixedInCode);
    QFETCH(bool, fixed);
    const QString picture = QStringLiteral(":/Skin01/UIKit/ic_close.svg");
    struct Laid {
        QSize hint, minimumHint;
        QRect geometry;
    };
    const auto layOut = [&](QWidget* widget, const QString& sheet) {
        QWidget host;
        host.setStyleSheet(sheet);
        auto* layout = new QHBoxLayout(&host);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(widget);
        layout->addStretch(1);
        if (fixedInCode.isValid())
            widget->setFixedSize(fixedInCode);
        host.resize(300, 120);
        host.show();
        // activate applies the layout at once, so the geometry is final without waiting for a
        // posted layout request.
        host.layout()->activate();
        return Laid{widget->sizeHint(), widget->minimumSizeHint(), widget->geometry()};
    };
    Laid ours, plain;
    if (button) {
        ours = layOut(new StyleIconButton, QStringLiteral("QPushButton { %1 qproperty-iconPath: url(%2); }").arg(box, picture));
        plain = layOut(new QPushButton, QStringLiteral("QPushButton { %1 image: url(%2); }").arg(box, picture));
    } else {
        ours = layOut(new StyleIconLabel, QStringLiteral("QLabel { %1 qproperty-iconPath: url(%2); }").arg(box, picture));
        plain = layOut(new QLabel, QStringLiteral("QLabel { %1 image: url(%2); }").arg(box, picture));
    }
    // Both kinds must land on the same rectangle, and a non-empty one, whether or not their hints
    // are computed differently.
    QCOMPARE(ours.geometry, plain.geometry);
    QVERIFY(!ours.geometry.isEmpty());
    // A fixed widget must hint exactly its laid-out size. A free one must hint exactly as the
    // plain widget does.
    if (fixed) {
        QCOMPARE(ours.hint, ours.geometry.size());
        QCOMPARE(ours.minimumHint, ours.geometry.size());
    } else {
        QCOMPARE(ours.hint, plain.hint);
        QCOMPARE(ours.minimumHint, plain.minimumHint);
    }
}

// Once Tool::singleton() exists, each of the five EffectResource folders must be a directory under
// the writable app-data location. Calling checkAndCreateFace2DFolder again when the folders are
// already there must still report success.
void TestDialogs::dataFoldersCreated() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(!base.isEmpty());
    QVERIFY(Tool::singleton());
    for (const char* sub : {"/EffectResource", "/EffectResource/params", "/EffectResource/params/models",
                            "/EffectResource/OFFICIAL", "/EffectResource/CUSTOM"})
        QVERIFY2(QFileInfo(base + QLatin1String(sub)).isDir(), sub);
    QVERIFY(Tool::checkAndCreateFace2DFolder()); // existing folders are fine
}

// QTEST_MAIN creates the QApplication and runs the slots. The moc include builds the Q_OBJECT
// classes defined in this file, HostWindow and TestDialogs.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
