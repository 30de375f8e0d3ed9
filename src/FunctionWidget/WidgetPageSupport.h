#pragma once
// The support page: a link to the maker's customer service and "Generate Error Report", which asks
// for a description of the problem, makes sure the save folder can take the report, builds the zip
// on its own thread (DebugReportGenerator) while a progress dialog shows how far it is, and opens
// the folder in the file browser when the zip is there.

#include "FunctionWidget/NavigationPage.h"
#include "Util/DebugReportGenerator.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

class DialogMsgInfo;

namespace Ui {
class WidgetPageSupport;
}

class WidgetPageSupport : public NavigationPage {
    Q_OBJECT
public:
    // List ids of the two entries.
    static constexpr const char* kIdCustomerService = "2";
    static constexpr const char* kIdGenerateReport = "3";
    // The maker's technical-support page.
    static QString customerServiceUrl();

    explicit WidgetPageSupport(QWidget* parent = nullptr);
    ~WidgetPageSupport() override;

    Ui::WidgetPageSupport* ui() const { return m_pUi; }
    DialogMsgInfo* infoDialog() const { return m_pDialog; }
    // The generator while a report is being built, else null.
    DebugReportGenerator* generator() const { return m_pGenerator; }

    // Tests replace the folder chooser (it returns the chosen folder, or "" when cancelled) and
    // the system roots the report reads.
    void setFolderChooser(std::function<QString()> chooser) { m_folderChooser = std::move(chooser); }
    void setSystemRoots(const SystemReportWriter::Roots& roots) { m_roots = roots; }

public slots:
    void onItemSelected(QString strId);

signals:
    // The report flow ended: with the zip written (its path), or without (empty path).
    void reportFlowFinished(bool bSuccess, QString zipPath);

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    enum class FolderProblem { None, Missing, NotWritable, NotPrivate };

    void refreshInfoList();
    void startReportFlow();
    void askForProblem();
    void checkSaveFolder();
    FolderProblem saveFolderProblem(QString* reportFolder) const;
    void showFolderProblem(FolderProblem problem);
    void startGenerator(const QString& reportFolder);
    void onGeneratorProgress(int percent);
    void onGeneratorFinished(bool bSuccess);
    void showResult(const QString& title, const QString& text, int image);
    void endFlow(bool bSuccess, const QString& zipPath);
    // Runs `next` once the dialog has closed (with its result), after the dialog's own handling.
    void whenDialogFinishes(std::function<void(int result)> next);

    Ui::WidgetPageSupport* m_pUi = nullptr;
    DialogMsgInfo* m_pDialog = nullptr;
    QPointer<DebugReportGenerator> m_pGenerator;
    std::function<QString()> m_folderChooser;
    SystemReportWriter::Roots m_roots;
    QString m_strIssue;
    bool m_bFlowRunning = false;
    QElapsedTimer m_reportTime;
};
