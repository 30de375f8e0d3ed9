#pragma once
// The shared information dialog: an overlay that dims the main window below its title bar and
// shows one of five layouts in a card:
//   0 hint          picture, title, text, up to two buttons (left accepts, right rejects)
//   1 text input    prompt, one-line input, two buttons (left accepts, right rejects)
//   2 download      picture, title, text, progress with remaining time, a cancel button
//   3 busy          the hint layout with the warning picture, no buttons and a spinning indicator
//   4 release note  date, version, description and a close button
// Run it with exec() (accepted 1, rejected 0) or open(). Long-running work reports through
// onInfoChanged / onProgressUpdate / onFinished.
//
// Texts may be given either already translated or as LAB_ keys (a line that is a key is looked up);
// keys follow a later language change, as do the dialog's own texts.

#include <QDialog>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QSvgRenderer;
class QTextEdit;
class QVariantAnimation;

class DialogMsgInfo : public QDialog {
    Q_OBJECT
public:
    enum InfoType { Hint = 0, TextInput = 1, Download = 2, Busy = 3, ReleaseNote = 4 };
    Q_ENUM(InfoType)

    // The picture numbers of setImage().
    enum ImageType { ImageWarning = 0, ImageReport = 1, ImageFailed = 2, ImageCompleted = 3, ImageFirmware = 4 };

    explicit DialogMsgInfo(QWidget* parent = nullptr);
    ~DialogMsgInfo() override;

    void setMode(int mode);
    int mode() const { return m_mode; }
    void setImage(int n);
    void setText(const QString& str0, const QString& str1);
    // Download mode: the two texts (LAB_ keys or plain text, empty hides the line) that replace the
    // download page's texts once the progress reaches 100 %, when the download is done and its
    // package is being checked or installed. Set after setText(), which clears them.
    void setDownloadDoneText(const QString& str0, const QString& str1);
    void setButtonInfo(bool bShowLeft, const QString& leftText, bool bShowRight, const QString& rightText);
    void setReleaseNote(const QString& date, const QString& version, const QString& description);
    QString getInputString() const;
    // Fills the one-line input (mode 1); read-only, all of it selected, for text to copy.
    void setInputString(const QString& text, bool readOnly);
    // Shows the loading row and starts the spinner.
    void showLoadingImage();
    bool isLoadingAnimationRunning() const;

    // A line of `text` that is a LAB_ key is translated, any other line is kept as it is.
    static QString translateText(const QString& text);
    // Remembers `raw` on the label or button and shows its translation (re-applied on a language change).
    static void setTranslatableText(QLabel* label, const QString& raw);
    static void setTranslatableText(QAbstractButton* button, const QString& raw);

public slots:
    void onInfoChanged(DialogMsgInfo::InfoType type, QString str0, QString str1);
    void onProgressUpdate(int nProgress, qlonglong nRemainTime);
    void onFinished(bool bSuccess);
    // Covers the main window below its 30-pixel title bar (nothing while the main window is hidden).
    void onSizeChanged();

private slots:
    void on_hintBtnLeft_clicked();
    void on_hintBtnRight_clicked();
    void on_hintBtnRight_2_clicked();
    void on_textInputBtnLeft_clicked();
    void on_textInputBtnRight_clicked();
    void on_pushButtonReleaseNoteClose_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* hostWindow() const;
    void attachToHost();
    void detachFromHost();
    void stopLoadingAnimation();
    void renderLoadingFrame(qreal angle);
    void retranslate();
    void applyRemainTime(qlonglong nRemainTime);
    void applyReleaseNote();
    void applyDownloadTitleFont();
    void fitLeftButtonWidth();
    void updatePageSizes();
    bool canUserDismiss() const;

    int m_mode = 0;
    int m_lastRemainTime = 0;
    QString m_strDoneText0;
    QString m_strDoneText1;
    bool m_bDownloadDone = false; // 100 % reached: the remaining time is no longer shown
    int m_nImage = -1;
    QString m_strReleaseDate;
    QString m_strReleaseVersion;
    QString m_strReleaseDescription;
    QPointer<QWidget> m_pHost;
    QMetaObject::Connection m_sizeChangeConnection;

    QSvgRenderer* m_pLoadingRenderer = nullptr;
    QVariantAnimation* m_pLoadingAnimation = nullptr;

    QWidget* container = nullptr;
    QWidget* background434343 = nullptr;
    QWidget* card = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    // page 0
    QWidget* hintPage = nullptr;
    QLabel* hintImage = nullptr;
    QLabel* label_00 = nullptr;
    QLabel* label_01 = nullptr;
    QWidget* horizontalWidget_5 = nullptr;
    QLabel* loadingImage = nullptr;
    QWidget* horizontalWidgetBtn = nullptr;
    QPushButton* hintBtnLeft = nullptr;
    QPushButton* hintBtnRight = nullptr;
    // page 1
    QWidget* textInputPage = nullptr;
    QLabel* textInputText = nullptr;
    QLineEdit* lineEdit = nullptr;
    QLabel* label = nullptr;
    QPushButton* textInputBtnLeft = nullptr;
    QPushButton* textInputBtnRight = nullptr;
    // page 2
    QWidget* downloadPage = nullptr;
    QLabel* downloadImage = nullptr;
    QLabel* labelDownload01 = nullptr;
    QLabel* labelDownload02 = nullptr;
    QLabel* labelProgress = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* labelRemainTime = nullptr;
    QPushButton* hintBtnRight_2 = nullptr;
    // page 3
    QWidget* releaseNotePage = nullptr;
    QLabel* labelDate = nullptr;
    QLabel* labelVersion = nullptr;
    QTextEdit* textEditReleaseNote = nullptr;
    QPushButton* pushButtonReleaseNoteClose = nullptr;
};
