#include "app/analysis/WorkbookGeneration.h"

#include "app/analysis/ValueTransfer.h"
#include "app/descriptor/ProgramFolder.h"
#include "app/spreadsheet/libreoffice/LoSpreadsheetApplication.h"
#include "common/ErrorHandling.h"
#include "common/NVFiles.h"
#include "common/NVRegistryParams.h"
#include "common/Ui.h"

#include <QFileInfo>
#include <QProcess>

#include <cstdio>

#include <cerrno>

namespace nv {

namespace {

const QString kRunSource = QStringLiteral("AtrevoXML:frmMain.Run");

// A text from a report as part of a file name: the INN and KPP are taken as
// the report writes them, so a folder separator in them ("/", or "\", which
// the file functions read as one) becomes "_" and cannot lead the file out of
// its folder.
QString FileNamePart(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return text;
}

}  // namespace

QString RunFileBaseName(const QString& inn, const QString& kpp, const QDateTime& moment) {
    // The date and time as a Russian desktop writes them; ":" cannot stand in a file name.
    return FileNamePart(inn) + QLatin1Char('-') + FileNamePart(kpp) + QLatin1Char('-') +
           moment.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-') + moment.toString(QStringLiteral("HH_mm_ss"));
}

SpreadsheetApplicationRef StartDefaultSpreadsheetApplication(const AnalysisState& state) {
    LibreOfficeOptions options;
    options.Headless = state.Unattended || !OfficeCanShowWindows();
    return StartLibreOfficeCalc(options);
}

QDateTime WorkbookGeneration::Now() const { return state_.Now ? state_.Now() : QDateTime::currentDateTime(); }

bool WorkbookGeneration::StartExcel() {
    startFailure_.clear();
    try {
        state_.SpreadsheetApp = state_.CreateSpreadsheetApplication ? state_.CreateSpreadsheetApplication(state_)
                                                                    : StartDefaultSpreadsheetApplication(state_);
        return state_.SpreadsheetApp != nullptr;
    } catch (...) {
        startFailure_ = CurrentError().Description;
        state_.SpreadsheetApp.reset();
        return false;
    }
}

void WorkbookGeneration::PrepareWorkingCopy() {
    AnalysisDescriptor& descriptor = intake_.Descriptor;
    const QString source = descriptor.BatchTemplate.isEmpty() ? descriptor.TemplatePath
                                                              : ProgramFilePath(descriptor.BatchTemplate);
    // The copy keeps the template's extension, so the office reads it in its own format.
    const QString extension = QFileInfo(source).suffix();
    const QString base = state_.WorkFolder + QLatin1Char('/') +
                         RunFileBaseName(intake_.CurrentInn, intake_.CurrentKpp, Now());
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    // Two runs for one taxpayer within the same second would get the same
    // name and overwrite each other's open copy: the copy is claimed
    // exclusively, and a name already taken gets "_2", "_3", ...
    constexpr int kMaxNameAttempts = 100;
    for (int attempt = 1;; ++attempt) {
        state_.WorkingCopyPath = base + (attempt == 1 ? QString() : QLatin1Char('_') + QString::number(attempt)) + suffix;
        try {
            mNVFiles::CopyFile(source, state_.WorkingCopyPath, true);
            break;
        } catch (const VbError& e) {
            if (e.Number() != EEXIST || attempt == kMaxNameAttempts)
                throw;
        }
    }
    descriptor.BatchTemplate.clear();
}

void WorkbookGeneration::OpenWebPage(const QString& path) {
    int32_t step = 0;
    try {
        step = 100;
        if (state_.OpenWithDesktop)
            state_.OpenWithDesktop(path);
        else
            QProcess::startDetached(QStringLiteral("xdg-open"), {path});
    } catch (...) {
        ReRaiseError(CurrentError(step), QStringLiteral("OpenWebPage"));
    }
}

void WorkbookGeneration::ReportNoSpreadsheetApplication() {
    if (mNVRegistryParams::RegistryKeyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Microsoft\\Office\\14.0")))
        CurrentUi().MsgBox(QStringLiteral("У Вас установлен пакет Microsoft Office 2010 Starter, которого недостаточно для "
                                          "корректной работы программы Norvik: Финансовый Анализ. Пожалуйста, установите "
                                          "более функциональную версию пакета Microsoft Office."),
                           mb::Critical | mb::OKOnly, DefaultMessageTitle());
    else
        CurrentUi().MsgBox(QStringLiteral("Не найден Microsoft Excel!"), mb::Exclamation | mb::OKOnly, QString());
    // The message names no cause; whoever reads an unattended run's output
    // needs it (no office installed, an office that hung at start, no folder
    // for its profile).
    if (CurrentUi().IsUnattended() && !startFailure_.isEmpty()) {
        std::fprintf(stderr, "%s\n", startFailure_.trimmed().toUtf8().constData());
        std::fflush(stderr);
    }
}

void WorkbookGeneration::GenerateWorkbook() {
    int32_t step = 0;
    state_.DeliveredFiles.clear();
    state_.LastRunDelivered = false;
    try {
        step = 100;
        if (!StartExcel()) {
            ReportNoSpreadsheetApplication();
            state_.SpreadsheetApp.reset();
            return;
        }
        step = 110;
        PrepareWorkingCopy();
        step = 120;
        state_.OpenWorkbook = state_.SpreadsheetApp->Workbooks().Open(state_.WorkingCopyPath);
        step = 130;
        intake_.Documents->Sort(intake_.Descriptor.ColumnBegin);
        step = 140;
        state_.Busy.Maximum = intake_.Documents->Count();
        state_.Busy.Minimum = 0;
        state_.NotifyBusy();
        ValueTransfer transfer(state_, intake_.Descriptor, *state_.OpenWorkbook);
        for (const clsFileXMLRef& document : *intake_.Documents) {
            step = 150;
            transfer.setHeader(*document);
            step = 160;
            transfer.setDatas(*document);
            ++state_.Busy.Value;
            state_.NotifyBusy();
        }
        step = 170;
        if (!intake_.Descriptor.MacroName.isEmpty())
            state_.SpreadsheetApp->Run(intake_.Descriptor.MacroName);
        step = 180;
        Deliver();
        state_.LastRunDelivered = true;
    } catch (...) {
        ReRaiseError(CurrentError(step), kRunSource);
    }
    // The run is over: release the application (a hidden one ends with it).
    state_.SpreadsheetApp.reset();
}

void WorkbookGeneration::Deliver() {
    SpreadsheetApplication& app = *state_.SpreadsheetApp;
    if (state_.html_chk) {
        const QString archive = state_.WorkFolder + QLatin1Char('/') +
                                RunFileBaseName(intake_.CurrentInn, intake_.CurrentKpp, Now()) + QStringLiteral(".mht");
        state_.OpenWorkbook->SaveAs(archive, xl::xlWebArchive, false);
        state_.DeliveredFiles.append(archive);
        state_.OpenWorkbook->setSaved(true);
        state_.OpenWorkbook.reset();
        state_.CurrentWorksheet.reset();
        OpenWebPage(archive);
        return;
    }
    if (!state_.BatchOutputFolder.isEmpty()) {
        // The report's name without folder and extension, split on the file
        // name alone so that a point in a folder name does not count.
        const QString input = mNVFiles::LocalPath(state_.BatchInputFile);
        const QString baseName = mNVFiles::SplitFileName(input.mid(input.lastIndexOf(QLatin1Char('/')) + 1)).BaseName;
        const QString folder = state_.BatchOutputFolder;
        if (!mNVFiles::IsFolderExists(folder)) {
            QString ignored;
            mNVFiles::CreateFolderWithAnyDeep(folder, ignored);   // a folder that cannot be made fails the save
        }
        const bool workbook = state_.OutputKind == 1;
        const bool report = state_.OutputKind == 3;
        const QString first = folder + baseName +
                              (workbook ? QStringLiteral(".xlsm") : report ? QStringLiteral(".pdf") : QStringLiteral("_1.csv"));
        state_.OpenWorkbook->SaveAs(first, workbook ? xl::xlOpenXMLWorkbookMacroEnabled : report ? xl::xlPDF : xl::xlCSV,
                                    false);
        state_.DeliveredFiles.append(first);
        if (state_.OutputKind == 2) {
            app.Sheets(QStringLiteral("Форма2")).Select();
            const QString second = folder + baseName + QStringLiteral("_2.csv");
            state_.OpenWorkbook->SaveAs(second, xl::xlCSV, false);
            state_.DeliveredFiles.append(second);
        }
        state_.OpenWorkbook->setSaved(true);
        state_.OpenWorkbook->Close();
        state_.OpenWorkbook.reset();
        state_.CurrentWorksheet.reset();
        app.quit();
        return;
    }
    // Interactive: the workbook is the user's now.
    state_.OpenWorkbook->setSaved(true);
    state_.OpenWorkbook.reset();
    state_.CurrentWorksheet.reset();
    app.setVisible(true);
    app.BringToFront();
}

}  // namespace nv
